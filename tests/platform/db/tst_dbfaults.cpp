// The data layer against hostile input and broken surroundings: text holding
// U+0000, central servers that accept and never answer, connections whose
// path went silent, and local banks that are empty, held by another program,
// read-only (or were, and left read-only log files) or out of reach.
#include "platform/db/Db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace db;

namespace {

const QString BankPassword = QStringLiteral("Faults_pw1");

// A TCP relay on loopback to a target port that can fall silent: it then
// forwards nothing and holds every connection, old and new, open without a
// word, as a server that accepts and never answers. Without a target it is
// silent from the start.
class Relay {
public:
    explicit Relay(quint16 target = 0) : m_target(target), m_silent(target == 0)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // A small window, so that what the relay has not passed on is not
        // acknowledged either, as on a slow line.
        const int window = 16 * 1024;
        ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::listen(m_listen, 16) == 0
            && ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~Relay()
    {
        m_stop = true;
        m_thread.join();
        for (const auto& [a, b] : m_pairs) {
            ::close(a);
            ::close(b);
        }
        for (int fd : m_held)
            ::close(fd);
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    void fallSilent() { m_silent = true; }
    // From now on it passes on at most `bytes` every `ms` milliseconds in
    // each direction, as a slow line does.
    void throttle(int bytes, int ms)
    {
        m_chunk = bytes;
        m_pauseMs = ms;
    }

private:
    static int connectTo(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void run()
    {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            const bool silent = m_silent;
            if (!silent) {
                for (const auto& [a, b] : m_pairs) {
                    fds.push_back({a, POLLIN, 0});
                    fds.push_back({b, POLLIN, 0});
                }
            }
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept(m_listen, nullptr, nullptr);
                const int peer = silent ? -1 : connectTo(m_target);
                if (peer < 0)
                    m_held.push_back(fd);
                else
                    m_pairs.emplace_back(fd, peer);
            }
            if (silent)
                continue;
            for (std::size_t i = 1; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP)))
                    continue;
                auto& pair = m_pairs[(i - 1) / 2];
                const int from = fds[i].fd;
                const int to = from == pair.first ? pair.second : pair.first;
                char buffer[16384];
                const ssize_t n = ::read(from, buffer, std::min<std::size_t>(sizeof buffer, m_chunk));
                if (n <= 0 || ::write(to, buffer, std::size_t(n)) != n) {
                    ::shutdown(pair.first, SHUT_RDWR);
                    ::shutdown(pair.second, SHUT_RDWR);
                }
            }
            if (m_pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(int(m_pauseMs)));
        }
    }

    int m_listen = -1;
    quint16 m_port = 0;
    quint16 m_target;
    std::atomic<bool> m_silent;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_chunk{16384};
    std::atomic<int> m_pauseMs{0};
    std::vector<std::pair<int, int>> m_pairs;
    std::vector<int> m_held;
    std::thread m_thread;
};

// The test server's conninfo as key/value pairs.
QHash<QString, QString> serverParts()
{
    QHash<QString, QString> parts;
    const QStringList items = qEnvironmentVariable("BRX_TEST_PG_CONNINFO").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq > 0)
            parts.insert(item.left(eq), item.mid(eq + 1).remove(QLatin1Char('\'')));
    }
    return parts;
}

// The three forms a central connection string comes in, all to 127.0.0.1:port.
QString connectionString(const QString& form, quint16 port)
{
    const QHash<QString, QString> p = serverParts();
    const QString user = p.value(QStringLiteral("user"), QStringLiteral("brx"));
    const QString password = p.value(QStringLiteral("password"), QStringLiteral("Sekr3t"));
    const QString dbname = p.value(QStringLiteral("dbname"), QStringLiteral("BrxTiKu100"));
    if (form == QLatin1String("keywords"))
        return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password=%4").arg(port).arg(dbname, user, password);
    if (form == QLatin1String("uri"))
        return QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(user)), QString::fromLatin1(QUrl::toPercentEncoding(password)))
            .arg(port)
            .arg(dbname);
    return QStringLiteral("Provider=sqloledb;Server=127.0.0.1\\BRXSQL,%1;Database=%2;Uid=%3;Pwd=%4;").arg(port).arg(dbname, user, password);
}

void forms()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("keywords") << QStringLiteral("keywords");
    QTest::newRow("postgresql:// address") << QStringLiteral("uri");
    QTest::newRow("ADO string") << QStringLiteral("ado");
}

// Milliseconds until the statement gave up; -1 when it succeeded.
qint64 msUntilFailure(const QString& connStr, int timeoutSeconds)
{
    QElapsedTimer clock;
    clock.start();
    try {
        Connection::open(connStr, timeoutSeconds).scalar(QStringLiteral("SELECT 1"));
    } catch (const Error&) {
        return clock.elapsed();
    }
    return -1;
}

// A bank of one table in a folder of its own.
QString makeBank(const QString& folder)
{
    const QString path = folder + QStringLiteral("/BrxTiKu100.mdb");
    {
        Connection c = Connection::create(path, BankPassword);
        c.executeScript(QStringLiteral("CREATE TABLE 用户表 (用户号 TEXT PRIMARY KEY, 信誉度 INTEGER CHECK (信誉度 BETWEEN 0 AND 9));"
                                       "INSERT INTO 用户表 VALUES ('单机用户', 1);"));
    }
    clearPool();
    return localConnectionString(path, BankPassword);
}

// Opens the bank as the user nobody when the tests run as root (who may read
// and write anything), else as ourselves; gives the cause of the failure.
Error::Cause causeAsOtherUser(const QString& connStr, QString* description)
{
    QProcess probe;
    QStringList command{QStringLiteral(BRX_DB_OPEN_PROBE), connStr};
    if (::geteuid() == 0)
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")} + command;
    probe.start(command.takeFirst(), command);
    if (!probe.waitForFinished(30000))
        return Error::Cause::Other;
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    *description = lines.mid(1).join(QLatin1Char('\n'));
    return lines.value(0) == QLatin1String("ok") ? Error::Cause::Other : Error::Cause(lines.value(0).toInt());
}

} // namespace

class TestDbFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { clearPool(); }

    // libpq would cut a text at U+0000 ("AlicePw1\0anything" would be
    // "AlicePw1"); SQLite would keep it. Neither runs.
    void nulIsRefused_data()
    {
        QTest::addColumn<bool>("central");
        QTest::newRow("local") << false;
        QTest::newRow("central") << true;
    }
    void nulIsRefused()
    {
        QFETCH(bool, central);
        QTemporaryDir dir;
        QString connStr;
        if (central) {
            connStr = qEnvironmentVariable("BRX_TEST_PG_CONNINFO");
            if (connStr.isEmpty())
                QSKIP("no central server");
        } else {
            connStr = makeBank(dir.path());
        }
        Connection c = Connection::open(connStr);
        const QString withNul = QStringLiteral("AlicePw1") + QChar(0) + QStringLiteral("anything");
        try {
            c.scalar(QStringLiteral("SELECT length(?)"), {withNul});
            QFAIL("a text with U+0000 was sent");
        } catch (const Error& e) {
            QVERIFY2(e.description().contains(QStringLiteral("U+0000")), qPrintable(e.description()));
        }
        // Bytes may hold zeros, and the connection goes on working.
        QCOMPARE(c.scalar(QStringLiteral("SELECT length(?)"), {QByteArray("a\0b", 3)}).toInt(), 3);
        QCOMPARE(c.scalar(QStringLiteral("SELECT length(?)"), {QStringLiteral("AlicePw1")}).toInt(), 8);
    }

    // The user reads what is wrong in Chinese; the engine's text is for the log.
    void localFaultsAreWorded_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("detail");
        QTest::newRow("missing table") << "SELECT * FROM 试卷库" << "数据库中缺少程序需要的表或字段" << "no such table";
        QTest::newRow("duplicate key") << "INSERT INTO 用户表 VALUES ('单机用户', 1)" << "数据重复" << "UNIQUE constraint";
        QTest::newRow("check") << "INSERT INTO 用户表 VALUES ('x', 10)" << "数据不符合要求" << "CHECK constraint";
    }
    void localFaultsAreWorded()
    {
        QFETCH(QString, sql);
        QFETCH(QString, description);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        Connection c = Connection::open(makeBank(dir.path()));
        try {
            c.execute(sql);
            QFAIL("the statement ran");
        } catch (const Error& e) {
            QVERIFY2(e.description().startsWith(description), qPrintable(e.description()));
            QVERIFY2(!e.description().contains(QLatin1String("constraint")), qPrintable(e.description()));
            QVERIFY2(e.detail().contains(detail), qPrintable(e.detail()));
        }
    }

    void silentServerGivesUp_data() { forms(); }
    void silentServerGivesUp()
    {
        QFETCH(QString, form);
        Relay silent;
        QVERIFY(silent.port() != 0);
        const qint64 ms = msUntilFailure(connectionString(form, silent.port()), 2);
        QVERIFY2(ms >= 0, "connected to a server that never answers");
        QVERIFY2(ms < 8000, qPrintable(QStringLiteral("gave up after %1 ms").arg(ms)));
    }

    // A slow line is no silent one: a statement whose result or parameter
    // takes longer than the time-out to pass goes through, as long as the
    // exchange keeps moving.
    void slowLineGoesThrough_data()
    {
        QTest::addColumn<bool>("largeParameter");
        QTest::newRow("large result") << false;
        QTest::newRow("large parameter") << true;
    }
    void slowLineGoesThrough()
    {
        QFETCH(bool, largeParameter);
        if (qEnvironmentVariableIsEmpty("BRX_TEST_PG_CONNINFO"))
            QSKIP("no central server");
        constexpr int Bytes = 300 * 1024;
        Relay relay(serverParts().value(QStringLiteral("port")).toUShort());
        capCentralDeadlines(1000);
        const auto uncap = qScopeGuard([] { capCentralDeadlines(0); });
        Connection c = Connection::open(connectionString(QStringLiteral("keywords"), relay.port()));
        relay.throttle(4096, 50);
        QElapsedTimer clock;
        clock.start();
        const int length = largeParameter
            ? c.scalar(QStringLiteral("SELECT length(?)"), {QByteArray(Bytes, 'x')}).toInt()
            : c.scalar(QStringLiteral("SELECT repeat('x', ?::integer)"), {Bytes}).toString().size();
        QCOMPARE(length, Bytes);
        // It did take longer than the time-out.
        QVERIFY2(clock.elapsed() > 1500, qPrintable(QStringLiteral("passed in %1 ms").arg(clock.elapsed())));
    }

    // A call of several steps (connecting, the statements after it) ends as
    // a whole by its CentralDeadline, before the steps' own time-outs.
    void centralDeadlineBoundsTheWholeCall()
    {
        Relay silent;
        QVERIFY(silent.port() != 0);
        const CentralDeadline whole(2);
        const qint64 ms = msUntilFailure(connectionString(QStringLiteral("keywords"), silent.port()), 15);
        QVERIFY2(ms >= 0, "connected to a server that never answers");
        QVERIFY2(ms < 4000, qPrintable(QStringLiteral("gave up after %1 ms").arg(ms)));
    }

    // A pooled connection whose path fell silent is found out before reuse;
    // the call fails within the connect time-out instead of waiting for ever.
    void silentPooledConnectionGivesUp_data() { forms(); }
    void silentPooledConnectionGivesUp()
    {
        QFETCH(QString, form);
        if (qEnvironmentVariableIsEmpty("BRX_TEST_PG_CONNINFO"))
            QSKIP("no central server");
        Relay relay(serverParts().value(QStringLiteral("port")).toUShort());
        const QString connStr = connectionString(form, relay.port());
        QCOMPARE(Connection::open(connStr, 2).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        QThread::msleep(1200);   // idle in the pool long enough to be checked
        relay.fallSilent();
        const qint64 ms = msUntilFailure(connStr, 2);
        QVERIFY2(ms >= 0, "a silent path answered");
        QVERIFY2(ms < 8000, qPrintable(QStringLiteral("gave up after %1 ms").arg(ms)));
    }

    // The path falls silent while the connection is in use (it was used just
    // now, so the pool hands it on unchecked): the statement gives up at its
    // deadline instead of waiting for ever, also while the server takes in
    // nothing of a large parameter.
    void silentStatementGivesUp_data()
    {
        QTest::addColumn<int>("parameterBytes");
        QTest::newRow("short statement") << 0;
        QTest::newRow("large parameter") << 16 * 1024 * 1024;
    }
    void silentStatementGivesUp()
    {
        QFETCH(int, parameterBytes);
        if (qEnvironmentVariableIsEmpty("BRX_TEST_PG_CONNINFO"))
            QSKIP("no central server");
        Relay relay(serverParts().value(QStringLiteral("port")).toUShort());
        const QString connStr = connectionString(QStringLiteral("keywords"), relay.port());
        QCOMPARE(Connection::open(connStr).scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        capCentralDeadlines(1000);
        const auto uncap = qScopeGuard([] { capCentralDeadlines(0); });
        relay.fallSilent();
        QElapsedTimer clock;
        clock.start();
        try {
            Connection c = Connection::open(connStr);
            if (parameterBytes > 0)
                c.scalar(QStringLiteral("SELECT length(?)"), {QByteArray(parameterBytes, 'x')});
            else
                c.scalar(QStringLiteral("SELECT 1"));
            QFAIL("a silent path answered");
        } catch (const Error& e) {
            QVERIFY2(e.description().contains(QStringLiteral("没有应答")), qPrintable(e.description()));
        }
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QStringLiteral("gave up after %1 ms").arg(clock.elapsed())));
    }

    // A pooled connection the server ended is replaced by a new one.
    void endedPooledConnectionIsReplaced()
    {
        const QString admin = qEnvironmentVariable("BRX_TEST_PG_CONNINFO");
        if (admin.isEmpty())
            QSKIP("no central server");
        const QString connStr = admin + QStringLiteral(" application_name=brx_faults");
        const int first = Connection::open(connStr).scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        Connection::open(admin).scalar(QStringLiteral("SELECT pg_terminate_backend(?::integer)"), {first});
        QThread::msleep(1200);
        const int second = Connection::open(connStr).scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        QVERIFY(second != 0);
        QVERIFY(second != first);
    }

    void emptyFileIsRefusedUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BrxTiKu100.mdb"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        try {
            Connection::open(localConnectionString(path, BankPassword));
            QFAIL("an empty file opened as a bank");
        } catch (const Error& e) {
            QVERIFY2(e.description().contains(QStringLiteral("密码不对或文件已损坏")), qPrintable(e.description()));
        }
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("BrxTiKu100.mdb")});
    }

    // Another program holds the bank: reading is blocked (exclusive lock) or
    // only writing (a write transaction); either is named, after the wait.
    void bankInUse_data()
    {
        QTest::addColumn<bool>("exclusive");
        QTest::newRow("exclusive lock") << true;
        QTest::newRow("write transaction") << false;
    }
    void bankInUse()
    {
        QFETCH(bool, exclusive);
        QTemporaryDir dir;
        const QString connStr = makeBank(dir.path());
        // The holder's string differs from the bank's usual one, so it is a
        // connection of its own as another program's would be.
        const QString holderStr = connStr + QStringLiteral("Holder=1;");
        {
            Connection holder = Connection::open(holderStr);
            if (exclusive)
                holder.executeScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE;"));
            Transaction t(holder);
            holder.execute(QStringLiteral("UPDATE 用户表 SET 信誉度 = 2"));
            try {
                Connection c = Connection::open(connStr, 1);
                Transaction write(c);
                QFAIL("wrote to a bank held by another connection");
            } catch (const Error& e) {
                QCOMPARE(e.cause(), Error::Cause::InUse);
                QVERIFY2(e.description().contains(causeText(Error::Cause::InUse)), qPrintable(e.description()));
                QVERIFY(!e.detail().isEmpty());
            }
        }
        clearPool(holderStr);
        Connection c = Connection::open(connStr, 1);
        Transaction write(c);
        write.commit();
    }

    // A bank opened while it was read-only leaves log files that are
    // read-only too; once the bank is writable again, it is not damaged:
    // the log files are named as the cause.
    void readOnlyThenWritableBank()
    {
        QTemporaryDir dir;
        const QString connStr = makeBank(dir.path());
        const QString bank = dir.filePath(QStringLiteral("BrxTiKu100.mdb"));
        const bool root = ::geteuid() == 0;
        // The other user may write in the folder, not the bank.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        if (root)
            QCOMPARE(::chown(QFile::encodeName(bank).constData(), 65534, 65534), 0);
        QFile::setPermissions(bank, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QString description;
        QCOMPARE(int(causeAsOtherUser(connStr, &description)), int(Error::Cause::ReadOnly));
        QVERIFY(QFileInfo::exists(bank + QStringLiteral("-shm")));

        QFile::setPermissions(bank, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QCOMPARE(int(causeAsOtherUser(connStr, &description)), int(Error::Cause::LogReadOnly));
        QVERIFY2(description.contains(causeText(Error::Cause::LogReadOnly)), qPrintable(description));
        QVERIFY2(!description.contains(QStringLiteral("损坏")), qPrintable(description));

        // With its log files writable as well, the bank is used as before.
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::setPermissions(bank + suffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(int(causeAsOtherUser(connStr, &description)), int(Error::Cause::Other));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void bankOutOfReach_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("cause");
        QTest::newRow("no permission") << false << int(Error::Cause::NoPermission);
        QTest::newRow("read-only folder") << true << int(Error::Cause::ReadOnly);
    }
    void bankOutOfReach()
    {
        QFETCH(bool, readable);
        QFETCH(int, cause);
        QTemporaryDir dir;
        const QString connStr = makeBank(dir.path());
        const QString bank = dir.filePath(QStringLiteral("BrxTiKu100.mdb"));
        const bool root = ::geteuid() == 0;
        // The folder can be entered by everybody and written by its owner only.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup);
        if (readable) {
            // The bank is the other user's own, the folder is not.
            if (root)
                QCOMPARE(::chown(QFile::encodeName(bank).constData(), 65534, 65534), 0);
            else
                QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            QFile::setPermissions(bank, root ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::Permissions());
        }
        QString description;
        QCOMPARE(int(causeAsOtherUser(connStr, &description)), cause);
        QVERIFY2(description.contains(causeText(Error::Cause(cause))), qPrintable(description));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestDbFaults)
#include "tst_dbfaults.moc"
