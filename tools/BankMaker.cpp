/*
 * Makes a local bank from embedded SQL scripts and, separately, puts the central server's
 * certificate files beside a program. Both jobs report through a returned text, empty for success.
 * makeLocalBank checks its arguments, the scripts and the enciphered string before it creates the
 * file, fills the bank in one transaction, then clears the pool and, after a database error,
 * deletes the file.
 */
#include "BankMaker.h"

#include "platform/db/Db.h"
#include "core/VokJiaMiStr.h"
#include "core/VokLocalLayout.h"
#include "brx_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Resources of a static library are registered explicitly (outside any namespace).
static void initBankResources()
{
    Q_INIT_RESOURCE(bankdata);
}

namespace tools {
namespace {

QString readResource(const QString& name)
{
    initBankResources();
    QFile f(name);
    // An unreadable resource gives an empty text, which makeLocalBank reports as missing scripts.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void removeBankFiles(const QString& path)
{
    // The empty suffix is the bank itself; the others are SQLite's side files, which belong to
    // that one database and must go with it.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

QString installCentralCertificates(const QString& fromDir, const QString& programFolder)
{
    const QDir from(fromDir);
    const QDir to(programFolder);
    for (const char* name : {db::CentralCaFile, db::CentralCertFile, db::CentralKeyFile}) {
        const QString source = from.filePath(QLatin1String(name));
        const QString target = to.filePath(QLatin1String(name));
        if (!QFileInfo::exists(source))
            return QStringLiteral("missing: ") + source;
        // QFile::copy refuses to overwrite, so an earlier copy goes first.
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return QStringLiteral("cannot copy ") + source + QStringLiteral(" to ") + target;
    }
    if (!QFile::setPermissions(to.filePath(QLatin1String(db::CentralKeyFile)),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("cannot protect the key in ") + programFolder;
    return {};
}

QString localSchemaSql() { return readResource(QStringLiteral(":/bank/schema-local.sql")); }
QString localRowsSql() { return readResource(QStringLiteral(":/bank/local-rows.sql")); }

QString makeLocalBank(const QString& path, const QString& password, const QString& centralConninfo)
{
    if (path.isEmpty())
        return QStringLiteral("no bank file named");
    // This refusal also keeps the cleanup at the end from deleting a bank that was there before
    // the call.
    if (QFileInfo::exists(path))
        return QStringLiteral("the file exists already: ") + path;
    if (password.isEmpty())
        return QStringLiteral("no password for the bank");

    const QString schema = localSchemaSql();
    const QString rows = localRowsSql();
    if (schema.isEmpty() || rows.isEmpty())
        return QStringLiteral("the bank's SQL scripts are missing from the program");

    QString enciphered;
    if (!centralConninfo.isEmpty()) {
        enciphered = SeededXorEncipher(centralConninfo, brx::settings::CipherKey);
        if (enciphered.isEmpty())
            return QStringLiteral("the connection string cannot be enciphered under this cipher key");
    }

    const QString connStr = db::localConnectionString(path, password);
    QString error;
    try {
        db::Connection c = db::Connection::create(path, password);
        // Schema, question layout, rows and connection strings commit together; an exception skips
        // the commit.
        db::Transaction t(c);
        c.executeScript(schema);
        CreateQuestionLayout(c);
        c.executeScript(rows);
        if (!enciphered.isEmpty()) {
            // Runs after the rows script, which supplies the configuration row; with no matching
            // row the UPDATE would change nothing.
            c.execute(QStringLiteral("UPDATE 版本表 SET SQL数据库 = ?, SQL串地址 = ? WHERE 软件ID = 'BrxTiKu100'"),
                      {enciphered, enciphered});
        }
        t.commit();
    } catch (const db::Error& e) {
        error = e.description();
    }
    // Close the file so it is complete on disk (no write-ahead log left over)
    // and can be copied or opened by another process.
    db::clearPool(connStr);
    // The connection and transaction ended with the try block and the pool is cleared, so the file
    // is no longer held when it is deleted.
    if (!error.isEmpty()) {
        removeBankFiles(path);
        return error;
    }
    return {};
}

} // namespace tools
