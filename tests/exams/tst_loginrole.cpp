// The shared login role brx, used as whoever recovered it from an installation
// would use it against every other: it changes its own password, gives itself
// hostile session defaults and looks at the other sessions. And the client's
// half of the certificate login: always TLS, the server always verified.
#include "CentralChecks.h"
#include "RemoteUserFixture.h"
#include "core/VokRemoteUser.h"
#include "exams/VokYcUser.h"
#include "remote/VokSqlKu.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace {

const QString User = QStringLiteral("Alice");
const QString Password = QStringLiteral("alice-Pw1");
const double Coins = 1.2345678901234567;

// A setting the client relies on, a default that would break it, and what
// the client's session holds all the same.
struct Setting {
    const char* name;
    const char* hostile;
    const char* pinned;
};
const Setting Settings[] = {
    {"search_path", "pg_catalog", "public"},
    {"default_transaction_read_only", "on", "off"},
    {"statement_timeout", "1ms", "15s"},
    {"lock_timeout", "1ms", "0"},
    {"idle_in_transaction_session_timeout", "1ms", "0"},
    {"idle_session_timeout", "1ms", "0"},
    {"log_parameter_max_length_on_error", "-1", "0"},
    {"bytea_output", "escape", "hex"},
    {"DateStyle", "SQL, DMY", "ISO, YMD"},
    {"IntervalStyle", "sql_standard", "postgres"},
    {"TimeZone", "Pacific/Kiritimati", "UTC"},
    {"extra_float_digits", "-15", "1"},
    {"standard_conforming_strings", "off", "on"},
    {"client_encoding", "LATIN1", "UTF8"},
    {"default_transaction_isolation", "serializable", "read committed"},
    {"transform_null_equals", "on", "off"},
    {"array_nulls", "off", "on"},
    {"plpgsql.extra_errors", "all", "none"},
};

// Connecting: empty when it worked, else the client's reason.
QString connectError(const QString& conninfo)
{
    try {
        db::Connection c = db::Connection::open(conninfo);
        c.scalar(QStringLiteral("SELECT 1"));
    } catch (const db::Error& e) {
        return e.description().isEmpty() ? QStringLiteral("?") : e.description();
    }
    db::clearPool(conninfo);
    return {};
}

// A server that declines TLS, as a server without it (or an attacker in the
// path who would read the passwords) answers; one connection.
class ServerWithoutTls {
public:
    ServerWithoutTls()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(m_fd, 1) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([fd = m_fd] {
            const int client = ::accept(fd, nullptr, nullptr);
            if (client < 0)
                return;
            char request[8];
            if (::recv(client, request, sizeof request, MSG_WAITALL) == sizeof request)
                (void)::send(client, "N", 1, MSG_NOSIGNAL);
            char rest[256];
            while (::recv(client, rest, sizeof rest, 0) > 0) {
            }
            ::close(client);
        });
    }
    ~ServerWithoutTls()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace

class TestLoginRole : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void passwordChangeAdmitsNobodyAndLocksNobodyOut();
    void hostileDefaultsLeaveTheClientWorking_data();
    void hostileDefaultsLeaveTheClientWorking();
    void serverClockKeepsTheBanksZone();
    void otherSessionsUnseen();
    void failedStatementsStayOutOfTheLog();
    void clientRequiresVerifiedTls_data();
    void clientRequiresVerifiedTls();
    void certificatesBesideTheProgram_data();
    void certificatesBesideTheProgram();

private:
    db::Connection login() const { return db::Connection::open(m_fx.server->conninfo()); }
    // The login role's conninfo with these keys changed.
    QString loginWith(const QString& extra) const { return m_fx.server->conninfo() + u' ' + extra; }

    RemoteUserFixture m_fx;
    QStringList m_resets;   // statements that undo what a test did to the role
};

void TestLoginRole::init()
{
    m_fx.setUp();
    if (QTest::currentTestFailed())
        return;
    m_fx.createAccount(User, Password, 3);
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 虚拟金 = ?, 手机 = '13900000000' WHERE 用户号 = ?"), {Coins, User});
    RemoteUserFixture::logInAs(User, Password, 3);
}

void TestLoginRole::cleanup()
{
    db::clearPool();
    // The role is the throwaway server's, shared by every test running.
    for (const QString& reset : std::as_const(m_resets))
        m_fx.admin(reset);
    m_resets.clear();
    m_fx.tearDown();
}

void TestLoginRole::passwordChangeAdmitsNobodyAndLocksNobodyOut()
{
    m_resets << QStringLiteral("ALTER ROLE brx PASSWORD NULL");
    login().execute(QStringLiteral("ALTER ROLE brx PASSWORD 'hijacked-Pw1'"));
    db::clearPool();

    // The password opens nothing: the server wants the role's certificate.
    const QString byPassword = m_fx.server->adminConninfo() + QStringLiteral(" user=brx password=hijacked-Pw1");
    QVERIFY(!connectError(byPassword).isEmpty());
    // Every installation still gets in, and works.
    QCOMPARE(connectError(m_fx.server->conninfo()), QString());
    QVERIFY(ServerReachable(RemoteConnStr));
    QCOMPARE(RemoteUserLogin(User, Password), 1);
}

void TestLoginRole::hostileDefaultsLeaveTheClientWorking_data()
{
    QTest::addColumn<bool>("inDatabase");
    QTest::newRow("role") << false;
    QTest::newRow("role in the database") << true;
}

void TestLoginRole::hostileDefaultsLeaveTheClientWorking()
{
    QFETCH(bool, inDatabase);
    const QString scope = inDatabase ? QStringLiteral("ALTER ROLE brx IN DATABASE %1 ").arg(m_fx.server->databaseName())
                                     : QStringLiteral("ALTER ROLE brx ");
    {
        db::Connection c = login();
        // PL/pgSQL known to the session, the role may set its settings.
        c.execute(QStringLiteral("DO $$ BEGIN END $$"));
        for (const Setting& s : Settings) {
            m_resets << scope + QStringLiteral("RESET ") + QLatin1String(s.name);
            c.execute(scope + QStringLiteral("SET %1 = '%2'").arg(QLatin1String(s.name), QLatin1String(s.hostile)));
        }
    }
    db::clearPool();

    // Each session of the client holds the settings it relies on.
    {
        db::Connection c = login();
        for (const Setting& s : Settings)
            QCOMPARE(c.scalar(QStringLiteral("SELECT current_setting(?)"), {QLatin1String(s.name)}).toString(),
                     QLatin1String(s.pinned));
    }

    // And the routines work as ever: the server's clock in the bank's zone,
    // the login (a bcrypt check far longer than 1 ms), exact numbers, dates
    // and Chinese texts, the profile read and saved.
    QVERIFY(ServerReachable(RemoteConnStr));
    const QDateTime serverNow =
        m_fx.adminScalar(QStringLiteral("SELECT sqlnow FROM readvb6sqlversion()")).toDateTime();
    QVERIFY2(qAbs(ServerToday.secsTo(serverNow)) < 120, qPrintable(ServerToday.toString(Qt::ISODate)));
    QCOMPARE(RemoteUserLogin(User, Password), 1);
    CommitRemoteLogin();
    QVERIFY(RefreshUserFromServer(User));
    QCOMPARE(CurrentUser.虚拟金, Coins);
    QCOMPARE(CurrentUser.位关联, QStringLiteral("某单位"));
    QCOMPARE(CurrentUser.登录日期, m_fx.serverValue(User, QStringLiteral("登录日期")).toDateTime());
    std::optional<db::Recordset> row = OpenCurrentUserRow({QStringLiteral("用户号"), QStringLiteral("手机")});
    QVERIFY(row);
    QCOMPARE(row->text(QStringLiteral("手机")), QStringLiteral("13900000000"));
    QString error;
    QVERIFY2(SaveCurrentUserEdits(*row, {{QStringLiteral("姓名"), QStringLiteral("张三")}}, &error), qPrintable(error));
    QCOMPARE(m_fx.serverValue(User, QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
}

void TestLoginRole::serverClockKeepsTheBanksZone()
{
    // The bank's zone, set as setup.sh --timezone sets it, far from the
    // client's session zone (UTC); the owner pass pins it into every function
    // that reads the clock.
    const QString database = m_fx.server->databaseName();
    m_fx.admin(QStringLiteral("ALTER DATABASE %1 SET timezone = 'Asia/Kathmandu'").arg(database));
    QFile ownerPass(QStringLiteral(BRX_SOURCE_SERVER_DIR "/owner.sql"));
    QVERIFY(ownerPass.open(QIODevice::ReadOnly));
    db::Connection::open(m_fx.server->adminConninfo(), 0).executeScript(QString::fromUtf8(ownerPass.readAll()));
    // And the role's own zone, as an attacker would set it.
    m_resets << QStringLiteral("ALTER ROLE brx IN DATABASE %1 RESET TimeZone").arg(database);
    login().execute(QStringLiteral("ALTER ROLE brx IN DATABASE %1 SET TimeZone = 'Pacific/Kiritimati'").arg(database));
    db::clearPool();

    const QString bankClock = QStringLiteral("SELECT (now() AT TIME ZONE 'Asia/Kathmandu')::timestamp(0)");
    QVERIFY(ServerReachable(RemoteConnStr));
    QVERIFY2(qAbs(ServerToday.secsTo(m_fx.adminScalar(bankClock).toDateTime())) < 120,
             qPrintable(ServerToday.toString(Qt::ISODate)));
    // The login is stamped by the same clock.
    QCOMPARE(RemoteUserLogin(User, Password), 1);
    const QDateTime stamped = m_fx.serverValue(User, QStringLiteral("登录日期")).toDateTime();
    QVERIFY2(qAbs(stamped.secsTo(m_fx.adminScalar(bankClock).toDateTime())) < 120, qPrintable(stamped.toString(Qt::ISODate)));
}

void TestLoginRole::otherSessionsUnseen()
{
    // One installation's session, its last statement a secret.
    db::Connection first = login();
    first.scalar(QStringLiteral("SELECT 'secret-' || 'brx-marker-Xy7'"));
    const int firstPid = first.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();

    // Another installation's session looks, in the bank and elsewhere.
    db::Connection other = db::Connection::open(loginWith(QStringLiteral("application_name=other")));
    QVERIFY(other.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() != firstPid);
    QVERIFY(fails(other, QStringLiteral("SELECT query FROM pg_stat_activity")));
    QVERIFY(fails(other, QStringLiteral("SELECT * FROM pg_stat_get_activity(NULL)")));
    QVERIFY(fails(other, QStringLiteral("SELECT pg_stat_get_backend_activity(s) FROM pg_stat_get_backend_idset() s")));
    QVERIFY(fails(other, QStringLiteral("SELECT pg_stat_get_backend_client_addr(s) FROM pg_stat_get_backend_idset() s")));
    QVERIFY(fails(other, QStringLiteral("SELECT pg_cancel_backend(?::integer)"), {firstPid}));
    QVERIFY(fails(other, QStringLiteral("SELECT pg_terminate_backend(?::integer)"), {firstPid}));
    // Where the view is open (the test server lets the role into every
    // database), the role's statements are not tracked.
    db::Connection elsewhere = db::Connection::open(loginWith(QStringLiteral("dbname=postgres")));
    QCOMPARE(elsewhere
                 .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%' || 'brx-marker' || '%'"))
                 .toInt(),
             0);
    QCOMPARE(first.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// Text the role sends that fails (a console command with a typo) is not
// written to the server's log, and the role cannot make it so.
void TestLoginRole::failedStatementsStayOutOfTheLog()
{
    db::Connection c = login();
    QCOMPARE(c.scalar(QStringLiteral("SHOW log_min_error_statement")).toString(), QStringLiteral("panic"));
    QVERIFY(fails(c, QStringLiteral("SET log_min_error_statement = error")));
    QVERIFY(fails(c, QStringLiteral("ALTER ROLE brx SET log_min_error_statement = error")));
}

void TestLoginRole::clientRequiresVerifiedTls_data()
{
    QTest::addColumn<QString>("extra");      // keys added to the login's conninfo
    QTest::addColumn<bool>("connects");

    QTest::newRow("the string turns TLS off") << "sslmode=disable" << true;
    QTest::newRow("the string asks for TLS without checks") << "sslmode=require" << true;
    QTest::newRow("server without TLS") << "host=127.0.0.1 port=%noTls" << false;
    QTest::newRow("certificate of another authority") << "sslrootcert=%stranger" << false;
    QTest::newRow("certificate for another name") << "host=wrong.example hostaddr=127.0.0.1" << false;
    QTest::newRow("no authority to check against") << "sslrootcert=/nonexistent/brx-ca.crt" << false;
}

void TestLoginRole::clientRequiresVerifiedTls()
{
    QFETCH(QString, extra);
    QFETCH(bool, connects);
    std::optional<ServerWithoutTls> noTls;
    if (extra.contains(QLatin1String("%noTls"))) {
        noTls.emplace();
        QVERIFY(noTls->port() > 0);
        extra.replace(QLatin1String("%noTls"), QString::number(noTls->port()));
    }
    QTemporaryDir dir;
    if (extra.contains(QLatin1String("%stranger"))) {
        // An authority of its own, as an attacker in the path would have.
        const QString key = dir.filePath(QStringLiteral("stranger.key"));
        const QString crt = dir.filePath(QStringLiteral("stranger.crt"));
        QCOMPARE(QProcess::execute(QStringLiteral("openssl"),
                                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                    QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                                    QStringLiteral("-subj"), QStringLiteral("/CN=stranger"), QStringLiteral("-keyout"),
                                    key, QStringLiteral("-out"), crt}),
                 0);
        extra.replace(QLatin1String("%stranger"), crt);
    }

    const QString conninfo = loginWith(extra);
    const QString error = connectError(conninfo);
    QVERIFY2(error.isEmpty() == connects, qPrintable(error));
    if (connects) {
        db::Connection c = db::Connection::open(conninfo);
        const int pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        QVERIFY(m_fx.adminScalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = ?"), {pid}).toBool());
    }
}

void TestLoginRole::certificatesBesideTheProgram_data()
{
    QTest::addColumn<QString>("files");   // what the connection string says of them
    QTest::addColumn<bool>("keyForAll");   // the key file readable by everybody
    QTest::newRow("named relative to the program folder")
        << "sslrootcert=brx-ca.crt sslcert=brx-client.crt sslkey=brx-client.key" << false;
    QTest::newRow("not named") << "" << false;
    QTest::newRow("key readable by everybody") << "" << true;
}

// As setup.sh's connection string and a typed private server reach the
// server: with the files the installation keeps beside the program.
void TestLoginRole::certificatesBesideTheProgram()
{
    QFETCH(QString, files);
    QFETCH(bool, keyForAll);
    QVERIFY(CentralServer::installCertificates(AppFolder));
    if (keyForAll) {
        QVERIFY(QFile::setPermissions(AppFolder + QLatin1String(db::CentralKeyFile),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    const QString conninfo = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=brx %3")
                                 .arg(qEnvironmentVariable("BRX_TEST_PG_PORT"), m_fx.server->databaseName(), files);
    QCOMPARE(connectError(conninfo), QString());
    QVERIFY(ServerReachable(conninfo));
}

QTEST_MAIN(TestLoginRole)
#include "tst_loginrole.moc"
