#include "CentralServer.h"

#include "platform/db/Db.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QThread>

#include <atomic>

namespace {

constexpr qint64 TemplateLockKey = 0x4252585454504cLL;   // serialises template builds across test binaries

// ---- conninfo texts -----------------------------------------------------------

QMap<QString, QString> parseConninfo(const QString& text)
{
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
        if (i >= n || text.at(i) != QLatin1Char('='))
            break;
        ++i;
        while (i < n && text.at(i).isSpace())
            ++i;
        QString value;
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            while (i < n && text.at(i) != QLatin1Char('\'')) {
                if (text.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text.at(i++);
            }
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

QString formatConninfo(const QMap<QString, QString>& parts)
{
    QStringList items;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        QString v = it.value();
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        items << it.key() + QLatin1String("='") + v + QLatin1Char('\'');
    }
    return items.join(QLatin1Char(' '));
}

QString withDatabase(const QString& conninfo, const QString& database, const QString& user = {},
                     const QString& password = {})
{
    QMap<QString, QString> parts = parseConninfo(conninfo);
    parts.insert(QStringLiteral("dbname"), database);
    if (!user.isEmpty()) {
        parts.insert(QStringLiteral("user"), user);
        parts.insert(QStringLiteral("password"), password);
    }
    return formatConninfo(parts);
}

// ---- the shared template --------------------------------------------------------

QString readServerScript(const char* name, QString* error)
{
    QFile f(QStringLiteral(BRX_SOURCE_SERVER_DIR "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read server/") + QLatin1String(name);
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

QString quotedName(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

struct Shared {
    QMutex mutex;
    bool built = false;
    QString error;
    QString templateName;
    QString rolePassword;
};

Shared& shared()
{
    static Shared s;
    return s;
}

// The role's password on the throwaway server: derived from the superuser's
// conninfo, so every test binary of a run computes the same one.
QString derivedRolePassword(const QString& superConninfo)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((superConninfo + QStringLiteral("|brx login role")).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(32));
}

void loadTemplate(const QString& superConninfo, const QString& database, const QStringList& scripts)
{
    const QString target = withDatabase(superConninfo, database);
    {
        db::Connection c = db::Connection::open(target, 0);
        c.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgcrypto"));
        for (const QString& script : scripts)
            c.executeScript(script);
    }
    // Nobody may stay connected to a template that is cloned.
    db::clearPool(target);
}

// Builds the role and the template once per run; later calls (in this binary
// or in others, which find the template on the server) only check it exists.
bool ensureTemplate(const QString& superConninfo, QString* error)
{
    Shared& s = shared();
    QMutexLocker lock(&s.mutex);
    if (s.built)
        return true;
    if (!s.error.isEmpty()) {
        *error = s.error;
        return false;
    }

    QString readError;
    const QStringList scripts = {readServerScript("schema.sql", &readError),
                                 readServerScript("functions.sql", &readError),
                                 readServerScript("roles.sql", &readError),
                                 readServerScript("login.sql", &readError),
                                 readServerScript("papers.sql", &readError),
                                 readServerScript("exams.sql", &readError)};
    if (!readError.isEmpty()) {
        s.error = *error = readError;
        return false;
    }
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(scripts.join(QStringLiteral("\n--\n")).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12));
    const QString templateName = QStringLiteral("brx_tpl_") + digest;
    const QString partName = templateName + QStringLiteral("_part");
    const QString rolePassword = derivedRolePassword(superConninfo);

    try {
        db::Connection admin = db::Connection::open(superConninfo, 0);
        admin.scalar(QStringLiteral("SELECT pg_advisory_lock(?::bigint)"), {TemplateLockKey});
        QString failure;
        try {
            admin.execute(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'brx') "
                                         "THEN CREATE ROLE brx LOGIN; END IF; END $$"));
            // The password is hex digits, safe to write into the statement.
            admin.execute(QStringLiteral("ALTER ROLE brx LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE PASSWORD '%1'")
                              .arg(rolePassword));
            const bool exists =
                admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {templateName})
                    .toInt() > 0;
            if (!exists) {
                admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(partName) +
                              QStringLiteral(" WITH (FORCE)"));
                admin.execute(QStringLiteral("CREATE DATABASE ") + quotedName(partName) +
                              QStringLiteral(" ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"));
                loadTemplate(superConninfo, partName, scripts);
                admin.execute(QStringLiteral("ALTER DATABASE ") + quotedName(partName) + QStringLiteral(" RENAME TO ") +
                              quotedName(templateName));
            }
        } catch (const db::Error& e) {
            failure = e.description();
        }
        admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(?::bigint)"), {TemplateLockKey});
        if (!failure.isEmpty())
            throw db::Error(failure);
    } catch (const db::Error& e) {
        s.error = *error = QStringLiteral("cannot build the central template database: ") + e.description();
        return false;
    }
    s.templateName = templateName;
    s.rolePassword = rolePassword;
    s.built = true;
    return true;
}

std::atomic<int> databaseCounter{0};

} // namespace

CentralServer::CentralServer()
{
    const QString superConninfo = qEnvironmentVariable("BRX_TEST_PG_CONNINFO");
    if (superConninfo.isEmpty()) {
        m_noServer = true;
        m_error = QStringLiteral("no central server");
        return;
    }
    if (!ensureTemplate(superConninfo, &m_error))
        return;

    const Shared& s = shared();
    m_database = QStringLiteral("brx_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++databaseCounter);
    try {
        db::Connection admin = db::Connection::open(superConninfo, 0);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(m_database) + QStringLiteral(" WITH (FORCE)"));
        const QString create = QStringLiteral("CREATE DATABASE ") + quotedName(m_database) + QStringLiteral(" TEMPLATE ") +
                               quotedName(s.templateName);
        // Another binary may be finishing its own clone; a short wait clears it.
        for (int attempt = 1;; ++attempt) {
            try {
                admin.execute(create);
                break;
            } catch (const db::Error&) {
                if (attempt >= 20)
                    throw;
                QThread::msleep(100);
            }
        }
        // Database-level rights are not copied from the template.
        admin.execute(QStringLiteral("REVOKE ALL ON DATABASE ") + quotedName(m_database) + QStringLiteral(" FROM PUBLIC"));
        admin.execute(QStringLiteral("GRANT CONNECT ON DATABASE ") + quotedName(m_database) + QStringLiteral(" TO brx"));
    } catch (const db::Error& e) {
        m_error = QStringLiteral("cannot make the test's central database: ") + e.description();
        m_database.clear();
        return;
    }
    m_adminConninfo = withDatabase(superConninfo, m_database);
    m_conninfo = withDatabase(superConninfo, m_database, QStringLiteral("brx"), s.rolePassword);
}

CentralServer::~CentralServer()
{
    if (m_database.isEmpty())
        return;
    db::clearPool(m_conninfo);
    db::clearPool(m_adminConninfo);
    try {
        db::Connection admin = db::Connection::open(qEnvironmentVariable("BRX_TEST_PG_CONNINFO"), 0);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quotedName(m_database) + QStringLiteral(" WITH (FORCE)"));
    } catch (const db::Error&) {
        // The throwaway server goes with the run; a database left over is harmless.
    }
}
