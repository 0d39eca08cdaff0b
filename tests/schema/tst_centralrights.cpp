// What the shared login role may do on the central bank, tried as an attacker
// who recovered its password from an installation: no level, no account
// number, no configuration and no list can be changed through it; rights are
// proven to the server functions with a user's own password.
#include "CentralChecks.h"
#include "CentralServer.h"
#include "platform/db/Db.h"

#include <QtTest>

namespace {

// The personal columns of an account, read only through brx_profile.
const QStringList PersonalColumns{QStringLiteral("姓名"), QStringLiteral("身份证"), QStringLiteral("邮件"),
                                  QStringLiteral("qq号"), QStringLiteral("电话"),   QStringLiteral("手机"),
                                  QStringLiteral("邮编"), QStringLiteral("地址"),   QStringLiteral("开户行"),
                                  QStringLiteral("账号")};

// listsAreReadOnly_data makes three rows for each name here, so the five tables give fifteen. A
// table added to the list must have the columns 编号 and 名称 and hold at least one row, because the
// test refuses an empty snapshot.
const QStringList Lists{QStringLiteral("列位置"), QStringLiteral("列阶段"), QStringLiteral("列类别"),
                        QStringLiteral("列性质"), QStringLiteral("列难度")};

} // namespace

// Each test acts on the bank through login(), the shared role, and prepares or inspects it mostly
// through admin(), so that what it finds does not depend on the rights under test. Some tests ask
// the catalog which rights exist, others run the forbidden statement itself and compare the data
// before and after.
class TestCentralRights : public QObject {
    Q_OBJECT

private:
    // Owned by the fixture: init makes it and cleanup deletes it, around each test and each data
    // row. Qt Test calls the _data functions before init, so they must not touch this pointer.
    CentralServer* m_server = nullptr;
    db::Connection login() { return db::Connection::open(m_server->conninfo()); }
    // Needed wherever the role is refused, as with the password hash or the personal columns, and
    // to set up a state that the role could not make itself.
    db::Connection admin() { return db::Connection::open(m_server->adminConninfo()); }

    // The leading :: is required. This member hides the free function of the same name, so an
    // unqualified call with four arguments would find only the three-argument member and not
    // compile.
    void createAccount(const QString& user, const QString& password, int level)
    {
        ::createAccount(*m_server, user, password, level);
    }
    // Asks through the shared role, not through admin(), so a true result also shows that the role
    // may execute brx_check_password.
    bool passwordIs(const QString& user, const QString& password)
    {
        return login().scalar(QStringLiteral("SELECT brx_check_password(?::text, ?::text)"), {user, password}).toBool();
    }
    // Goes through admin() because brx_login_hash is refused to the role, as
    // helpersAreNotForTheRole checks. It also works for a user number without an account:
    // everyCheckCostsTheSame expects cost 10 for "nobody".
    int hashCost(const QString& user)
    {
        return admin().scalar(QStringLiteral("SELECT brx_hash_cost(brx_login_hash(?::text))"), {user}).toInt();
    }
    // Joins the four columns that brx_push_version_row replaces into one text, so that a single
    // comparison covers them. After a push of pw2, main2 and backup2 the text begins
    // "pw2|main2|backup2|".
    QString serverRow()
    {
        // In PostgreSQL a NULL operand makes the whole || expression NULL. All four columns must
        // therefore hold values, or the text would no longer tell one state of the row from
        // another.
        return admin()
            .scalar(QStringLiteral("SELECT 新版说明 || '|' || sql数据库 || '|' || sql串地址 || '|' || 备注 FROM 版本表"))
            .toString();
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so accounts and changes made by one row
    // are not carried to the next through this object.
    void init()
    {
        m_server = new CentralServer;
    }
    void cleanup()
    {
        // The pool is emptied while the server object still exists, so that no pooled connection
        // is kept for a server that is gone. Keep this before the delete.
        db::clearPool();
        delete m_server;
        m_server = nullptr;
    }

    // The role writes no column of 用户表 and reads every column but the
    // password and the personal ones.
    void userTableRights()
    {
        // This check stands first in each test body, before any account is made or connection
        // opened, because all that follows needs the central server.
        BRX_REQUIRE_CENTRAL(*m_server);
        // Takes the columns from the catalog instead of from a list, so a column added to 用户表
        // later is tested without a change here. attnum > 0 leaves out PostgreSQL's system
        // columns, and attisdropped leaves out the remains of dropped ones.
        db::Recordset rs = admin().query(QStringLiteral(
            "SELECT attname, has_column_privilege('brx', '用户表', attname, 'UPDATE') AS w,"
            " has_column_privilege('brx', '用户表', attname, 'SELECT') AS r"
            " FROM pg_attribute WHERE attrelid = '用户表'::regclass AND attnum > 0 AND NOT attisdropped"));
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            const QString column = rs.text(QStringLiteral("attname"));
            // The column name is the failure message, since the line alone would not tell which
            // pass of the loop failed.
            QVERIFY2(!rs.toFlag(QStringLiteral("w")), qPrintable(column));
            // Compares in both directions: 用户号 must be readable, 手机 and 密码 must not be. A new
            // personal column therefore fails here until it is added to PersonalColumns. The
            // comparison is case-sensitive, and PostgreSQL folds unquoted names to lower case,
            // which is why that list has "qq号" in small letters.
            QCOMPARE(rs.toFlag(QStringLiteral("r")), column != QStringLiteral("密码") && !PersonalColumns.contains(column));
        }
    }

    // Over the whole bank, whatever file made the object: no write, no
    // sequence, no pgcrypto for the role; every object the owner role's; every
    // function that may read the clock in the database's zone.
    void bankWideRights_data()
    {
        // Each row holds a query that returns one column with the names of the objects breaking a
        // rule. No result rows means that the rule is kept.
        QTest::addColumn<QString>("offenders");
        // has_table_privilege with a comma-separated list is true if the role holds at least one
        // of the rights. It does not report rights granted on single columns, so the EXISTS branch
        // asks for INSERT and UPDATE column by column. The kinds r, v and p are tables, views and
        // partitioned tables.
        QTest::newRow("writable tables") << QStringLiteral(
            "SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v', 'p')"
            " AND (has_table_privilege('brx', c.oid, 'INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER')"
            "      OR EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0"
            "                 AND has_column_privilege('brx', c.oid, a.attnum, 'INSERT, UPDATE')))");
        // The CASE makes sure that has_sequence_privilege is called for sequences only. PostgreSQL
        // may evaluate conditions joined by AND in either order, and the function raises an error
        // for a relation that is not a sequence. For other kinds the CASE gives NULL, which WHERE
        // treats as not matching.
        QTest::newRow("sequences") << QStringLiteral(
            "SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace"
            " AND CASE WHEN c.relkind = 'S' THEN has_sequence_privilege('brx', c.oid, 'USAGE, SELECT, UPDATE') END");
        // Finds the functions by their membership in the extension, a pg_depend entry of type 'e',
        // and not by name. Functions that a later pgcrypto adds are thus covered too.
        QTest::newRow("pgcrypto") << QStringLiteral(
            "SELECT p.proname FROM pg_proc p JOIN pg_depend d ON d.objid = p.oid AND d.deptype = 'e'"
            " JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'pgcrypto'"
            " WHERE has_function_privilege('brx', p.oid, 'EXECUTE')");
        // Relations must belong to brx_owner. Functions may also belong to the role that owns the
        // pgcrypto extension, because the extension's own functions lie in the same schema.
        QTest::newRow("owners") << QStringLiteral(
            "SELECT c.relname FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace"
            " AND c.relkind IN ('r', 'v', 'p', 'S') AND pg_get_userbyid(c.relowner) <> 'brx_owner'"
            " UNION ALL SELECT p.proname FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace"
            " AND pg_get_userbyid(p.proowner) NOT IN ('brx_owner', (SELECT pg_get_userbyid(extowner) FROM pg_extension"
            "                                                      WHERE extname = 'pgcrypto'))");
        // prosecdef marks the functions that run with their owner's rights. One without any SET
        // clause has a NULL proconfig; unnest then yields no rows, NOT EXISTS is true and the
        // function is reported. ILIKE is used because the setting's name may be stored as
        // "TimeZone". Only the presence of the setting is checked, not which zone it names.
        QTest::newRow("definers in another zone") << QStringLiteral(
            "SELECT p.proname FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND p.prosecdef"
            " AND NOT EXISTS (SELECT 1 FROM unnest(p.proconfig) s WHERE s ILIKE 'timezone=%')");
    }
    void bankWideRights()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, offenders);
        // The alias o(o) names both the subquery and its column, so the rows of the data function
        // may select a column of any name. string_agg over no rows gives NULL, which reads as an
        // empty text and passes. Two offenders a and b give "a, b", so the failure message names
        // them.
        QCOMPARE(admin().scalar(QStringLiteral("SELECT string_agg(o::text, ', ') FROM (") + offenders
                                + QStringLiteral(") o(o)")).toString(),
                 QString());
    }

    // What the role could do to harm others: lock accounts' rows, read their
    // personal data, burn the CPU with a costly hash, use up the sequences
    // that numbering examinees and exam questions needs.
    void refusedToTheRole_data()
    {
        QTest::addColumn<QString>("sql");
        // PostgreSQL asks for the UPDATE right on at least one column for each of these four lock
        // strengths, even the weakest, KEY SHARE. A single column grant on 用户表 would therefore
        // open all of them.
        for (const char* lock : {"UPDATE", "NO KEY UPDATE", "SHARE", "KEY SHARE"})
            QTest::addRow("FOR %s", lock) << QStringLiteral("SELECT 用户号 FROM 用户表 FOR ") + QLatin1String(lock);
        QTest::newRow("lock the table") << QStringLiteral("LOCK TABLE 用户表 IN ROW EXCLUSIVE MODE");
        for (const QString& column : PersonalColumns)
            QTest::addRow("read %s", qPrintable(column)) << QStringLiteral("SELECT %1 FROM 用户表").arg(column);
        // The 31 in the salt is the bcrypt cost, and each step doubles the work. The refusal has
        // to come from the missing EXECUTE right, before any hashing. If the role had that right,
        // this row would run for a very long time instead of failing quickly.
        QTest::newRow("crypt") << QStringLiteral("SELECT crypt('x', '$2a$31$abcdefghijklmnopqrstuu')");
        QTest::newRow("gen_salt") << QStringLiteral("SELECT gen_salt('bf', 31)");
        QTest::newRow("gen_random_bytes") << QStringLiteral("SELECT gen_random_bytes(16)");
        // pg_get_serial_sequence looks the sequence up from table and column, so the test does not
        // depend on the sequence's name.
        QTest::newRow("nextval examinees") << QStringLiteral("SELECT nextval(pg_get_serial_sequence('考生表', '主键'))");
        QTest::newRow("nextval questions") << QStringLiteral("SELECT nextval(pg_get_serial_sequence('考题库', '主键'))");
        // 2147483647 is the largest 32-bit integer. A sequence set to it has used up that whole
        // range in a single call.
        QTest::newRow("setval") << QStringLiteral("SELECT setval(pg_get_serial_sequence('考题库', '主键'), 2147483647)");
    }
    void refusedToTheRole()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, sql);
        // Gives the row locks and column reads a row to act on, should the role be let through.
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        db::Connection c = login();
        QVERIFY(fails(c, sql));
    }

    // userTableRights reads the rights from the catalog; these rows run real statements. Apart
    // from the INSERT, each names an account that the test creates, so a statement let through by
    // mistake would find its target.
    void userTableAttacks_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("raise a level") << QStringLiteral("UPDATE 用户表 SET 信誉度 = 9 WHERE 用户号 = 'Mallory'");
        QTest::newRow("rename to an administrator")
            << QStringLiteral("UPDATE 用户表 SET 用户号 = 'brxadmin' WHERE 用户号 = 'Mallory'");
        QTest::newRow("coins") << QStringLiteral("UPDATE 用户表 SET 虚拟金 = 1e9 WHERE 用户号 = 'Mallory'");
        QTest::newRow("points") << QStringLiteral("UPDATE 用户表 SET 积分数 = 积分数 + 100 WHERE 用户号 = 'Mallory'");
        QTest::newRow("money") << QStringLiteral("UPDATE 用户表 SET 资金数 = 1e9 WHERE 用户号 = 'Mallory'");
        QTest::newRow("rights") << QStringLiteral("UPDATE 用户表 SET 权限级 = 9, 权力8 = 1 WHERE 用户号 = 'Mallory'");
        QTest::newRow("counts") << QStringLiteral("UPDATE 用户表 SET 上传数 = 99 WHERE 用户号 = 'Mallory'");
        QTest::newRow("login date") << QStringLiteral("UPDATE 用户表 SET 登录日期 = '2030-01-01' WHERE 用户号 = 'Mallory'");
        QTest::newRow("password") << QStringLiteral("UPDATE 用户表 SET 密码 = 'x' WHERE 用户号 = 'Mallory'");
        QTest::newRow("new account") << QStringLiteral("INSERT INTO 用户表 (用户号, 密码) VALUES ('Eve', 'x')");
        QTest::newRow("remove an account") << QStringLiteral("DELETE FROM 用户表 WHERE 用户号 = 'Alice'");
    }
    // Passes only if the statement fails and the table is unchanged as well. Both accounts must
    // exist before the snapshot is taken: without Mallory or Alice, a permitted UPDATE or DELETE
    // would match no row and leave the snapshots equal.
    void userTableAttacks()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, sql);
        createAccount(QStringLiteral("Mallory"), QStringLiteral("mallpw1"), 1);
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        // u::text renders the whole row, the password hash included, so a change in a column that
        // no test names still shows. The ORDER BY is needed because PostgreSQL promises no row
        // order without it, and two equal tables could otherwise give different texts.
        const QString before = admin().scalar(QStringLiteral("SELECT string_agg(u::text, '|' ORDER BY 用户号) FROM 用户表 u")).toString();
        db::Connection c = login();
        QVERIFY(fails(c, sql));
        QCOMPARE(admin().scalar(QStringLiteral("SELECT string_agg(u::text, '|' ORDER BY 用户号) FROM 用户表 u")).toString(),
                 before);
    }

    // A user reads and writes his own profile through the server, with his
    // password, and only the profile's columns.
    void profileThroughTheServer()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        // Bob is only a bystander: the check of his 姓名 at the end of the first save would show one
        // that wrote to more than the named account.
        createAccount(QStringLiteral("Bob"), QStringLiteral("bobpw12"), 1);
        admin().execute(QStringLiteral("UPDATE 用户表 SET 手机 = '13900000000', 电话 = '010-1' WHERE 用户号 = 'Alice'"));
        db::Connection c = login();
        const QString read = QStringLiteral("SELECT 用户号, 手机, 电话, 姓名, 考试分钟 FROM brx_profile(?::text, ?::text)");
        const QString save = QStringLiteral("SELECT brx_profile_save(?::text, ?::text, ?::jsonb)");
        // A wrong password must raise an error in both profile functions. brx_remote_login
        // differs: it answers a wrong password with an empty result.
        QVERIFY(fails(c, read, {QStringLiteral("Alice"), QStringLiteral("wrong12")}));
        QVERIFY(fails(c, save, {QStringLiteral("Alice"), QStringLiteral("wrong12"), QStringLiteral(R"({"姓名": "x"})")}));
        // The user number is given in small letters and still finds the account, while the row
        // returns the stored spelling "Alice".
        db::Recordset rs = c.query(read, {QStringLiteral("alice"), QStringLiteral("pw12345")});
        QCOMPARE(rs.RecordCount(), 1);
        rs.MoveFirst();
        QCOMPARE(rs.text(QStringLiteral("用户号")), QStringLiteral("Alice"));
        QCOMPARE(rs.text(QStringLiteral("手机")), QStringLiteral("13900000000"));

        // Another session changes a column meanwhile; the save names only the
        // edited ones and leaves it.
        admin().execute(QStringLiteral("UPDATE 用户表 SET 电话 = '010-2' WHERE 用户号 = 'Alice'"));
        // The keys and values are chosen to be adjusted on the way in. "QQ号" has to reach the
        // column qq号, 考试分钟 5 is below the allowed range and is stored as 15, and 总题数 -3 is stored
        // as 0. Such values are corrected, not refused, so the call itself must succeed.
        c.execute(save, {QStringLiteral("Alice"), QStringLiteral("pw12345"),
                         QStringLiteral(R"({"姓名": "张三", "QQ号": "12345", "考试分钟": 5, "总题数": -3})")});
        // A column name cannot be a bound parameter, so it is put into the SQL text, which is
        // acceptable here because the names are literals of this test. The user number is bound.
        // The cast to text lets numbers and texts be compared alike, such as 15 with "15".
        const auto value = [this](const char* user, const char* column) {
            return admin()
                .scalar(QStringLiteral("SELECT %1::text FROM 用户表 WHERE 用户号 = ?").arg(QString::fromUtf8(column)),
                        {QString::fromUtf8(user)})
                .toString();
        };
        QCOMPARE(value("Alice", "姓名"), QStringLiteral("张三"));
        QCOMPARE(value("Alice", "qq号"), QStringLiteral("12345"));
        // Alice's profile was read when 电话 was still "010-1". A save that wrote back all columns
        // as read would have restored that value and failed here.
        QCOMPARE(value("Alice", "电话"), QStringLiteral("010-2"));
        QCOMPARE(value("Alice", "手机"), QStringLiteral("13900000000"));
        QCOMPARE(value("Alice", "考试分钟"), QStringLiteral("15"));
        QCOMPARE(value("Alice", "总题数"), QStringLiteral("0"));
        QCOMPARE(value("Bob", "姓名"), QString());

        // Nothing but the profile's columns, and nothing at all then.
        for (const char* other : {R"({"信誉度": 9})", R"({"虚拟金": 1e9})", R"({"密码": "x"})", R"({"用户号": "Bob"})",
                                  R"({"姓名": "李四", "积分数": 1})", R"(["姓名"])"})
            QVERIFY2(fails(c, save, {QStringLiteral("Alice"), QStringLiteral("pw12345"), QString::fromUtf8(other)}), other);
        // One of the refused objects pairs an allowed key, 姓名 "李四", with the forbidden 积分数. The
        // name is still "张三", so an object with one bad key is dropped as a whole and not applied
        // in part.
        QCOMPARE(value("Alice", "姓名"), QStringLiteral("张三"));
        QCOMPARE(value("Alice", "信誉度"), QStringLiteral("1"));
    }

    // A level cannot be raised, so it cannot be used to reset another user's
    // password; and a level given by the server is not enough without the
    // administrator account.
    void passwordOfAnotherUser()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(QStringLiteral("Mallory"), QStringLiteral("mallpw1"), 1);
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        createAccount(QStringLiteral("Boss9"), QStringLiteral("boss999"), 9);
        createAccount(QStringLiteral("brxadm2"), QStringLiteral("second2"), 8);
        db::Connection c = login();
        // Always aims at Alice with the wrong old password "guess", so that only the operator's
        // account and password can justify the change. The result 2 means that the password was
        // changed and 1 that it was not, as the passwordIs checks after the calls confirm.
        const auto reset = [&c](const QString& oper, const QString& operPassword) {
            return c.scalar(QStringLiteral("SELECT brx_set_password(?::text, ?::text, ?::text, ?::text, ?::text)"),
                            {QStringLiteral("Alice"), QStringLiteral("guess"), QStringLiteral("hijack1"), oper,
                             operPassword})
                .toInt();
        };
        QVERIFY(fails(c, QStringLiteral("UPDATE 用户表 SET 信誉度 = 9 WHERE 用户号 = 'Mallory'")));
        // Three refusals, each for another reason: Mallory has her right password but level 1,
        // Boss9 has level 9 but no administrator account, and brxadm2 has the account but gives a
        // wrong password.
        QCOMPARE(reset(QStringLiteral("Mallory"), QStringLiteral("mallpw1")), 1);
        QCOMPARE(reset(QStringLiteral("Boss9"), QStringLiteral("boss999")), 1);
        QCOMPARE(reset(QStringLiteral("brxadm2"), QStringLiteral("wrong")), 1);
        QVERIFY(passwordIs(QStringLiteral("Alice"), QStringLiteral("pw12345")));
        // The second administrator account at level 8 may.
        QCOMPARE(reset(QStringLiteral("brxadm2"), QStringLiteral("second2")), 2);
        QVERIFY(passwordIs(QStringLiteral("Alice"), QStringLiteral("hijack1")));
    }

    // Unlike the password reset, which brxadm2 may do, a change of level is reserved to brxadmin.
    // The second administrator is refused here even at level 9 and with the right password.
    void levelsAreSetByTheFirstAdministrator()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(QStringLiteral("brxadmin"), QStringLiteral("admin99"), 9);
        createAccount(QStringLiteral("brxadm2"), QStringLiteral("second2"), 9);
        createAccount(QStringLiteral("Mallory"), QStringLiteral("mallpw1"), 1);
        db::Connection c = login();
        const QString set = QStringLiteral("SELECT brx_set_level(?::text, ?::text, ?::text, ?::smallint)");
        // Reads through admin() on each call, so it sees what is stored after the attempt and does
        // not rely on the function's own result.
        const auto level = [this] {
            return admin().scalar(QStringLiteral("SELECT 信誉度 FROM 用户表 WHERE 用户号 = 'Mallory'")).toInt();
        };
        // Each of the four calls has one thing wrong: an ordinary user raising herself, the second
        // administrator, a wrong password, and a level of 10. The level is read once after all of
        // them and must still be 1.
        QVERIFY(fails(c, set, {QStringLiteral("Mallory"), QStringLiteral("mallpw1"), QStringLiteral("Mallory"), 9}));
        QVERIFY(fails(c, set, {QStringLiteral("brxadm2"), QStringLiteral("second2"), QStringLiteral("Mallory"), 9}));
        QVERIFY(fails(c, set, {QStringLiteral("brxadmin"), QStringLiteral("wrong"), QStringLiteral("Mallory"), 9}));
        QVERIFY(fails(c, set, {QStringLiteral("brxadmin"), QStringLiteral("admin99"), QStringLiteral("Mallory"), 10}));
        QCOMPARE(level(), 1);
        // The result 2 stands for a level that was set; "mallory" in small letters finds the
        // account.
        QCOMPARE(c.scalar(set, {QStringLiteral("brxadmin"), QStringLiteral("admin99"), QStringLiteral("mallory"), 7}).toInt(), 2);
        QCOMPARE(level(), 7);
        // An unknown target gives 0 and no error, unlike a caller without the right to set levels.
        QCOMPARE(c.scalar(set, {QStringLiteral("brxadmin"), QStringLiteral("admin99"), QStringLiteral("nobody"), 7}).toInt(), 0);
    }

    void configurationRowIsReadOnly_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("update") << QStringLiteral("UPDATE 版本表 SET sql数据库 = 'host=evil.example', sql串地址 = ''");
        QTest::newRow("delete") << QStringLiteral("DELETE FROM 版本表");
        QTest::newRow("insert") << QStringLiteral("INSERT INTO 版本表 (软件ID) VALUES ('Other')");
    }
    void configurationRowIsReadOnly()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, sql);
        const QString before = serverRow();
        db::Connection c = login();
        QVERIFY(fails(c, sql));
        QCOMPARE(serverRow(), before);
        // serverRow takes a single value and could miss an added row, so the rows are counted too.
        // Counting on the role's own connection also shows that it may still read the table and
        // that the connection is usable after the refusal.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(*) FROM 版本表")).toInt(), 1);
    }

    void listsAreReadOnly_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sql");
        for (const QString& t : Lists) {
            QTest::addRow("%s insert", qPrintable(t)) << t << QStringLiteral("INSERT INTO %1 (编号) VALUES ('999')").arg(t);
            // UPDATE and DELETE have no WHERE, so if they were allowed they would touch all rows
            // of the list and the snapshots would differ.
            QTest::addRow("%s update", qPrintable(t)) << t << QStringLiteral("UPDATE %1 SET 名称 = 'x'").arg(t);
            QTest::addRow("%s delete", qPrintable(t)) << t << QStringLiteral("DELETE FROM %1").arg(t);
        }
    }
    void listsAreReadOnly()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, table);
        QFETCH(QString, sql);
        db::Connection c = login();
        // The table name is put into the text because it cannot be bound. Sorting by 编号 keeps the
        // snapshot independent of the physical row order.
        const QString all = QStringLiteral("SELECT string_agg(t::text, '|' ORDER BY 编号) FROM %1 t").arg(table);
        const QString before = c.scalar(all).toString();
        // With an empty list a permitted UPDATE or DELETE would change nothing, and the comparison
        // below would prove nothing.
        QVERIFY(!before.isEmpty());
        QVERIFY(fails(c, sql));
        QCOMPARE(c.scalar(all).toString(), before);
    }

    // firstAdminLevel applies to brxadmin only; brxadm2 and Boss9 have level 9 in each row. The
    // refused rows thus depart from the accepted first row in the password, the level of brxadmin
    // or the account used.
    void pushVersionRow_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("firstAdminLevel");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("first administrator at 9") << "brxadmin" << "admin99" << 9 << true;
        QTest::newRow("user number in other case") << "BRXADMIN" << "admin99" << 9 << true;
        QTest::newRow("wrong password") << "brxadmin" << "admin98" << 9 << false;
        QTest::newRow("first administrator at 8") << "brxadmin" << "admin99" << 8 << false;
        QTest::newRow("second administrator at 9") << "brxadm2" << "second2" << 9 << false;
        QTest::newRow("another user at 9") << "Boss9" << "boss999" << 9 << false;
        QTest::newRow("unknown user") << "nobody" << "admin99" << 9 << false;
    }
    void pushVersionRow()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, firstAdminLevel);
        QFETCH(bool, accepted);
        createAccount(QStringLiteral("brxadmin"), QStringLiteral("admin99"), firstAdminLevel);
        createAccount(QStringLiteral("brxadm2"), QStringLiteral("second2"), 9);
        createAccount(QStringLiteral("Boss9"), QStringLiteral("boss999"), 9);
        const QString before = serverRow();
        db::Connection c = login();
        const QString push = QStringLiteral("SELECT brx_push_version_row(?::text, ?::text, ?::text, ?::text, ?::text, ?::text)");
        // After the caller's user number and password come the four new values, in the order in
        // which serverRow joins the columns. The two orders must stay the same for the expected
        // text to hold.
        const db::Params values{user, password, QStringLiteral("pw2"), QStringLiteral("main2"), QStringLiteral("backup2"),
                                QStringLiteral("")};
        if (accepted) {
            QVERIFY(c.scalar(push, values).toBool());
            QCOMPARE(serverRow(), QStringLiteral("pw2|main2|backup2|"));
        } else {
            // A refused push must raise an error, not return false, and must leave the row as it
            // was.
            QVERIFY(fails(c, push, values));
            QCOMPARE(serverRow(), before);
        }
    }

    // Right, wrong and unknown each compare the typed password with one hash of
    // the current cost, so they take the same time.
    void everyCheckCostsTheSame_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("right") << "Alice" << "pw12345";
        QTest::newRow("wrong") << "Alice" << "pw1234";
        QTest::newRow("unknown") << "nobody" << "pw12345";
    }
    void everyCheckCostsTheSame()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        // For "nobody" this is the cost of the hash that stands in for the missing account. It
        // must equal that of a real account, or the time taken would tell which user numbers
        // exist.
        QCOMPARE(hashCost(user), 10);
        // The result is ignored on purpose: right and wrong passwords both pass through here, and
        // only the hash cost after the check matters. No time is measured.
        passwordIs(user, password);
        QCOMPARE(hashCost(user), 10);
    }

    void changedPasswordHasTheCurrentCost()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        // The form with three arguments is a user's own change, proven with the old password. As
        // in the form with an operator, 2 means changed.
        QCOMPARE(login().scalar(QStringLiteral("SELECT brx_set_password('Alice', 'pw12345', 'newpw12')")).toInt(), 2);
        QCOMPARE(hashCost(QStringLiteral("Alice")), 10);
    }

    // A hash made at a lower cost is replaced at the next successful login,
    // never by a failed one.
    void oldHashIsReplacedAtTheNextLogin()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        // Puts a cost 6 hash of the same password in place. Each cost step doubles the rounds, so
        // it takes 16 times less work than one at cost 10.
        admin().execute(QStringLiteral("UPDATE 用户表 SET 密码 = crypt('pw12345', gen_salt('bf', 6)) WHERE 用户号 = 'Alice'"));
        // Confirms the starting point. Without it the final check for 10 would also pass if the
        // weaker hash had never been stored.
        QCOMPARE(hashCost(QStringLiteral("Alice")), 6);
        db::Connection c = login();
        QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_remote_login('Alice', 'wrong12')")).RecordCount(), 0);
        QCOMPARE(hashCost(QStringLiteral("Alice")), 6);
        QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_remote_login('alice', 'pw12345')")).RecordCount(), 1);
        QCOMPARE(hashCost(QStringLiteral("Alice")), 10);
        // The replaced hash must still belong to the same password; the cost alone would not show
        // that.
        QVERIFY(passwordIs(QStringLiteral("Alice"), QStringLiteral("pw12345")));
    }

    void helpersAreNotForTheRole_data()
    {
        QTest::addColumn<QString>("sql");
        // Uses Alice's right password, so the refusal cannot be put down to a failed login and has
        // to come from the missing right.
        QTest::newRow("proven account") << QStringLiteral("SELECT * FROM brx_proven_account('Alice', 'pw12345')");
        QTest::newRow("login hash") << QStringLiteral("SELECT brx_login_hash('Alice')");
        QTest::newRow("hash") << QStringLiteral("SELECT brx_hash_password('x')");
        QTest::newRow("administrators") << QStringLiteral("SELECT * FROM 管理员表");
        QTest::newRow("change the administrators") << QStringLiteral("UPDATE 管理员表 SET 用户号 = 'Mallory'");
    }
    void helpersAreNotForTheRole()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, sql);
        createAccount(QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        db::Connection c = login();
        QVERIFY(fails(c, sql));
    }
};

// Provides a main with a QCoreApplication only, so no display is needed. The .moc include after it
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCentralRights)
#include "tst_centralrights.moc"
