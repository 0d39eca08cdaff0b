// The remote login, its commit and the refresh of the account values, against
// a central bank of the test's own on the throwaway server.
#include "CentralServer.h"
#include "platform/db/Db.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"

#include <QFile>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// The case of its letters matters: refusedLogin_data() tries the same text in capitals and expects
// a refusal.
const QString Password = QStringLiteral("pw-Secret1");
// Stored as the account's 登录日期 before each test. It lies far enough back that it can't be mistaken
// for the stamp a login writes.
const QDateTime PreviousLogin(QDate(2023, 1, 2), QTime(3, 4, 5));

} // namespace

// Each test starts from a new CentralServer holding the one account Alice01, so a test may alter
// the table or lock the account without touching the next. The tested functions work through the
// globals RemoteConnStr, StagedUser and CurrentUser: a login fills StagedUser, CommitRemoteLogin()
// moves it to CurrentUser, and a refresh writes CurrentUser directly. Setup and checks go through
// adminConninfo(), the tested calls through conninfo().
class RemoteUserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void acceptedLogin();
    void refusedLogin_data();
    void refusedLogin();
    void countOfLogins_data();
    void countOfLogins();
    void twoLoginsInARow();
    void emptyLoginDate();
    void lockedRowWaitsAndCountsOnTop();
    void unreadableValueFails();
    void unreachableServer();
    void refresh();
    void refreshStopsAtEmptyValue();
    void passwordStaysOnTheServer();
    void signedInUserProvesByKey();
    void lockedAccount();

private:
    // Asks the server itself, under the program's own role, whether the secret proves the user;
    // the secret may be the password or a session key. Refused calls count towards the account
    // lock, which lockedAccount() makes use of.
    bool accepted(const QString& user, const QString& secret)
    {
        db::Connection c = db::Connection::open(m_server->conninfo());
        return c.scalar(QStringLiteral("SELECT brx_check_password(?::text, ?::text)"), {user, secret}).toBool();
    }
    void admin(const QString& sql, const db::Params& params = {});
    QVariant adminScalar(const QString& sql, const db::Params& params = {});
    void keepCurrentUser();
    void verifyCurrentUserKept();

    // Created in init() and released in cleanup(); RemoteConnStr points to it in between.
    std::unique_ptr<CentralServer> m_server;
    // The copy of CurrentUser that verifyCurrentUserKept() compares with; it is meaningful only
    // after keepCurrentUser().
    CurrentUserRecord m_kept;
};

// The account has to exist before its row can be updated, and the globals are reset last, so that
// each test starts with default local values and an empty staged record.
void RemoteUserTest::init()
{
    m_server = std::make_unique<CentralServer>();
    BRX_REQUIRE_CENTRAL(*m_server);
    admin(QStringLiteral("SELECT brx_create_account(?::text, ?::text, ?::smallint, ?::text)"),
          {QStringLiteral("Alice01"), Password, 8, QStringLiteral("某单位")});
    // The values differ from the local defaults, such as 90 against 120 for 考题数, so a field that
    // was not read from the server shows up. The count of 5 makes the first accepted login yield
    // 6.
    admin(QStringLiteral("UPDATE 用户表 SET 积分数 = 5, 虚拟金 = 12.5, 登录日期 = ?, 加入日期 = ?, 位置 = '01',"
                         " 考题数 = 90, 已用分钟 = 3, 背景色 = 2, 总题号 = '' WHERE 用户号 = 'Alice01'"),
          {PreviousLogin, QDateTime(QDate(2020, 6, 7), QTime(8, 9, 10))});

    // The tested functions take their server from this global, so tests redirect them by assigning
    // it.
    RemoteConnStr = m_server->conninfo();
    ResetCurrentUser();
    ServerToday = EmptyDate();   // as after a failed reachability test
    ClearStagedUser();
}

// Qt Test calls this after a failed test as well, so the server object does not outlive the test
// that used it.
void RemoteUserTest::cleanup()
{
    m_server.reset();
}

// Opens a connection for this one statement and begins no transaction, so the change is visible to
// the login that follows on a connection of its own.
void RemoteUserTest::admin(const QString& sql, const db::Params& params)
{
    db::Connection c = db::Connection::open(m_server->adminConninfo(), 0);
    c.execute(sql, params);
}

// A NULL in the row comes back as an invalid QVariant; countOfLogins() relies on that to tell it
// from 0.
QVariant RemoteUserTest::adminScalar(const QString& sql, const db::Params& params)
{
    db::Connection c = db::Connection::open(m_server->adminConninfo(), 0);
    return c.scalar(sql, params);
}

// Fills CurrentUser with values unlike those of Alice01 (level 3 against 8, 虚拟金 1 against 12.5),
// so that any overwriting is noticed. Call it before the tested function.
void RemoteUserTest::keepCurrentUser()
{
    CurrentUser.用户号 = QStringLiteral("local1");
    CurrentUser.密码 = QStringLiteral("typed");
    CurrentUser.信誉度 = 3;
    CurrentUser.虚拟金 = 1;
    m_kept = CurrentUser;
}

// Covers the account fields that a commit or refresh may write. A failing QCOMPARE leaves only
// this helper: the calling test runs on, but is still reported as failed.
void RemoteUserTest::verifyCurrentUserKept()
{
    QCOMPARE(CurrentUser.用户号, m_kept.用户号);
    QCOMPARE(CurrentUser.密码, m_kept.密码);
    QCOMPARE(CurrentUser.信誉度, m_kept.信誉度);
    QCOMPARE(CurrentUser.位关联, m_kept.位关联);
    QCOMPARE(CurrentUser.虚拟金, m_kept.虚拟金);
    QCOMPARE(CurrentUser.积分数, m_kept.积分数);
    QCOMPARE(CurrentUser.加入日期, m_kept.加入日期);
    QCOMPARE(CurrentUser.登录日期, m_kept.登录日期);
}

// Follows one login through both of its stages: first only StagedUser and the server's row may
// change, then the commit carries the account fields into CurrentUser.
void RemoteUserTest::acceptedLogin()
{
    keepCurrentUser();
    // The small first letter checks that the user number is matched without regard to case.
    QCOMPARE(RemoteUserLogin(QStringLiteral("alice01"), Password), 1);

    // Staged as the server spells it, with the typed password and the date
    // of the previous login.
    QCOMPARE(StagedUser.用户号, QStringLiteral("Alice01"));
    QCOMPARE(StagedUser.密码, Password);
    QCOMPARE(int(StagedUser.信誉度), 8);
    QCOMPARE(StagedUser.位关联, QStringLiteral("某单位"));
    QCOMPARE(StagedUser.位置, QStringLiteral("01"));
    QCOMPARE(StagedUser.阶段, QString());
    QCOMPARE(StagedUser.考题数, 90);
    QCOMPARE(StagedUser.已用分钟, 3);
    QCOMPARE(int(StagedUser.背景色), 2);
    // The stored 5 plus this login: the staged count is the new one, while the staged login date
    // is still the old one.
    QCOMPARE(StagedUser.积分数, 6.0);
    QCOMPARE(StagedUser.虚拟金, 12.5);
    QCOMPARE(StagedUser.加入日期, QDateTime(QDate(2020, 6, 7), QTime(8, 9, 10)));
    QCOMPARE(StagedUser.登录日期, PreviousLogin);
    verifyCurrentUserKept();

    // The server stamped the login with its own clock, not with ServerToday.
    QCOMPARE(adminScalar(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDouble(), 6.0);
    // The server compares its own clock with its own stamp, so a wrong clock on the client can't
    // upset the check. The 120 seconds leave room for a slow run, yet the 2023 date would fail.
    QVERIFY(adminScalar(QStringLiteral("SELECT abs(extract(epoch FROM localtimestamp(0) - 登录日期)) < 120"
                                       " FROM 用户表 WHERE 用户号 = 'Alice01'"))
                .toBool());

    CommitRemoteLogin();
    QCOMPARE(CurrentUser.用户号, QStringLiteral("Alice01"));
    QCOMPARE(CurrentUser.密码, Password);
    QCOMPARE(int(CurrentUser.信誉度), 8);   // uncapped
    QCOMPARE(CurrentUser.位关联, QStringLiteral("某单位"));
    QCOMPARE(CurrentUser.虚拟金, 12.5);
    QCOMPARE(CurrentUser.积分数, 6.0);
    QCOMPARE(CurrentUser.登录日期, PreviousLogin);
    QCOMPARE(CurrentUser.位置, QString());   // local settings are not the server's
    // The staged record holds 90, but the commit leaves the 120 set by ResetCurrentUser() in
    // init().
    QCOMPARE(CurrentUser.考题数, 120);
}

// A result of 0 means that the server refused the pair, -1 that the login could not be carried
// out.
void RemoteUserTest::refusedLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("wrong password") << "Alice01" << "pw-Secret2" << 0;
    QTest::newRow("letter case differs") << "Alice01" << "PW-SECRET1" << 0;
    QTest::newRow("trailing blank") << "Alice01" << "pw-Secret1 " << 0;
    QTest::newRow("empty password") << "Alice01" << "" << 0;
    QTest::newRow("no such user") << "Bob01" << "pw-Secret1" << 0;
    // Pasted into the text of a query, this would make the condition true for every row. The
    // expected 0 shows that it is taken as a plain user number that nobody has.
    QTest::newRow("quote in user number") << "x' OR 'a'='a" << "pw-Secret1" << 0;
    // The server would read the password only up to U+0000.
    QTest::newRow("U+0000 after the password") << "Alice01" << QStringLiteral("pw-Secret1") + QChar(0) + "anything" << -1;
}

void RemoteUserTest::refusedLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, result);
    keepCurrentUser();
    // init() has already emptied the staged record, so without this mark the checks below could
    // not show that a refused login clears it.
    StagedUser.用户号 = QStringLiteral("stale");
    QCOMPARE(RemoteUserLogin(user, password), result);
    QCOMPARE(StagedUser.用户号, QString());
    QCOMPARE(int(StagedUser.信誉度), 0);
    QCOMPARE(StagedUser.考题数, 120);
    QCOMPARE(StagedUser.登录日期, EmptyDate());
    verifyCurrentUserKept();
    // A refused login must neither count nor stamp: the row keeps the 5 and the date from init().
    QCOMPARE(adminScalar(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDouble(), 5.0);
    QCOMPARE(adminScalar(QStringLiteral("SELECT 登录日期 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDateTime(),
             PreviousLogin);
}

// A login adds one as long as the stored count is at most 999999999. That value still becomes
// 1000000000, but the next login starts over and gives 2. A NULL stays NULL on the server and is
// staged as 0.
void RemoteUserTest::countOfLogins_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<double>("staged");
    QTest::newRow("0 -> 1") << QVariant(0.0) << QVariant(1.0) << 1.0;
    QTest::newRow("nine nines -> 1000000000") << QVariant(999999999.0) << QVariant(1000000000.0) << 1000000000.0;
    QTest::newRow("above nine nines -> 2") << QVariant(1000000000.0) << QVariant(2.0) << 2.0;
    QTest::newRow("empty stays empty") << QVariant() << QVariant() << 0.0;
}

void RemoteUserTest::countOfLogins()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, after);
    // Needed for the row that stores NULL; the other rows run with the looser column too.
    admin(QStringLiteral("ALTER TABLE 用户表 ALTER COLUMN 积分数 DROP NOT NULL"));
    // The cast gives the parameter a type even when the value is NULL.
    admin(QStringLiteral("UPDATE 用户表 SET 积分数 = ?::double precision WHERE 用户号 = 'Alice01'"), {stored});
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), 1);
    QTEST(StagedUser.积分数, "staged");
    const QVariant now = adminScalar(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01'"));
    QCOMPARE(now.isValid(), after.isValid());
    if (after.isValid())
        QCOMPARE(now.toDouble(), after.toDouble());
}

// The second login must return the stamp of the first, not PreviousLogin, and count from 5 over 6
// to 7.
void RemoteUserTest::twoLoginsInARow()
{
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), 1);
    // Has to be read between the two logins, since the second one replaces the stamp.
    const QDateTime first = adminScalar(QStringLiteral("SELECT 登录日期 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDateTime();
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), 1);
    QCOMPARE(StagedUser.积分数, 7.0);
    QCOMPARE(StagedUser.登录日期, first);
    QCOMPARE(adminScalar(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDouble(), 7.0);
}

// Without a previous login the staged date is EmptyDate(), and the server stamps the row all the
// same.
void RemoteUserTest::emptyLoginDate()
{
    admin(QStringLiteral("ALTER TABLE 用户表 ALTER COLUMN 登录日期 DROP NOT NULL"));
    admin(QStringLiteral("UPDATE 用户表 SET 登录日期 = NULL WHERE 用户号 = 'Alice01'"));
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), 1);
    QCOMPARE(StagedUser.登录日期, EmptyDate());
    QVERIFY(adminScalar(QStringLiteral("SELECT 登录日期 IS NOT NULL AND 登录日期 > '2020-01-01'"
                                       " FROM 用户表 WHERE 用户号 = 'Alice01'"))
                .toBool());
}

// Shows that the count is taken from the row as it is once the lock is gone, so two installations
// signing in together don't lose a login.
void RemoteUserTest::lockedRowWaitsAndCountsOnTop()
{
    // Another installation holds the account's row.
    db::Connection other = db::Connection::open(m_server->adminConninfo(), 0);
    // The row lock lasts until the end of the transaction; without begin() it would be gone right
    // after the SELECT.
    other.begin();
    other.query(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01' FOR UPDATE"));

    // -2 stands for "not returned yet". It is atomic because the login thread writes it while this
    // thread reads it.
    std::atomic<int> result{-2};
    QThread* login = QThread::create([&result] { result = RemoteUserLogin(QStringLiteral("Alice01"), Password); });
    login->start();
    // Gives the login time to reach the locked row; a login that did not wait would have returned
    // by then.
    QTest::qWait(500);
    QCOMPARE(result.load(), -2);   // still waiting for the row

    // Had the login read the count before waiting, it would write 5 + 1 = 6; reading it after the
    // commit gives 100 + 1 = 101.
    other.execute(QStringLiteral("UPDATE 用户表 SET 积分数 = 100 WHERE 用户号 = 'Alice01'"));
    other.commit();
    // The thread must have ended before it is deleted and before StagedUser, which it fills, is
    // read here.
    QVERIFY(login->wait(20000));
    delete login;

    QCOMPARE(result.load(), 1);
    QCOMPARE(StagedUser.积分数, 101.0);
    QCOMPARE(adminScalar(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDouble(), 101.0);
}

// The column takes 300, but the login does not accept it as a 背景色: it reports -1 instead of going
// on with a changed number.
void RemoteUserTest::unreadableValueFails()
{
    admin(QStringLiteral("UPDATE 用户表 SET 背景色 = 300 WHERE 用户号 = 'Alice01'"));
    keepCurrentUser();
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), -1);
    verifyCurrentUserKept();
}

void RemoteUserTest::unreachableServer()
{
    keepCurrentUser();
    // Nothing is expected to listen on port 1, and connect_timeout limits the wait if no answer
    // comes. The server from init() still runs; only the global leads elsewhere.
    RemoteConnStr = QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=3");
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), -1);
    QVERIFY(!RefreshUserFromServer(QStringLiteral("Alice01")));
    verifyCurrentUserKept();
}

// A refresh needs no password and skips the staged record. An unknown user gives false and leaves
// CurrentUser alone; a known one is taken over in the server's spelling.
void RemoteUserTest::refresh()
{
    keepCurrentUser();
    QVERIFY(!RefreshUserFromServer(QStringLiteral("nobody")));
    verifyCurrentUserKept();

    QVERIFY(RefreshUserFromServer(QStringLiteral("alice01")));
    QCOMPARE(CurrentUser.用户号, QStringLiteral("Alice01"));
    QCOMPARE(CurrentUser.密码, QStringLiteral("typed"));   // never read from the server
    QCOMPARE(int(CurrentUser.信誉度), 8);
    QCOMPARE(CurrentUser.位关联, QStringLiteral("某单位"));
    QCOMPARE(CurrentUser.虚拟金, 12.5);
    QCOMPARE(CurrentUser.积分数, 5.0);   // a refresh counts no login
    QCOMPARE(CurrentUser.加入日期, QDateTime(QDate(2020, 6, 7), QTime(8, 9, 10)));
    QCOMPARE(CurrentUser.登录日期, PreviousLogin);
    QCOMPARE(adminScalar(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDouble(), 5.0);
}

// The fields are taken over one after another up to the first NULL. Here 信誉度 goes from 3 to 8,
// while 虚拟金 stays 1 and the login date is kept as well. So false does not always mean that
// CurrentUser is unchanged.
void RemoteUserTest::refreshStopsAtEmptyValue()
{
    admin(QStringLiteral("ALTER TABLE 用户表 ALTER COLUMN 虚拟金 DROP NOT NULL"));
    admin(QStringLiteral("UPDATE 用户表 SET 虚拟金 = NULL WHERE 用户号 = 'Alice01'"));
    keepCurrentUser();
    QVERIFY(!RefreshUserFromServer(QStringLiteral("Alice01")));
    QCOMPARE(CurrentUser.用户号, QStringLiteral("Alice01"));
    QCOMPARE(int(CurrentUser.信誉度), 8);
    QCOMPARE(CurrentUser.位关联, QStringLiteral("某单位"));
    QCOMPARE(CurrentUser.虚拟金, m_kept.虚拟金);
    QCOMPARE(CurrentUser.登录日期, m_kept.登录日期);
}

void RemoteUserTest::passwordStaysOnTheServer()
{
    // The login role can neither read the stored password nor change it.
    db::Connection c = db::Connection::open(m_server->conninfo());
    // Runs under the same role as the program's login; reading the column must raise an error, not
    // return an empty result.
    QVERIFY_THROWS_EXCEPTION(db::Error, c.query(QStringLiteral("SELECT 密码 FROM 用户表")));
    // Only the admin connection can fetch the stored text, which must not be the password itself.
    const QString hash = adminScalar(QStringLiteral("SELECT 密码 FROM 用户表 WHERE 用户号 = 'Alice01'")).toString();
    QVERIFY(hash != Password && hash.startsWith(QStringLiteral("sha256:$2")));
}

// After the login the routines prove the user with the server's session key,
// not the password; another user, or another server, gets the password.
void RemoteUserTest::signedInUserProvesByKey()
{
    keepCurrentUser();
    QCOMPARE(RemoteCredential(), QStringLiteral("typed"));
    QCOMPARE(RemoteUserLogin(QStringLiteral("alice01"), Password), 1);
    QCOMPARE(RemoteCredential(), QStringLiteral("typed"));   // staged, not signed in yet
    // The key comes into use with the commit; between login and commit RemoteCredential() still
    // returns the local password.
    CommitRemoteLogin();
    const QString key = RemoteCredential();
    QVERIFY(key != Password);
    QVERIFY(key.size() >= 32);
    QVERIFY(accepted(QStringLiteral("Alice01"), key));
    QCOMPARE(CurrentUser.密码, Password);   // kept for the local row

    // The key belongs to one user on one connection. Another user number brings back the password,
    // and the same number in capitals brings back the key.
    CurrentUser.用户号 = QStringLiteral("Bob01");
    QCOMPARE(RemoteCredential(), Password);
    CurrentUser.用户号 = QStringLiteral("ALICE01");
    QCOMPARE(RemoteCredential(), key);
    // Other connection details are enough to withhold the key, even though they lead to the same
    // CentralServer.
    RemoteConnStr = m_server->adminConninfo();
    QCOMPARE(RemoteCredential(), Password);
}

// Six wrong passwords from elsewhere: the login says the account is locked,
// the right password too, while the user signed in before goes on.
void RemoteUserTest::lockedAccount()
{
    keepCurrentUser();
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), 1);
    CommitRemoteLogin();
    // Goes straight to the server's check, as another client would, so neither StagedUser nor
    // CurrentUser is touched.
    for (int i = 1; i <= 6; ++i)
        QVERIFY(!accepted(QStringLiteral("Alice01"), QStringLiteral("guess%1").arg(i)));
    QCOMPARE(RemoteUserLogin(QStringLiteral("Alice01"), Password), RemoteLoginLocked);
    QCOMPARE(StagedUser.用户号, QString());
    // 5 plus the one accepted login; the attempt on the locked account was not counted.
    QCOMPARE(adminScalar(QStringLiteral("SELECT 积分数 FROM 用户表 WHERE 用户号 = 'Alice01'")).toDouble(), 6.0);
    QVERIFY(accepted(CurrentUser.用户号, RemoteCredential()));
    // While the account is locked even the right password is refused, so the line above can only
    // have passed through the key.
    QVERIFY(!accepted(CurrentUser.用户号, CurrentUser.密码));
    // Unknown accounts are never reported locked.
    QCOMPARE(RemoteUserLogin(QStringLiteral("Nobody1"), Password), 0);
}

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(RemoteUserTest)
#include "tst_remoteuser.moc"
