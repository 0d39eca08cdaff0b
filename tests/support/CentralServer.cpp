/*
 * Clones a template bank into a new database for each fixture object and builds two connection
 * strings to it, one for the superuser and one for the login role. The constructor has the server
 * vetted first, with the verdict kept for the whole process, then creates the database, sets its
 * rights and derives both strings by editing the environment's conninfo as a key-value map. The
 * destructor empties the pools of both strings before it drops the database. Database errors
 * during setup end up as text in the error member, so isReady() has to be asked before a string is
 * used.
 */
#include "CentralServer.h"

#include "BankMaker.h"
#include "platform/db/Db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMutex>

#include <atomic>

namespace {

// ---- conninfo texts -----------------------------------------------------------

QMap<QString, QString> parseConninfo(const QString& text)
{
    // Reads PostgreSQL's key=value form, with spaces allowed around the equals sign and values
    // optionally in single quotes: host=db1 dbname='a b' gives db1 and "a b". A key that comes
    // twice keeps its last value.
    QMap<QString, QString> out;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        const int keyStart = i;
        while (i < n && text.at(i) != QLatin1Char('=') && !text.at(i).isSpace())
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        while (i < n && text.at(i).isSpace())
            ++i;
        // A word without an equals sign ends the parsing; the pairs read so far are returned and
        // no error is reported.
        if (i >= n || text.at(i) != QLatin1Char('='))
            break;
        ++i;
        while (i < n && text.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            while (i < n && text.at(i) != QLatin1Char('\'')) {
                // A backslash makes the next character literal, so \' does not end the value. As
                // the very last character it stands for itself.
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text.at(i++);
            }
            // Steps over the closing quote. If the quote was never closed, i becomes n + 1, which
            // still ends the outer loop.
            ++i;
        } else {
            while (i < n && !text.at(i).isSpace()) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text.at(i++);
            }
        }
        if (!key.isEmpty())
            out.insert(key, value);
    }
    return out;
}

// Quotes every value, so that empty values and values with spaces survive another parse. The pairs
// come out in key order, not in the order they were read.
QString formatConninfo(const QMap<QString, QString>& parts)
{
    QStringList items;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        QString v = it.value();
        // Backslashes are doubled before quotes are escaped. In the other order it's would become
        // it\\'s, whose quote ends the value early.
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        items << it.key() + QLatin1String("='") + v + QLatin1Char('\'');
    }
    return items.join(QLatin1Char(' '));
}

QString withSettings(const QString& conninfo, const QMap<QString, QString>& settings)
{
    QMap<QString, QString> parts = parseConninfo(conninfo);
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        parts.insert(it.key(), it.value());
    return formatConninfo(parts);
}

// ---- the throwaway server ---------------------------------------------------------

const QString TestServerMark = QStringLiteral("brx throwaway test server");
const QString TemplateName = QStringLiteral("brx_test_template");

// An identifier cannot be a bound parameter, so it is quoted into the statement with inner quotes
// doubled: a"b becomes "a""b".
QString quotedName(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The verdict on the server, guarded by the mutex. An empty error means "passed" only once checked
// is true.
struct Shared {
    QMutex mutex;
    bool checked = false;
    QString error;
};

Shared& shared()
{
    static Shared s;
    return s;
}

// The tests make and drop databases and use the login role: only on a server
// that server/setup.sh --test-server set up (tools/throwaway-postgres.sh
// does), which holds the bank's copy they clone. Checked once per binary.
bool isThrowawayServer(const QString& superConninfo, QString* error)
{
    Shared& s = shared();
    QMutexLocker lock(&s.mutex);
    if (!s.checked) {
        // Set before the attempt, so a failed connection is remembered too and later fixtures get
        // the same error without another try.
        s.checked = true;
        try {
            db::Connection admin = db::Connection::open(superConninfo, 0);
            const QString mark = admin
                                     .scalar(QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database"
                                                            " WHERE datname = 'BrxTiKu100'"))
                                     .toString();
            const bool hasTemplate =
                admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {TemplateName}).toInt() > 0;
            if (mark != TestServerMark || !hasTemplate)
                s.error = QStringLiteral("BRX_TEST_PG_CONNINFO names a server that server/setup.sh did not mark as a "
                                         "throwaway test server (tools/throwaway-postgres.sh starts one); "
                                         "the tests leave it alone");
        } catch (const db::Error& e) {
            s.error = QStringLiteral("cannot reach the throwaway test server: ") + e.description();
        }
        // Looked at only when the server passed, so that a server error is not overwritten by this
        // one.
        if (s.error.isEmpty() && CentralServer::certificateFolder().isEmpty())
            s.error = QStringLiteral("BRX_TEST_PG_CERTS does not name the test server's certificates");
    }
    *error = s.error;
    return s.error.isEmpty();
}

// Together with the process id this keeps names apart, within one binary and between binaries
// running at once: process 4120 makes brx_t_4120_1, then brx_t_4120_2.
std::atomic<int> databaseCounter{0};

} // namespace

// Only the key file is looked for; a folder without it counts as no folder.
QString CentralServer::certificateFolder()
{
    const QString folder = qEnvironmentVariable("BRX_TEST_PG_CERTS");
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(QLatin1String(db::CentralKeyFile))) ? folder
                                                                                                         : QString();
}

bool CentralServer::installCertificates(const QString& folder)
{
    return tools::installCentralCertificates(certificateFolder(), folder).isEmpty();
}

CentralServer::CentralServer()
{
    const QString superConninfo = qEnvironmentVariable("BRX_TEST_PG_CONNINFO");
    if (superConninfo.isEmpty()) {
        m_noServer = true;
        m_error = QStringLiteral("no central server");
        return;
    }
    if (!isThrowawayServer(superConninfo, &m_error))
        return;

    m_database = QStringLiteral("brx_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++databaseCounter);
    try {
        db::Connection admin = db::Connection::open(superConninfo, 0);
        // Process ids come round again, so a database left by an earlier run may hold this name
        // and would make the CREATE fail.
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(m_database) + QStringLiteral(" WITH (FORCE)"));
        admin.execute(QStringLiteral("CREATE DATABASE ") + quotedName(m_database) + QStringLiteral(" TEMPLATE ")
                      + quotedName(TemplateName));
        // Database-level rights are not copied from the template.
        admin.execute(QStringLiteral("REVOKE ALL ON DATABASE ") + quotedName(m_database) + QStringLiteral(" FROM PUBLIC"));
        // PUBLIC may connect to a new database by default; after the REVOKE the login role needs
        // this grant of its own.
        admin.execute(QStringLiteral("GRANT CONNECT ON DATABASE ") + quotedName(m_database) + QStringLiteral(" TO brx"));
        admin.execute(QStringLiteral("GRANT TEMPORARY ON DATABASE ") + quotedName(m_database) + QStringLiteral(" TO brx_owner"));
    } catch (const db::Error& e) {
        m_error = QStringLiteral("cannot make the test's central database: ") + e.description();
        m_database.clear();
        return;
    }
    const QDir certs(certificateFolder());
    m_adminConninfo = withSettings(superConninfo, {{QStringLiteral("dbname"), m_database},
                                                   {QStringLiteral("sslrootcert"), certs.filePath(QLatin1String(db::CentralCaFile))}});
    // An installation's login: the role's certificate, no password.
    QMap<QString, QString> login = parseConninfo(m_adminConninfo);
    // The map starts from the superuser's string, so host and port carry over while the identity
    // is replaced.
    login.remove(QStringLiteral("password"));
    login.insert(QStringLiteral("user"), QStringLiteral("brx"));
    // This mode also compares the host name with the server's certificate, so the host in
    // BRX_TEST_PG_CONNINFO must be one the certificate names.
    login.insert(QStringLiteral("sslmode"), QStringLiteral("verify-full"));
    login.insert(QStringLiteral("sslcert"), certs.filePath(QLatin1String(db::CentralCertFile)));
    login.insert(QStringLiteral("sslkey"), certs.filePath(QLatin1String(db::CentralKeyFile)));
    m_conninfo = formatConninfo(login);
}

CentralServer::~CentralServer()
{
    if (m_database.isEmpty())
        return;
    db::clearPool(m_conninfo);
    db::clearPool(m_adminConninfo);
    try {
        // Uses the environment's string and not m_adminConninfo, because PostgreSQL refuses to
        // drop the database a session is connected to.
        db::Connection admin = db::Connection::open(qEnvironmentVariable("BRX_TEST_PG_CONNINFO"), 0);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(m_database) + QStringLiteral(" WITH (FORCE)"));
    } catch (const db::Error&) {
        // The throwaway server goes with the run; a database left over is harmless.
    }
}
