#include "core/VokYaSuo.h"

#include "core/DataAccess.h"
#include "platform/db/Db.h"
#include "platform/db/DbLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdio>

// Every step gives its fault as text, empty when it went through; the first
// fault ends the method and becomes its result. Faults of the files are
// logged under brx.files, those of the database under brx.localdb.

namespace {

const QString TempFileName = QStringLiteral("TempOld.mdb");
const QString MissingBankText = QStringLiteral("没有数据库文件？");
// A file of the engine and the logs it may keep beside it.
const QStringList JournalSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-journal")};

// Seconds to wait for the bank to become free before giving up.
constexpr int LockWaitSeconds = 3;

using Counts = QHash<QString, qint64>;

bool renameInPlace(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

FileRenamer& fileRenamer()
{
    static FileRenamer renamer = renameInPlace;
    return renamer;
}

std::function<void()>& copyReadyHook()
{
    static std::function<void()> hook;
    return hook;
}

QString fileFault(const char* step, const QString& fault)
{
    db::logFault(lcFiles(), step, fault);
    return fault;
}

// The engine's own text goes to the log beside the description.
QString databaseFault(const char* step, const db::Error& error)
{
    db::logFault(lcLocalDb(), step, error);
    return error.description();
}

QString renameFile(const QString& from, const QString& to)
{
    errno = 0;
    if (fileRenamer()(from, to))
        return {};
    const QString reason = errno != 0 ? QStringLiteral("：") + qt_error_string(errno) : QString();
    return fileFault("renameFile", QStringLiteral("无法将《") + QDir::toNativeSeparators(from) + QStringLiteral("》改名为《")
                                       + QDir::toNativeSeparators(to) + QStringLiteral("》") + reason);
}

// The bank's connection may not create files; an empty file is an empty
// database to the engine.
QString createEmptyFile(const QString& path)
{
    QFile empty(path);
    if (empty.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    return fileFault("createEmptyFile", QStringLiteral("无法创建临时文件《") + QDir::toNativeSeparators(path)
                                            + QStringLiteral("》：") + empty.errorString());
}

bool anyFileOf(const QString& path)
{
    for (const QString& suffix : JournalSuffixes) {
        if (QFileInfo::exists(path + suffix))
            return true;
    }
    return false;
}

void removeFilesOf(const QString& path)
{
    for (const QString& suffix : JournalSuffixes)
        QFile::remove(path + suffix);
}

// A copy left by an earlier failed run may be the only one of the data:
// it goes aside under a time-stamped name, with its journal, never away.
QString setAsideStaleCopy(const QString& temp)
{
    if (!anyFileOf(temp))
        return {};
    const QFileInfo info(temp);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base + QStringLiteral(".mdb");
    for (int n = 1; anyFileOf(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".mdb");
    for (const QString& suffix : JournalSuffixes) {
        if (!QFileInfo::exists(temp + suffix))
            continue;
        if (QString fault = renameFile(temp + suffix, aside + suffix); !fault.isEmpty())
            return fault;
    }
    return {};
}

// A blank password means a bank without encryption, as the original treated it.
QString bankKey(const QString& password)
{
    return password.trimmed().isEmpty() ? QString() : password;
}

QString quotedName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Folds the write-ahead log into the bank file and empties it.
void checkpoint(db::Connection& c)
{
    db::Recordset cp = c.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    cp.MoveFirst();
    if (cp.value(0).toInt() != 0)
        throw db::Error(QStringLiteral("数据库文件正在使用中，无法写回日志"));
}

// Opens the bank and takes it for this connection alone: every other
// connection, the program's own included, must be closed, or the compaction
// stops here with the bank untouched. The write-ahead log is folded into the
// file, so the file alone holds the data.
db::Connection openAlone(const QString& dbFile, const QString& key)
{
    db::Connection c = openLocalFile(dbFile, key, LockWaitSeconds);
    c.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    try {
        c.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        c.execute(QStringLiteral("COMMIT"));
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "openAlone", e);
        throw db::Error(QStringLiteral("数据库文件正在使用中，无法独占打开"));
    }
    checkpoint(c);
    return c;
}

// The copy leaves the bank's connection whatever happened to the export.
void detachCopy(db::Connection& bank)
{
    try {
        bank.execute(QStringLiteral("DETACH DATABASE brx_compact"));
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "detachCopy", e);
    }
}

Counts rowCounts(db::Connection& c)
{
    Counts counts;
    db::Recordset tables =
        c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (tables.MoveFirst(); !tables.isEOF(); tables.MoveNext()) {
        const QString name = tables.text(QStringLiteral("name"));
        counts.insert(name, c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quotedName(name)).toLongLong());
    }
    return counts;
}

void requireOk(db::Connection& c, const QString& pragma, const QString& what)
{
    const QString result = c.scalar(QStringLiteral("PRAGMA ") + pragma).toString();
    if (result != QLatin1String("ok"))
        throw db::Error(what + QStringLiteral("检查未通过：") + result);
}

// Writes the bank's rows into a fresh file.
QString exportCopy(db::Connection& bank, const QString& key, const QString& temp)
{
    QString fault = createEmptyFile(temp);
    if (!fault.isEmpty())
        return fault;
    try {
        bank.execute(QStringLiteral("ATTACH DATABASE ? AS brx_compact KEY ?"), {temp, key});
        bank.scalar(QStringLiteral("SELECT sqlcipher_export('brx_compact')"));
    } catch (const db::Error& e) {
        fault = databaseFault("exportCopy", e);
    }
    detachCopy(bank);
    return fault;
}

// The copy must open with the password, pass the integrity check and hold
// every row of the bank before it may replace the bank's content.
db::Connection openCheckedCopy(const QString& copy, const QString& key, const Counts& expected)
{
    db::Connection c = openLocalFile(copy, key, LockWaitSeconds);
    requireOk(c, QStringLiteral("integrity_check"), QStringLiteral("压缩副本的完整性"));
    if (rowCounts(c) != expected)
        throw db::Error(QStringLiteral("压缩副本的记录数与原数据库不符"));
    return c;
}

// The compacted pages go into the bank file itself, in one transaction of
// the connection that holds it: the file stays the one every program opens,
// with its locks and logs, so a program that opened it meanwhile waits and
// then reads the new content, and none writes into a file about to go.
// A failed write-back leaves the bank as it was; should the bank fail its
// check once written, the checked copy is kept (`keepCopy`) and named.
QString writeBack(db::Connection& bank, const db::Connection& copy, const QString& copyFile, const Counts& expected,
                  bool& keepCopy)
{
    try {
        bank.replaceContentFrom(copy);
    } catch (const db::Error& e) {
        return databaseFault("writeBack", e);
    }
    try {
        requireOk(bank, QStringLiteral("quick_check"), QStringLiteral("压缩后的数据库"));
        if (rowCounts(bank) != expected)
            throw db::Error(QStringLiteral("压缩后的数据库记录数与原数据库不符"));
        // The log is folded into the file, which shrinks to the compacted size.
        checkpoint(bank);
    } catch (const db::Error& e) {
        keepCopy = true;
        return databaseFault("writeBack", e) + QStringLiteral("；完好的压缩副本保留在《")
            + QDir::toNativeSeparators(copyFile) + QStringLiteral("》");
    }
    return {};
}

// The bank is held from the export until its new content is written back and
// checked; a program that opens it meanwhile waits for it, or is told that it
// is in use once its own time-out has passed.
QString exportAndReplace(const QString& dbFile, const QString& key, const QString& temp)
{
    QString fault;
    bool keepCopy = false;
    try {
        db::Connection bank = openAlone(dbFile, key);
        const Counts counts = rowCounts(bank);
        fault = exportCopy(bank, key, temp);
        if (fault.isEmpty()) {
            const db::Connection copy = openCheckedCopy(temp, key, counts);
            if (copyReadyHook())
                copyReadyHook()();
            fault = writeBack(bank, copy, temp, counts, keepCopy);
        }
    } catch (const db::Error& e) {
        fault = databaseFault("exportAndReplace", e);
    }
    // Lets the bank go; the copy has served, or failed, either way.
    db::clearPool();
    if (!keepCopy)
        removeFilesOf(temp);
    return fault;
}

QString vacuumInPlace(const QString& dbFile, const QString& key, const QString&)
{
    QString fault;
    try {
        db::Connection c = openAlone(dbFile, key);
        c.execute(QStringLiteral("VACUUM"));
        requireOk(c, QStringLiteral("quick_check"), QStringLiteral("数据库"));
    } catch (const db::Error& e) {
        fault = databaseFault("vacuumInPlace", e);
    }
    db::clearPool();
    return fault;
}

QString compact(const QString& dbFile, const QString& password,
                QString (*method)(const QString&, const QString&, const QString&))
{
    if (!QFileInfo(dbFile).isFile())
        return MissingBankText;
    const QString temp = QFileInfo(dbFile).absolutePath() + QLatin1Char('/') + TempFileName;
    // No pooled connection may keep the bank open while it is rebuilt.
    db::clearPool();
    if (QString fault = setAsideStaleCopy(temp); !fault.isEmpty())
        return fault;
    return method(dbFile, bankKey(password), temp);
}

} // namespace

QString BrxYaSuoAccessNew(const QString& dbFile, const QString& password)
{
    return compact(dbFile, password, exportAndReplace);
}

QString BrxYaSuoAccessOld(const QString& dbFile, const QString& password)
{
    return compact(dbFile, password, vacuumInPlace);
}

void SetCompactFileRenamer(FileRenamer renamer)
{
    fileRenamer() = renamer ? std::move(renamer) : FileRenamer(renameInPlace);
}

void SetCompactCopyReadyHook(std::function<void()> hook)
{
    copyReadyHook() = std::move(hook);
}
