#include "mainwindow/FrmSuoJian.h"

#include "platform/ui/BusyPointer.h"
#include "platform/db/Db.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString BankFileName = QStringLiteral("BrxTiKu100.mdb");
const QString TempFileName = QStringLiteral("TempOld.mdb");
const QString MissingBankText = QStringLiteral("没有数据库文件？");
const QStringList JournalSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

// Seconds to wait for the bank to become free before giving up.
constexpr int LockWaitSeconds = 3;

bool renameInPlace(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

FrmSuoJian::FileRenamer& fileRenamer()
{
    static FrmSuoJian::FileRenamer renamer = renameInPlace;
    return renamer;
}

void renameOrThrow(const QString& from, const QString& to)
{
    errno = 0;
    if (fileRenamer()(from, to))
        return;
    const QString reason = errno != 0 ? QStringLiteral("：") + qt_error_string(errno) : QString();
    throw db::Error(QStringLiteral("无法将《") + QDir::toNativeSeparators(from) + QStringLiteral("》改名为《")
                    + QDir::toNativeSeparators(to) + QStringLiteral("》") + reason);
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

// A copy left by an earlier failed run may be the only one of the data:
// it goes aside under a time-stamped name, with its journal, never away.
void setAsideStaleCopy(const QString& temp)
{
    if (!anyFileOf(temp))
        return;
    const QFileInfo info(temp);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base + QStringLiteral(".mdb");
    for (int n = 1; anyFileOf(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".mdb");
    for (const QString& suffix : JournalSuffixes) {
        if (QFileInfo::exists(temp + suffix))
            renameOrThrow(temp + suffix, aside + suffix);
    }
}

// Opens the bank and takes it for this connection alone: every other
// connection, the program's own included, must be closed, or the compaction
// stops here with the bank untouched. The write-ahead log is folded into the
// file, so the file alone holds the data.
db::Connection openAlone(const QString& dbFile, const QString& key)
{
    db::Connection c = db::Connection::open(db::localConnectionString(dbFile, key), LockWaitSeconds);
    c.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    try {
        c.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        c.execute(QStringLiteral("COMMIT"));
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "openAlone", e);
        throw db::Error(QStringLiteral("数据库文件正在使用中，无法独占打开"));
    }
    db::Recordset cp = c.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    cp.MoveFirst();
    if (cp.value(0).toInt() != 0)
        throw db::Error(QStringLiteral("数据库文件正在使用中，无法写回日志"));
    return c;
}

QHash<QString, qint64> rowCounts(db::Connection& c, const QString& schema)
{
    QHash<QString, qint64> counts;
    db::Recordset tables = c.query(QStringLiteral("SELECT name FROM ") + schema
                                   + QStringLiteral(".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    for (tables.MoveFirst(); !tables.isEOF(); tables.MoveNext()) {
        const QString name = tables.text(QStringLiteral("name"));
        counts.insert(name, c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + schema + QLatin1Char('.') + quotedName(name))
                                .toLongLong());
    }
    return counts;
}

void requireOk(db::Connection& c, const QString& pragma, const QString& what)
{
    const QString result = c.scalar(QStringLiteral("PRAGMA ") + pragma).toString();
    if (result != QLatin1String("ok"))
        throw db::Error(what + QStringLiteral("检查未通过：") + result);
}

// The copy must open with the password, pass the integrity check and hold
// every row of the bank before it may replace it.
void checkCopy(const QString& copy, const QString& key, const QHash<QString, qint64>& expected)
{
    {
        db::Connection c = db::Connection::open(db::localConnectionString(copy, key), LockWaitSeconds);
        requireOk(c, QStringLiteral("integrity_check"), QStringLiteral("压缩副本的完整性"));
        if (rowCounts(c, QStringLiteral("main")) != expected)
            throw db::Error(QStringLiteral("压缩副本的记录数与原数据库不符"));
    }
    db::clearPool();
    if (QFileInfo(copy + QStringLiteral("-wal")).size() > 0)
        throw db::Error(QStringLiteral("压缩副本的日志未能写回"));
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
}

// The bank's log was folded in and its last connection closed, so a log
// file left beside it is stale; one that still holds data is not.
void dropStaleJournal(const QString& dbFile)
{
    if (QFileInfo(dbFile + QStringLiteral("-wal")).size() > 0)
        throw db::Error(QStringLiteral("数据库日志中仍有未写回的数据"));
    QFile::remove(dbFile + QStringLiteral("-wal"));
    QFile::remove(dbFile + QStringLiteral("-shm"));
}

// The rename must survive a power cut too.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString exportAndReplace(const QString& dbFile, const QString& key, const QString& temp)
{
    setAsideStaleCopy(temp);
    bool copyStarted = false;
    try {
        QHash<QString, qint64> counts;
        {
            db::Connection c = openAlone(dbFile, key);
            counts = rowCounts(c, QStringLiteral("main"));
            copyStarted = true;
            // The bank's connection may not create files; an empty file is an
            // empty database to the engine.
            QFile empty(temp);
            if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw db::Error(QStringLiteral("无法创建临时文件《") + QDir::toNativeSeparators(temp)
                                + QStringLiteral("》：") + empty.errorString());
            empty.close();
            c.execute(QStringLiteral("ATTACH DATABASE ? AS brx_compact KEY ?"), {temp, key});
            c.scalar(QStringLiteral("SELECT sqlcipher_export('brx_compact')"));
            c.execute(QStringLiteral("DETACH DATABASE brx_compact"));
        }
        db::clearPool();
        checkCopy(temp, key, counts);
        dropStaleJournal(dbFile);
        renameOrThrow(temp, dbFile);
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "exportAndReplace", e);
        db::clearPool();
        // Only this run's own copy goes; the bank itself is whole.
        if (copyStarted)
            removeFilesOf(temp);
        throw;
    }
    syncFolder(QFileInfo(dbFile).absolutePath());
    return {};
}

QString vacuumInPlace(const QString& dbFile, const QString& key, const QString& temp)
{
    setAsideStaleCopy(temp);
    try {
        db::Connection c = openAlone(dbFile, key);
        c.execute(QStringLiteral("VACUUM"));
        requireOk(c, QStringLiteral("quick_check"), QStringLiteral("数据库"));
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "vacuumInPlace", e);
        db::clearPool();
        throw;
    }
    db::clearPool();
    return {};
}

QString compact(const QString& dbFile, const QString& password,
                QString (*method)(const QString&, const QString&, const QString&))
{
    if (!QFileInfo(dbFile).isFile())
        return MissingBankText;
    const QString temp = QFileInfo(dbFile).absolutePath() + QLatin1Char('/') + TempFileName;
    // No pooled connection may keep the bank open while it is rebuilt.
    db::clearPool();
    try {
        return method(dbFile, bankKey(password), temp);
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "compact", e);
        return e.description();
    }
}

} // namespace

FrmSuoJian::FrmSuoJian(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmSuoJian"));
    QString folder = AppFolder.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_dbFile = folder + BankFileName;
    m_password = LocalDbPassword;
    buildControls();
}

void FrmSuoJian::buildControls()
{
    setWindowTitle(QStringLiteral(" 优 化 数 据 库"));
    setFixedSizeTwips(6900, 4500);

    LabTop01 = new QLabel(QStringLiteral("优化澜舟智苑数据库文件"), this);
    LabTop01->setObjectName(QStringLiteral("LabTop01"));
    LabTop01->setAlignment(Qt::AlignCenter);
    QFont heading = LabTop01->font();
    heading.setPointSizeF(15);
    heading.setBold(true);
    LabTop01->setFont(heading);
    placeTwips(LabTop01, 300, 240, 6300, 480);

    dcButYa01 = new ui::DcButton(QStringLiteral("优 化 数 据 库 文 件 --- 方 法 一"), this);
    dcButYa01->setObjectName(QStringLiteral("dcButYa01"));
    placeTwips(dcButYa01, 900, 960, 5100, 540);

    dcButYa02 = new ui::DcButton(QStringLiteral("优 化 数 据 库 文 件 --- 方 法 二"), this);
    dcButYa02->setObjectName(QStringLiteral("dcButYa02"));
    placeTwips(dcButYa02, 900, 1680, 5100, 540);

    Label00 = new QLabel(
        QStringLiteral("可用于压缩并优化数据库文件（BrxTiKu100.mdb），删除冗余数据，缩减数据库容量，提高运行效率。"), this);
    Label00->setObjectName(QStringLiteral("Label00"));
    Label00->setWordWrap(true);
    placeTwips(Label00, 360, 2460, 6180, 720);

    Label01 = new QLabel(QStringLiteral("提示：当多次删除或添加试卷、试题后，可执行一次。"), this);
    Label01->setObjectName(QStringLiteral("Label01"));
    Label01->setWordWrap(true);
    placeTwips(Label01, 360, 3240, 6180, 360);

    Label1 = new QLabel(QStringLiteral("如总出现运行错误，请运行《优化数据库》独立程序。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    placeTwips(Label1, 360, 3660, 6180, 360);

    connect(dcButYa01, &QPushButton::clicked, this, [this] { runMethod(1); });
    connect(dcButYa02, &QPushButton::clicked, this, [this] { runMethod(2); });
}

void FrmSuoJian::runMethod(int method)
{
    ui::BusyPointerGuard busy;
    const QString result = method == 1 ? BrxYaSuoAccessNew(m_dbFile, m_password)
                                       : BrxYaSuoAccessOld(m_dbFile, m_password);
    if (!(result.trimmed() > QStringLiteral(" "))) {
        ui::MsgBox(method == 1 ? QStringLiteral("方法一：Ok Ok Ok ！") : QStringLiteral("方法二：Ok Ok Ok ！"),
                   ui::Buttons::Ok, QStringLiteral("已完成压缩及优化！"));
    } else {
        ShowCompactAdvice();
    }
}

QString FrmSuoJian::BrxYaSuoAccessNew(const QString& dbFile, const QString& password)
{
    return compact(dbFile, password, exportAndReplace);
}

QString FrmSuoJian::BrxYaSuoAccessOld(const QString& dbFile, const QString& password)
{
    return compact(dbFile, password, vacuumInPlace);
}

void FrmSuoJian::ShowCompactAdvice()
{
    ui::MsgBox(QStringLiteral("要优化澜舟智苑数据库，需退出本程序，释放数据库的使用权。\r\n\r\n"
                              "再启动澜舟智苑软件，直接进入[优化数据]模块，进行数据优化。\r\n\r\n"
                              "如多次出现错误，请运行独立的《优化数据库》专用程序。"),
               ui::Buttons::Ok, QStringLiteral("请注意：出错了！"));
}

void FrmSuoJian::setFileRenamer(FileRenamer renamer)
{
    fileRenamer() = renamer ? std::move(renamer) : FileRenamer(renameInPlace);
}
