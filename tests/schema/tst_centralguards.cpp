// Account passwords on the central bank tried as an attacker holding the login
// role would: failed checks are counted per account and stop guessing after
// five, however the checks are made; a signed-in user's session key is never
// refused; no call that proves nothing holds anything another caller waits
// for; new passwords are long enough and hashed whole; the second
// administrator cannot take the first's account; out-of-range values stay out.
#include "CentralChecks.h"
#include "CentralServer.h"
#include "platform/db/Db.h"

#include <QtTest>

namespace {

// Tests also spell this account 'alice', 'ALICE' and 'aLiCe', to show that letter case makes no
// second account with a count of its own.
const QString Alice = QStringLiteral("Alice");
// Many SQL texts below hold this password as a literal, so a new value here has to be carried into
// them too.
const QString AlicePassword = QStringLiteral("pw12345");
// The second argument may be the account's password or a session key from a login; the tests use
// this one call for both.
const QString Check = QStringLiteral("SELECT brx_check_password(?::text, ?::text)");

} // namespace

// Qt Test runs each private slot as a test, once for each row of its `_data` slot, with init()
// before and cleanup() after every row. Each row therefore starts on a new server with the same
// two accounts, and no failure count, key or changed password passes from one row to the next.
class TestCentralGuards : public QObject {
    Q_OBJECT

private:
    // Owned by this class: made in init(), deleted in cleanup(), and null between the two.
    CentralServer* m_server = nullptr;
    // A connection of its own, as a separate session: never from the pool.
    db::Connection session()
    {
        // Emptying the pool first leaves open() no idle connection to hand back, so the caller
        // gets a new server session. Tests need this where a count must not live in the session,
        // or where two sessions may wait for each other.
        db::clearPool(m_server->conninfo());
        return db::Connection::open(m_server->conninfo());
    }
    db::Connection login() { return db::Connection::open(m_server->conninfo()); }
    db::Connection admin() { return db::Connection::open(m_server->adminConninfo()); }
    // Not a mere question: a wrong password adds one to the account's failure count, and a right
    // one clears it. The order and number of calls in a test are therefore part of what it tests.
    bool accepted(const QString& user, const QString& password)
    {
        return login().scalar(Check, {user, password}).toBool();
    }
    // A signed-in user's key, from the login as the client makes it.
    QString signIn(const QString& user, const QString& password)
    {
        db::Recordset rs = login().query(QStringLiteral("SELECT * FROM brx_remote_login(?::text, ?::text)"), {user, password});
        // A wrong password gives no row, hence an empty key. A refused account also gives one row,
        // so callers must look at the key itself and not take the row as proof of a login.
        if (rs.RecordCount() != 1)
            return {};
        rs.MoveFirst();
        return rs.text(QStringLiteral("会话键"));
    }
    // Tells the refusal apart from the other two answers of a login: no row for a wrong password,
    // and a row with a user number for a right one. The fields are read only once the row count is
    // known to be one.
    bool loginLocked(const QString& user, const QString& password)
    {
        db::Recordset rs = login().query(QStringLiteral("SELECT * FROM brx_remote_login(?::text, ?::text)"), {user, password});
        rs.MoveFirst();
        return rs.RecordCount() == 1 && rs.toFlag(QStringLiteral("已锁定")) && rs.isNull(QStringLiteral("用户号"));
    }
    // The account's refusal as if it had begun `seconds` ago.
    void ageTheCount(const QString& user, int seconds, int failures)
    {
        // Moves the start of the count into the past, so no test has to wait ten minutes. The
        // account comes last in the parameters because its placeholder stands inside the guard
        // expression handed to agedGuardCount. It runs as the administrator, since the login role
        // may not touch counts.
        admin().scalar(agedGuardCount(QStringLiteral("brx_account_guard(?::text)")), {seconds, failures, user});
    }

private Q_SLOTS:
    void init()
    {
        m_server = new CentralServer;
        // Accounts can be made only on a server that is up. The tests themselves begin with
        // BRX_REQUIRE_CENTRAL for the same reason.
        if (m_server->isReady()) {
            createAccount(*m_server, Alice, AlicePassword, 1);
            createAccount(*m_server, QStringLiteral("Bob"), QStringLiteral("bob-pw1"), 1);
        }
    }
    void cleanup()
    {
        // The pooled connections lead to the server that is deleted next, so they are closed
        // before it goes.
        db::clearPool();
        delete m_server;
        m_server = nullptr;
    }

    // ---- failed checks --------------------------------------------------------

    // Six wrong passwords and then the right one, every way a caller can make
    // them: the right one is refused, a signed-in user's key still proves the
    // account, and the other account is untouched.
    void sixWrongThenTheRightOneIsRefused_data()
    {
        // The text picks a branch in the test below, where the last branch takes whatever is not
        // matched before it. A new row needs a branch of its own, or it would silently run as
        // "logins".
        QTest::addColumn<QString>("way");
        QTest::newRow("one statement") << "statement";
        QTest::newRow("one session each") << "sessions";
        QTest::newRow("a transaction rolled back") << "rollback";
        QTest::newRow("a statement that fails at its end") << "failing statement";
        QTest::newRow("logins") << "logins";
    }
    void sixWrongThenTheRightOneIsRefused()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, way);
        // The key must be fetched before the wrong guesses, because afterwards this login would be
        // refused as well.
        const QString key = signIn(Alice, AlicePassword);
        QVERIFY(key.size() >= 32);
        // Seven checks in one statement, with bool_or true if a single one succeeds. w1 to w5 fill
        // the count, w6 and the right pw12345 are then refused, and the result is false. Were the
        // failures counted only when the statement ends, the seventh check would succeed and give
        // true.
        const QString guesses = QStringLiteral("SELECT bool_or(brx_check_password('Alice', g)) FROM"
                                               " unnest(ARRAY['w1', 'w2', 'w3', 'w4', 'w5', 'w6', 'pw12345'])"
                                               " WITH ORDINALITY AS t(g, n)");
        if (way == u"statement") {
            // The right password comes seventh: the loop is stopped after five.
            QCOMPARE(login().scalar(guesses).toBool(), false);
        } else if (way == u"sessions") {
            // A new session for each guess: a count kept in the connection would stand at one
            // every time and never reach five.
            for (int i = 1; i <= 6; ++i)
                QVERIFY(!session().scalar(Check, {Alice, QStringLiteral("wrong%1").arg(i)}).toBool());
        } else if (way == u"rollback") {
            db::Connection c = session();
            c.begin();
            for (int i = 1; i <= 6; ++i)
                QVERIFY(!c.scalar(Check, {Alice, QStringLiteral("wrong%1").arg(i)}).toBool());
            // The rollback undoes every table row written since begin(). The right password is
            // still refused below only if the count is kept where a rollback does not reach, as
            // the value of a PostgreSQL sequence is.
            c.rollback();
        } else if (way == u"failing statement") {
            db::Connection c = session();
            // The division is 1 / -5 = 0 in the first row and 1 / 0 in the sixth, so the statement
            // breaks only after at least five wrong checks. Its failure must not take those five
            // back.
            QVERIFY(fails(c, QStringLiteral("SELECT brx_check_password('Alice', g), 1 / (n - 6) FROM"
                                            " unnest(ARRAY['w1', 'w2', 'w3', 'w4', 'w5', 'w6']) WITH ORDINALITY AS t(g, n)")));
        } else {
            // The first four wrong logins give no row. The fifth completes the count and already
            // gets the row that reports the refusal, as does the sixth. The lower-case name has to
            // count against the same account as 'Alice'.
            for (int i = 1; i <= 6; ++i)
                QCOMPARE(session().query(QStringLiteral("SELECT * FROM brx_remote_login('alice', ?::text)"),
                                         {QStringLiteral("wrong%1").arg(i)}).RecordCount() > 0,
                         i >= 5);
        }
        QVERIFY(!accepted(Alice, AlicePassword));
        QVERIFY(loginLocked(QStringLiteral("ALICE"), AlicePassword));
        // Signed in before: undisturbed.
        QVERIFY(accepted(Alice, key));
        // The count belongs to one account: the failures on Alice leave this one with none.
        QVERIFY(accepted(QStringLiteral("Bob"), QStringLiteral("bob-pw1")));
    }

    // Five failures within ten minutes refuse the account for ten minutes
    // from the fifth; fewer, or older ones, do not; a right password clears
    // the count.
    void refusalLastsTenMinutes()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(!accepted(Alice, QStringLiteral("wrong%1").arg(i)));
        QVERIFY(accepted(Alice, AlicePassword));   // the fifth check: right, and the count starts again
        // Without the fresh start these four would bring the failures to eight, and the account
        // would have been refused from the first of them.
        for (int i = 1; i <= 4; ++i)
            QVERIFY(!accepted(Alice, QStringLiteral("wrong%1").arg(i)));
        // Ten minutes are 600 seconds, so at 601 the four failures no longer count. The wrong5
        // that follows is the first of a new count and not the fifth of the old one, and the right
        // password after it is accepted and clears the count.
        ageTheCount(Alice, 601, 4);                // four failures, older than ten minutes
        QVERIFY(!accepted(Alice, QStringLiteral("wrong5")));
        QVERIFY(accepted(Alice, AlicePassword));

        for (int i = 1; i <= 5; ++i)
            QVERIFY(!accepted(Alice, QStringLiteral("wrong%1").arg(i)));
        QVERIFY(!accepted(Alice, AlicePassword));
        // 599 and 601 seconds stand one second to either side of the limit: at 599 the right
        // password is still refused, at 601 it is accepted. Each call sets the age anew, so the
        // two do not add up.
        ageTheCount(Alice, 599, 5);
        QVERIFY(!accepted(Alice, AlicePassword));
        ageTheCount(Alice, 601, 5);
        QVERIFY(accepted(Alice, AlicePassword));
    }

    // Unknown accounts have no count to lock; the login role cannot touch the
    // counts or the keys.
    void countsAndKeysAreOutOfReach_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("reset a count") << QStringLiteral("SELECT brx_guard_clear(brx_account_guard('Alice'))");
        QTest::newRow("read a count") << QStringLiteral("SELECT brx_guard_value(brx_account_guard('Alice'))");
        // The cast to regclass and setval show that the counter is a sequence; setting it back
        // would wipe out the failures, so the login role must not be able to.
        QTest::newRow("sequence") << QStringLiteral("SELECT setval(brx_guard_counter(brx_account_guard('Alice'))::regclass, 0)");
        QTest::newRow("keys") << QStringLiteral("SELECT * FROM brx_account_sessions");
        QTest::newRow("key of an account") << QStringLiteral("SELECT brx_new_session_key('Alice')");
        QTest::newRow("account by key") << QStringLiteral("SELECT * FROM brx_session_account('Alice', 'x')");
        // The password here is the right one, so the call has to fail because the login role may
        // not use the function, not because the proof is wrong.
        QTest::newRow("password proof") << QStringLiteral("SELECT * FROM brx_password_account('Alice', 'pw12345')");
    }
    void countsAndKeysAreOutOfReach()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, sql);
        db::Connection c = login();
        QVERIFY(fails(c, sql));
    }

    // ---- nothing held without a proof ----------------------------------------------

    // A caller who proves nothing (a wrong password or key, or none needed)
    // and leaves his transaction open, after an error too, keeps nobody
    // waiting: every right login, check and change of other sessions goes
    // through within a lock time-out of two seconds.
    void unprovenCallsBlockNobody_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("wrong examinee password") << "SELECT * FROM brx_exam_check_password('K', 'e2', '1')";
        QTest::newRow("wrong password of another examinee") << "SELECT * FROM brx_exam_check_password('K', 'e1', '1')";
        QTest::newRow("examinee unknown") << "SELECT * FROM brx_exam_check_password('K', 'nobody', '1')";
        QTest::newRow("exam call with an unknown key") << "SELECT brx_exam_finish('0123', 1)";
        QTest::newRow("marking with a wrong key and password")
            << "SELECT * FROM brx_exam_mark('e2', 'K', '0123', 'brxadmin', 'wrong')";
        QTest::newRow("exam administration with a wrong password")
            << "SELECT brx_exam_build('brxadmin', 'wrong', 'e2', 'K', '{q1}', '9', localtimestamp,"
               " localtimestamp + interval '1 day')";
        QTest::newRow("wrong account password") << "SELECT brx_check_password('Alice', 'wrong1')";
        QTest::newRow("wrong remote login") << "SELECT * FROM brx_remote_login('Alice', 'wrong1')";
        QTest::newRow("password change with a wrong old password")
            << "SELECT brx_set_password('Alice', 'wrong1', 'newpw12')";
        QTest::newRow("password change by a wrong administrator")
            << "SELECT brx_set_password('Alice', 'x', 'newpw12', 'brxadmin', 'wrong')";
        QTest::newRow("profile with a wrong password") << "SELECT brx_profile_save('Alice', 'wrong1', '{\"姓名\": \"x\"}')";
        QTest::newRow("level with a wrong password") << "SELECT brx_set_level('brxadmin', 'wrong', 'Alice', 5::smallint)";
        QTest::newRow("console write with a wrong password")
            << "SELECT brx_set_account_values('brxadmin', 'wrong', ARRAY['Alice'], '虚拟金', '1')";
        QTest::newRow("configuration push with a wrong password")
            << "SELECT brx_push_version_row('brxadmin', 'wrong', 'a', 'b', 'c', 'd')";
        // This call takes no password at all, so whatever it locked would be held by a caller who
        // never had to prove anything.
        QTest::newRow("recount of a paper") << "SELECT tongji_shijuan('P1')";
        QTest::newRow("download with a wrong password")
            << "SELECT * FROM xiazai_shijuan('Bob', 'wrong1', 'P1', 0::smallint, 0)";
        QTest::newRow("price with a wrong password") << "SELECT brx_download_charge('Bob', 'wrong1', 'P1', 0::smallint)";
        // Here the password is right; what is lacking is the right to the paper, which the test
        // stores under Bob.
        QTest::newRow("paper store by an account without the right")
            << "SELECT shangchuan_shijuan('Alice', 'pw12345', 'P1', '名称', 'Alice', '', '', '', '', '2', '', '', '',"
               " 25, 0, 0, 25, 0, 0, 0, 0, 0, false, 3::smallint, 0::smallint, 1::bigint, 0)";
        QTest::newRow("paper administration with a wrong password")
            << "SELECT brx_paper_admin('brxadmin', 'wrong', 'P1', 'mark', 3, localtimestamp::timestamp)";
    }
    // One session makes the row's call and leaves its transaction open, while a second does proven
    // work on the same accounts, examinees and paper. PostgreSQL keeps locks until a transaction
    // ends, so a lock taken by the first call would stop the second session.
    void unprovenCallsBlockNobody()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, call);
        createAccount(*m_server, QStringLiteral("brxadmin"), QStringLiteral("admin99"), 9);
        db::Connection owner = admin();
        owner.execute(QStringLiteral("INSERT INTO 考生表 (考类, 考试人, 密码, 有效日) VALUES"
                                     " ('K', 'e1', '55', localtimestamp + interval '1 day'),"
                                     " ('K', 'e2', '66', localtimestamp + interval '1 day')"));
        owner.execute(QStringLiteral("INSERT INTO 试卷库 (编号, 用户号, 信誉度, 虚拟金) VALUES ('P1', 'Bob', 7, 0)"));
        // Three questions, q1 to q3, belong to the paper: the recount further down must answer 3,
        // and q1 is the one given to the exam.
        owner.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号, 性质, 答案, 得分数, 答题秒数, 信誉度)"
                                     " SELECT 'q' || i, 'P1', '2', 'A', 1, 30, 7 FROM generate_series(1, 3) i"));
        owner.scalar(QStringLiteral("SELECT tongji_shijuan('P1')"));

        // The two sessions must be separate ones, since a session never waits for its own locks
        // and the test would then pass whatever the call held.
        db::Connection blocker = session();
        blocker.begin();
        try {
            blocker.query(call);
        } catch (const db::Error&) {
            // Refused: the transaction stays open, holding whatever it took.
        }

        db::Connection c = session();
        // Runs one statement in a transaction of its own. SET LOCAL lasts only until the commit,
        // so it is given anew each time. A wait of more than two seconds becomes an error, which
        // nothing here catches, so the test fails instead of hanging. The answer comes as text, to
        // compare numbers and names alike.
        const auto within = [&c](const QString& sql, const db::Params& params = {}) {
            c.begin();
            c.execute(QStringLiteral("SET LOCAL lock_timeout = '2s'"));
            const QString got = c.scalar(sql, params).toString();
            c.commit();
            return got;
        };
        const db::Params adminProof{QStringLiteral("brxadmin"), QStringLiteral("admin99")};
        QCOMPARE(within(QStringLiteral("SELECT 结果 FROM brx_exam_check_password('K', 'e1', '55')")), QStringLiteral("1"));
        QCOMPARE(within(QStringLiteral("SELECT 结果 FROM brx_exam_check_password('K', 'e2', '66')")), QStringLiteral("1"));
        QCOMPARE(within(QStringLiteral("SELECT count(*) FROM brx_remote_login('Alice', 'pw12345')")), QStringLiteral("1"));
        // The answer is not compared; what matters is that the write to Alice's account goes
        // through without a time-out.
        within(QStringLiteral("SELECT brx_profile_save('Alice', 'pw12345', '{\"姓名\": \"甲\"}')"));
        QCOMPARE(within(QStringLiteral("SELECT 编号 FROM xiazai_shijuan('Bob', 'bob-pw1', 'P1', 0::smallint, 0)")),
                 QStringLiteral("P1"));
        QCOMPARE(within(QStringLiteral("SELECT tongji_shijuan('P1')")), QStringLiteral("3"));
        QCOMPARE(within(QStringLiteral("SELECT brx_exam_build(?::text, ?::text, 'e2', 'K', '{q1}', '77', localtimestamp,"
                                       " localtimestamp + interval '1 day')"),
                        adminProof),
                 QStringLiteral("1"));
        // 2 means the password was changed. This has to come after the login and the profile
        // change above, which still use the old one.
        QCOMPARE(within(QStringLiteral("SELECT brx_set_password('Alice', 'pw12345', 'newpw12')")), QStringLiteral("2"));
        // The inner call lists the examinees and supplies the key and version the deletion asks
        // for. Both functions want the administrator's name and password, hence four placeholders
        // and the proof given twice. It comes last because the steps before it need e2.
        within(QStringLiteral("SELECT brx_exam_examinee_delete(?::text, ?::text, 主键, 版本)"
                              " FROM brx_exam_examinees(?::text, ?::text, 'K') WHERE 考试人 = 'e2'"),
               adminProof + adminProof);
        QCOMPARE(owner.scalar(QStringLiteral("SELECT count(*) FROM 考生表")).toInt(), 1);
        // Only now may the open transaction end: an earlier rollback would free its locks and
        // leave the steps above with nothing to prove.
        blocker.rollback();
    }

    // ---- session keys -----------------------------------------------------------

    void sessionKeys()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        const QString key = signIn(Alice, AlicePassword);
        QCOMPARE(key.size(), 64);   // 256 random bits
        // A second login gets a different key and leaves the first one valid, as the checks below
        // go on using the first.
        QVERIFY(key != signIn(Alice, AlicePassword));
        // Only the key's digest is kept.
        QCOMPARE(admin().scalar(QStringLiteral("SELECT count(*) FROM brx_account_sessions WHERE 摘要 = sha256(convert_to(?, 'UTF8'))"),
                                {key}).toInt(), 1);
        // The whole row is turned into text and searched, so the plain key would be found in
        // whatever column it stood.
        QCOMPARE(admin().scalar(QStringLiteral("SELECT count(*) FROM brx_account_sessions s"
                                               " WHERE position(? in s::text) > 0"), {key}).toInt(), 0);
        // It proves its own account, in any letter case, and no other; it is
        // no password at the login.
        QVERIFY(accepted(QStringLiteral("aLiCe"), key));
        QVERIFY(!accepted(QStringLiteral("Bob"), key));
        // The login takes only a password: a key gives no row, as a wrong password does. Otherwise
        // one key could be used to fetch further ones.
        QCOMPARE(login().query(QStringLiteral("SELECT * FROM brx_remote_login('Alice', ?::text)"), {key}).RecordCount(), 0);
        // A key in use lives on; an expired one proves nothing.
        admin().execute(QStringLiteral("UPDATE brx_account_sessions SET 过期 = localtimestamp(0) + interval '1 hour'"));
        QVERIFY(accepted(Alice, key));
        QVERIFY(admin().scalar(QStringLiteral("SELECT 过期 > localtimestamp(0) + interval '11 hours' FROM brx_account_sessions"
                                              " WHERE 摘要 = sha256(convert_to(?, 'UTF8'))"), {key}).toBool());
        // One second in the past is enough to end the key, although it was valid and in use just
        // before.
        admin().execute(QStringLiteral("UPDATE brx_account_sessions SET 过期 = localtimestamp(0) - interval '1 second'"));
        QVERIFY(!accepted(Alice, key));
    }

    // A changed password ends the account's other sessions.
    void changedPasswordEndsTheKeys()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        const QString key = signIn(Alice, AlicePassword);
        // The old password proves the change, not the key, so there is no session to spare and the
        // earlier key ends too.
        QCOMPARE(login().scalar(QStringLiteral("SELECT brx_set_password('Alice', 'pw12345', 'newpw12')")).toInt(), 2);
        QVERIFY(!accepted(Alice, key));
        QVERIFY(accepted(Alice, QStringLiteral("newpw12")));
    }

    // ---- new passwords ------------------------------------------------------------

    void newPasswordHasSixCharacters_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("taken");
        QTest::newRow("5") << "abcde" << false;
        QTest::newRow("6") << "abcdef" << true;
        QTest::newRow("6 Chinese characters") << "六个汉字密码" << true;
        // Five characters, but 15 bytes in UTF-8: a rule that counted bytes would take this one.
        // The length is counted in characters.
        QTest::newRow("5 Chinese characters") << "五个汉字码" << false;
    }
    void newPasswordHasSixCharacters()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, password);
        QFETCH(bool, taken);
        db::Connection c = login();
        const QString change = QStringLiteral("SELECT brx_set_password('Alice', 'pw12345', ?::text)");
        if (taken)
            QCOMPARE(c.scalar(change, {password}).toInt(), 2);
        else
            QVERIFY(fails(c, change, {password}));
        // A refused change must leave the old password in force, so the short one proves nothing;
        // an accepted one must work at once.
        QCOMPARE(accepted(Alice, password), taken);
        // Making an account has to follow the same rule as changing a password, or a short one
        // could come in that way.
        if (taken)
            createAccount(*m_server, QStringLiteral("Carol"), password, 1);
        else
            QVERIFY_THROWS_EXCEPTION(db::Error, createAccount(*m_server, QStringLiteral("Carol"), password, 1));
    }

    // Passwords made before the rule keep proving their accounts.
    void olderShortPasswordStillWorks()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        // The hash is written straight into the table, because brx_set_password would refuse five
        // characters. It is a bcrypt hash of the password itself, the older form.
        admin().execute(QStringLiteral("UPDATE 用户表 SET 密码 = crypt('abcde', gen_salt('bf', 10)) WHERE 用户号 = 'Alice'"));
        QVERIFY(!signIn(Alice, QStringLiteral("abcde")).isEmpty());
    }

    // bcrypt reads 72 bytes: 24 Chinese characters. New hashes are of the
    // password's digest, so every character counts; an older hash still proves
    // its password and is replaced at the next login.
    void longPasswordsCountWhole()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        // 30 characters of three bytes each make 90 bytes, so the last character, the only
        // difference between the two passwords, lies beyond the 72 bytes that bcrypt reads. Hashed
        // directly, both would count as the same password.
        const QString longPassword = QString(30, QChar(0x5bc6)) + QStringLiteral("甲");
        const QString otherEnd = QString(30, QChar(0x5bc6)) + QStringLiteral("乙");
        QCOMPARE(login().scalar(QStringLiteral("SELECT brx_set_password('Alice', 'pw12345', ?::text)"), {longPassword}).toInt(), 2);
        QVERIFY(accepted(Alice, longPassword));
        QVERIFY(!accepted(Alice, otherEnd));

        // Puts back a hash of the older form for the same password. While it stands, the two
        // passwords cannot be told apart, so the login that replaces it must come before the last
        // check.
        admin().execute(QStringLiteral("UPDATE 用户表 SET 密码 = crypt(?::text, gen_salt('bf', 10)) WHERE 用户号 = 'Alice'"),
                        {longPassword});
        const QString stored = QStringLiteral("SELECT 密码 FROM 用户表 WHERE 用户号 = 'Alice'");
        QVERIFY(!admin().scalar(stored).toString().startsWith(QStringLiteral("sha256:")));
        QVERIFY(!signIn(Alice, longPassword).isEmpty());
        // The prefix marks a hash made from the digest; what follows is the bcrypt form with cost
        // 10. The login could make it because it had the plain password at hand.
        QVERIFY(admin().scalar(stored).toString().startsWith(QStringLiteral("sha256:$2a$10$")));
        QVERIFY(accepted(Alice, longPassword));
        QVERIFY(!accepted(Alice, otherEnd));
    }

    // ---- the administrators ---------------------------------------------------------

    void onlyTheFirstAdministratorResetsHimself_data()
    {
        QTest::addColumn<QString>("operatorNo");
        QTest::addColumn<QString>("target");
        // 1 means refused and 2 means changed, as brx_set_password answers.
        QTest::addColumn<int>("result");
        QTest::newRow("second resets first") << "brxadm2" << "brxadmin" << 1;
        QTest::newRow("first resets himself") << "brxadmin" << "brxadmin" << 2;
        QTest::newRow("second resets a user") << "brxadm2" << "Alice" << 2;
        QTest::newRow("first resets second") << "brxadmin" << "brxadm2" << 2;
    }
    void onlyTheFirstAdministratorResetsHimself()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, operatorNo);
        QFETCH(QString, target);
        QFETCH(int, result);
        createAccount(*m_server, QStringLiteral("brxadmin"), QStringLiteral("admin99"), 9);
        createAccount(*m_server, QStringLiteral("brxadm2"), QStringLiteral("second2"), 8);
        const QString operatorPassword = operatorNo == u"brxadmin" ? QStringLiteral("admin99") : QStringLiteral("second2");
        // Signed in as the client is, with a session key.
        const QString key = signIn(operatorNo, operatorPassword);
        // The old password is plainly wrong: an administrator's reset rests on the operator's
        // number and key alone. The new one has seven characters, so the rule on length cannot be
        // the cause of a refusal.
        QCOMPARE(login().scalar(QStringLiteral("SELECT brx_set_password(?::text, 'anything', 'taken-9', ?::text, ?::text)"),
                                {target, operatorNo, key}).toInt(),
                 result);
        QCOMPARE(accepted(target, QStringLiteral("taken-9")), result == 2);
        // The key it was done with goes on.
        QVERIFY(accepted(operatorNo, key));
    }

    // The console's write of accounts' values: the first administrator alone,
    // level 9 for levels, proven by a bound password or key.
    void accountValues_data()
    {
        QTest::addColumn<QString>("operatorNo");
        QTest::addColumn<int>("operatorLevel");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("written");   // -1: refused
        QTest::newRow("level by the first at 9") << "brxadmin" << 9 << "信誉度" << "7" << 2;
        // At level 8 the first administrator may not write levels, yet the coins two rows below
        // are allowed to him.
        QTest::newRow("level by the first at 8") << "brxadmin" << 8 << "信誉度" << "7" << -1;
        QTest::newRow("level above 9") << "brxadmin" << 9 << "信誉度" << "12" << -1;
        QTest::newRow("coins by the first at 8") << "brxadmin" << 8 << "虚拟金" << "99.5" << 2;
        // Blanks round the column name are accepted, and the test trims them in its own query as
        // well.
        QTest::newRow("points, column in capitals") << "brxadmin" << 9 << " 积分数 " << "12" << 2;
        QTest::newRow("coins: not a number") << "brxadmin" << 9 << "虚拟金" << "NaN" << -1;
        QTest::newRow("coins by the second") << "brxadm2" << 9 << "虚拟金" << "99" << -1;
        QTest::newRow("coins by another user at 9") << "Boss9" << 9 << "虚拟金" << "99" << -1;
        QTest::newRow("password") << "brxadmin" << 9 << "密码" << "x" << -1;
        QTest::newRow("user number") << "brxadmin" << 9 << "用户号" << "x" << -1;
        QTest::newRow("no such column") << "brxadmin" << 9 << "没有" << "1" << -1;
        // Put into a statement as it stands, this text would set two columns at once. It has to be
        // refused as a name that is no column.
        QTest::newRow("a quoted name") << "brxadmin" << 9 << "\"信誉度\" = 9, 虚拟金" << "1" << -1;
    }
    void accountValues()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, operatorNo);
        QFETCH(int, operatorLevel);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(int, written);
        createAccount(*m_server, operatorNo, QStringLiteral("admin99"), operatorLevel);
        // Whole rows as one text, in a fixed order, so that a change in any column of either
        // account shows when the text is compared after a refusal.
        const QString before = admin().scalar(QStringLiteral("SELECT string_agg(u::text, '|' ORDER BY 用户号) FROM 用户表 u"
                                                             " WHERE 用户号 IN ('Alice', 'Bob')")).toString();
        db::Connection c = login();
        const QString write = QStringLiteral("SELECT brx_set_account_values(?::text, ?::text, ARRAY['Alice', 'Bob'], ?::text, ?::text)");
        const db::Params params{operatorNo, QStringLiteral("admin99"), column, value};
        if (written < 0) {
            QVERIFY(fails(c, write, params));
            QCOMPARE(admin().scalar(QStringLiteral("SELECT string_agg(u::text, '|' ORDER BY 用户号) FROM 用户表 u"
                                                   " WHERE 用户号 IN ('Alice', 'Bob')")).toString(), before);
        } else {
            QCOMPARE(c.scalar(write, params).toInt(), written);
            // A column name cannot be bound as a parameter, so it is put into the text; it comes
            // from the rows above. Both accounts must show the value just as it was given, for
            // example 99.5.
            QCOMPARE(admin().scalar(QStringLiteral("SELECT count(*) FROM 用户表 WHERE %1::text = ?").arg(column.trimmed()),
                                    {value}).toInt(), 2);
        }
    }

    // ---- values out of range ----------------------------------------------------------

    void valuesOutOfRangeStayOut_data()
    {
        QTest::addColumn<QString>("sql");
        // The lowest value a smallint can hold: the column's type lets it pass, so a rule of the
        // table has to stop it.
        QTest::newRow("paper mark below 0") << QStringLiteral("INSERT INTO 试卷库 (编号, 信誉度) VALUES ('p', -32768)");
        QTest::newRow("paper mark above 255") << QStringLiteral("INSERT INTO 试卷库 (编号, 信誉度) VALUES ('p', 256)");
        QTest::newRow("paper price below 0") << QStringLiteral("INSERT INTO 试卷库 (编号, 虚拟金) VALUES ('p', -1)");
        QTest::newRow("paper uploads below 0") << QStringLiteral("INSERT INTO 试卷库 (编号, 上传数) VALUES ('p', -1)");
        QTest::newRow("question mark below 0") << QStringLiteral("INSERT INTO 总题库 (发表号, 信誉度) VALUES ('q', -96)");
        QTest::newRow("question uploads below 0") << QStringLiteral("INSERT INTO 总题库 (发表号, 上传数) VALUES ('q', -1)");
        // PostgreSQL orders NaN above every other number, so a rule that only asked for a value of
        // at least 0 would let it in.
        QTest::newRow("question score NaN") << QStringLiteral("INSERT INTO 总题库 (发表号, 得分数) VALUES ('q', 'NaN')");
        QTest::newRow("question score infinite") << QStringLiteral("INSERT INTO 总题库 (发表号, 得分数) VALUES ('q', '-Infinity')");
        QTest::newRow("question seconds overflow") << QStringLiteral("INSERT INTO 总题库 (发表号, 答题秒数) VALUES ('q', 2147483647)");
        QTest::newRow("question seconds below 0") << QStringLiteral("INSERT INTO 总题库 (发表号, 答题秒数) VALUES ('q', -1)");
        QTest::newRow("set score NaN") << QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 得分数) VALUES ('c', 'e', 'q', 'NaN')");
        QTest::newRow("set seconds overflow")
            << QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 答题秒数) VALUES ('c', 'e', 'q', 2000000000)");
        QTest::newRow("balance NaN") << QStringLiteral("UPDATE 用户表 SET 虚拟金 = 'NaN' WHERE 用户号 = 'Alice'");
        QTest::newRow("points infinite") << QStringLiteral("UPDATE 用户表 SET 积分数 = 'Infinity' WHERE 用户号 = 'Alice'");
    }
    void valuesOutOfRangeStayOut()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, sql);
        // The administrator's connection, so that the refusal comes from the tables' own rules and
        // not from missing rights or a check inside a function.
        db::Connection c = admin();
        QVERIFY(fails(c, sql));
    }

    // The same through the functions the login role has: the upload of a paper
    // with a mark of -32768 and of a question with a NaN score are refused whole.
    void uploadsOutOfRangeAreRefused_data()
    {
        QTest::addColumn<int>("paperMark");
        // The values below are written as qlonglong(...), because Qt Test wants the type of the
        // value to match that of its column exactly.
        QTest::addColumn<qlonglong>("uploads");
        QTest::addColumn<QString>("score");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("stored");
        QTest::newRow("in range") << 3 << qlonglong(1) << "1.5" << 30 << true;
        QTest::newRow("paper mark -32768") << -32768 << qlonglong(1) << "1" << 30 << false;
        QTest::newRow("uploads -5") << 3 << qlonglong(-5) << "1" << 30 << false;
        QTest::newRow("score NaN") << 3 << qlonglong(1) << "NaN" << 30 << false;
        QTest::newRow("score infinite") << 3 << qlonglong(1) << "Infinity" << 30 << false;
        QTest::newRow("seconds 2^31-1") << 3 << qlonglong(1) << "1" << 2147483647 << false;
    }
    void uploadsOutOfRangeAreRefused()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(int, paperMark);
        QFETCH(qlonglong, uploads);
        QFETCH(QString, score);
        QFETCH(int, seconds);
        QFETCH(bool, stored);
        db::Connection c = login();
        const QString paper = QStringLiteral(
            "SELECT shangchuan_shijuan('Alice', 'pw12345', 'p1', '名称', 'Alice', '', '', '', '', '2', '', '', '',"
            " 25, 0, 0, 25, 0, 0, 0, 0, 0, false, ?::smallint, 0::smallint, ?::bigint, 0)");
        // The fields go by position into brx_uploaded_question, so their order must follow that
        // type. The two placeholders are the seconds and then the score, unlike the order in the
        // data rows.
        const QString question = QStringLiteral(
            "SELECT 结果 FROM brx_upload_questions('Alice', 'pw12345', ARRAY[ROW('q1', 'Alice', '100', 3, NULL, NULL,"
            " '', '', '', '2', '', 'p1', 1, '', '问', '问', '', NULL, 'A', 'B', '', '', '', 'A', '', NULL, '',"
            " ?::integer, 0, ?::real)::brx_uploaded_question])");
        // The statement really runs here: when it does not fail, the paper is stored, and the
        // question that names p1 can follow.
        const bool paperStored = !fails(c, paper, {paperMark, uploads});
        bool questionStored = false;
        if (paperStored) {
            // An error counts as a refusal, as does a negative answer; both leave questionStored
            // false.
            try {
                questionStored = c.scalar(question, {seconds, score}).toInt() >= 0;
            } catch (const db::Error&) {
            }
        }
        QCOMPARE(paperStored && questionStored, stored);
        // The table is counted too, so a refused upload that had still left a question behind
        // would be noticed.
        QCOMPARE(admin().scalar(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), stored ? 1 : 0);
    }
};

// Makes a main() without a graphical interface, so the tests run without a display. The .moc file
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCentralGuards)
#include "tst_centralguards.moc"
