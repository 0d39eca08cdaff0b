/*
 * Builds a temporary program folder in fixed steps: the directory, the two picture folders, the
 * answer pictures, then a bank. The bank comes from a process-wide cache keyed by connection
 * string, so the slow making succeeds once for a string and later folders get a file copy. A step
 * that reports a failure leaves its text in m_error and ends the constructor there.
 */
#include "TempProgramFolder.h"

#include "BankMaker.h"
#include "platform/db/Db.h"
#include "brx_settings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <memory>

namespace {

// Making a bank derives the key twice; a test binary makes one bank of each
// kind and copies it for every further folder.
struct BankCache {
    QMutex mutex;
    std::unique_ptr<QTemporaryDir> dir;
    QHash<QString, QString> files;   // conninfo -> made bank
};

BankCache& bankCache()
{
    // Lives to the end of the process, when its QTemporaryDir removes the cached banks.
    static BankCache cache;
    return cache;
}

QString cachedBank(const QString& conninfo, QString* error)
{
    BankCache& c = bankCache();
    // Held while a bank is made too, so a second caller with the same string waits and then finds
    // the entry.
    QMutexLocker lock(&c.mutex);
    if (const auto it = c.files.constFind(conninfo); it != c.files.constEnd())
        return *it;
    if (!c.dir) {
        c.dir = std::make_unique<QTemporaryDir>();
        if (!c.dir->isValid()) {
            c.dir.reset();
            *error = QStringLiteral("no temporary folder for the bank");
            return {};
        }
    }
    // The number is the count of banks made so far: bank0.mdb, then bank1.mdb. A failed making
    // adds no entry, so the next try takes the same name, which makeLocalBank has cleared again.
    const QString file = c.dir->filePath(QStringLiteral("bank%1.mdb").arg(c.files.size()));
    *error = tools::makeLocalBank(file, QString::fromUtf8(brx::settings::LocalDbPassword), conninfo);
    if (!error->isEmpty())
        return {};
    c.files.insert(conninfo, file);
    return file;
}

} // namespace

TempProgramFolder::TempProgramFolder(const QString& centralConninfo)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return;
    }
    QDir root(m_dir.path());
    if (!root.mkdir(QStringLiteral("TkPicS")) || !root.mkdir(QStringLiteral("KsPicS"))) {
        m_error = QStringLiteral("cannot make the picture folders");
        return;
    }
    for (const char* name : {"BrxOk.gif", "BrxErr.gif"}) {
        const QString source = QStringLiteral(BRX_SOURCE_DATA_DIR "/TkPicS/") + QLatin1String(name);
        if (QFile::exists(source))
            QFile::copy(source, picFolder() + QLatin1Char('/') + QLatin1String(name));
    }
    // A cache hit leaves the error text untouched; the test below works because m_error is still
    // empty here.
    const QString bank = cachedBank(centralConninfo, &m_error);
    if (!m_error.isEmpty())
        return;
    if (!QFile::copy(bank, bankPath())) {
        m_error = QStringLiteral("cannot copy the bank into the folder");
        return;
    }
    QFile::setPermissions(bankPath(), QFile::ReadOwner | QFile::WriteOwner);
}

TempProgramFolder::~TempProgramFolder()
{
    // Pooled connections keep the file open; close them before it goes.
    db::clearPool(connectionString());
}

QString TempProgramFolder::path() const { return m_dir.path(); }
QString TempProgramFolder::bankPath() const { return m_dir.filePath(QStringLiteral("BrxTiKu100.mdb")); }
QString TempProgramFolder::picFolder() const { return m_dir.filePath(QStringLiteral("TkPicS")); }
QString TempProgramFolder::examPicFolder() const { return m_dir.filePath(QStringLiteral("KsPicS")); }
QString TempProgramFolder::password() const { return QString::fromUtf8(brx::settings::LocalDbPassword); }
QString TempProgramFolder::connectionString() const { return db::localConnectionString(bankPath(), password()); }

