// The central bank on the throwaway PostgreSQL server: schema, server
// functions and the login role's rights.
#include "CentralChecks.h"
#include "CentralServer.h"
#include "platform/db/Db.h"
#include "TempProgramFolder.h"

#include <QtTest>


// Most checks here come in two halves: the owner's connection prepares rows that the login role
// may not write, and the login role's connection then shows what a client can read, call or
// change. The server is replaced for each test function and data row, so no test may count on rows
// left by another.
class TestCentralBank : public QObject {
    Q_OBJECT

private:
    // Owned by this class: created in init and deleted in cleanup. The connection helpers
    // dereference it and may be called only between the two.
    CentralServer* m_server = nullptr;
    db::Connection login() { return db::Connection::open(m_server->conninfo()); }
    // The database owner, for rows the login role may not write itself.
    db::Connection owner() { return db::Connection::open(m_server->adminConninfo()); }

private Q_SLOTS:
    void init()
    {
        // A new server per run keeps fixed keys usable. Several tests create the account Alice,
        // whose number must be unique, and others delete the configuration row.
        m_server = new CentralServer;
    }
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void databaseIsUtf8WithCollationC()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        db::Connection c = login();
        db::Recordset rs = c.query(QStringLiteral(
            "SELECT pg_encoding_to_char(encoding) AS enc, datcollate, datctype FROM pg_database WHERE datname = current_database()"));
        rs.MoveFirst();
        // Collation C compares text by its bytes, whatever the locale of the host. SQLite's
        // default comparison does the same, so both banks order text alike.
        QCOMPARE(rs.text(QStringLiteral("enc")), QStringLiteral("UTF8"));
        QCOMPARE(rs.text(QStringLiteral("datcollate")), QStringLiteral("C"));
        QCOMPARE(rs.text(QStringLiteral("datctype")), QStringLiteral("C"));
    }

    void roleReadsAndWritesData()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        db::Connection c = login();
        // Papers and questions are written through the paper functions only.
        db::Connection admin = db::Connection::open(m_server->adminConninfo());
        // Just two columns are given. The remaining 28 of the 30 counted below must be filled by
        // their defaults, which is what the loop over the values tests.
        QCOMPARE(admin.execute(QStringLiteral("INSERT INTO 试卷库 (编号, 名称) VALUES (?, ?)"),
                               {QStringLiteral("abc201001011200"), QStringLiteral("试卷")}), 1);
        // Every paper column is read without a NULL fallback: all have values.
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM 试卷库"));
        QCOMPARE(rs.fieldCount(), 30);
        rs.MoveFirst();
        for (int i = 0; i < rs.fieldCount(); ++i)
            QVERIFY2(rs.value(i).isValid(), qPrintable(rs.columns().at(i).name));
        QCOMPARE(admin.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号) VALUES ('q1', 'abc201001011200')")), 1);
        // Counted over the login role's connection, so this shows that the owner's row is
        // committed and that the role may read it.
        QCOMPARE(c.scalar(QStringLiteral("SELECT count(发表号) FROM 总题库 WHERE 试卷号 = ?"),
                          {QStringLiteral("abc201001011200")}).toInt(), 1);
        // An empty table is still readable: the query succeeds with 0 rows instead of failing for
        // want of rights.
        QCOMPARE(c.query(QStringLiteral("SELECT * FROM 考类表")).RecordCount(), 0);
    }

    void roleCannotChangeTheStructure_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("create table") << QStringLiteral("CREATE TABLE t (x integer)");
        // PostgreSQL lets any role create temporary tables in a new database by default, so this
        // row passes only if that right has been withdrawn.
        QTest::newRow("create temporary table") << QStringLiteral("CREATE TEMPORARY TABLE t (x integer)");
        QTest::newRow("create schema") << QStringLiteral("CREATE SCHEMA s");
        QTest::newRow("alter table") << QStringLiteral("ALTER TABLE 试卷库 ADD COLUMN x integer");
        QTest::newRow("drop table") << QStringLiteral("DROP TABLE 考类表");
        // TRUNCATE is a right of its own in PostgreSQL, separate from DELETE, and so needs its own
        // row.
        QTest::newRow("truncate") << QStringLiteral("TRUNCATE 总题库");
        // Replacing a function takes ownership of it, so being allowed to call brx_val is not
        // enough.
        QTest::newRow("replace a function") << QStringLiteral(
            "CREATE OR REPLACE FUNCTION brx_val(t text) RETURNS double precision LANGUAGE sql AS $$ SELECT 1::double precision $$");
    }
    void roleCannotChangeTheStructure()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, sql);
        db::Connection c = login();
        // The check runs as the login role; the same statement from the owner would prove nothing
        // about the role's rights.
        QVERIFY(fails(c, sql));
    }

    void serverCheckGivesThreeValues()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        db::Connection c = login();
        // The reference time comes from the server too, so a difference between its clock or time
        // zone and the client's cannot disturb the comparison below.
        const QDateTime before = c.scalar(QStringLiteral("SELECT localtimestamp(0)")).toDateTime();
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM ReadVb6SqlVersion()"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.fieldCount(), 3);
        rs.MoveFirst();
        // 7.6 has no exact binary form, and its float and double approximations differ. Narrowing
        // to float before comparing gives the same value whichever width the column has.
        QCOMPARE(static_cast<float>(rs.toDouble(QStringLiteral("verVb6"))), 7.6f);
        QCOMPARE(static_cast<float>(rs.toDouble(QStringLiteral("verSql"))), 1.0f);
        const QDateTime now = rs.toDateTime(QStringLiteral("SqlNow"));
        QVERIFY(now.isValid());
        QVERIFY(qAbs(before.secsTo(now)) <= 5);
        // The server must deliver whole seconds, without a fraction.
        QCOMPARE(now.time().msec(), 0);

        // Without the configuration row the check reads one row of NULLs,
        // which the client takes as a failed check.
        db::Connection::open(m_server->adminConninfo()).execute(QStringLiteral("DELETE FROM 版本表"));
        // PostgreSQL folds unquoted names to lower case, so this is the same function as above.
        // The earlier reads by verVb6 and SqlNow work because the recordset matches field names in
        // any case.
        rs = c.query(QStringLiteral("SELECT vervb6, versql, sqlnow FROM readvb6sqlversion()"));
        // A missing configuration row must not give an empty result: the client can count on one
        // row and has to look at its values.
        QCOMPARE(rs.RecordCount(), 1);
        rs.MoveFirst();
        QVERIFY(rs.isNull(QStringLiteral("vervb6")));
        QVERIFY(rs.isNull(QStringLiteral("versql")));
    }

    void configurationRowIsSeeded()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        db::Connection c = login();
        db::Recordset rs = c.query(QStringLiteral(
            "SELECT 软件名称, 英文名称, 版权人, 下载次数, 新版号, 新版日期, 新版说明, SQL数据库, SQL串地址, "
            "链接域名, 链接页面, 升级地址, 备注 FROM 版本表 WHERE 软件ID = 'BrxTiKu100'"));
        // Exactly one row may carry this program's ID. The columns are named one by one because
        // the loop below is meant for just those that are distributed.
        QCOMPARE(rs.RecordCount(), 1);
        rs.MoveFirst();
        // The pull of the thirteen distributed columns fails on any NULL.
        for (int i = 0; i < rs.fieldCount(); ++i)
            QVERIFY2(rs.value(i).isValid(), qPrintable(rs.columns().at(i).name));
    }

    void checkPassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("right");
        // The rows fix two different rules: the user number matches in any case, while the
        // password must match exactly, including case and blanks at its end.
        QTest::newRow("right") << QStringLiteral("Alice") << QStringLiteral("pw12345") << true;
        QTest::newRow("user number in other case") << QStringLiteral("aLICE") << QStringLiteral("pw12345") << true;
        QTest::newRow("wrong") << QStringLiteral("Alice") << QStringLiteral("pw1234") << false;
        QTest::newRow("password in other case") << QStringLiteral("Alice") << QStringLiteral("PW12345") << false;
        QTest::newRow("trailing blank") << QStringLiteral("Alice") << QStringLiteral("pw12345 ") << false;
        QTest::newRow("empty") << QStringLiteral("Alice") << QString(QLatin1String("")) << false;
        QTest::newRow("unknown user") << QStringLiteral("nobody") << QStringLiteral("pw12345") << false;
        // This password is valid, but for Alice. The row would pass wrongly if the password were
        // looked up without its account.
        QTest::newRow("another user's password") << QStringLiteral("Bob") << QStringLiteral("pw12345") << false;
    }
    void checkPassword()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, right);
        // Both accounts exist for each data row, so a false answer for Bob is about his password
        // and not about a missing account.
        createAccount(*m_server, QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        createAccount(*m_server, QStringLiteral("Bob"), QStringLiteral("other99"), 1);
        db::Connection c = login();
        QCOMPARE(c.scalar(QStringLiteral("SELECT brx_check_password(?::text, ?::text)"), {user, password}).toBool(), right);
    }

    void setPassword()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(*m_server, QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        createAccount(*m_server, QStringLiteral("brxadmin"), QStringLiteral("admin99"), 9);
        createAccount(*m_server, QStringLiteral("Low7"), QStringLiteral("low7777"), 7);
        db::Connection c = login();
        // Takes user, old password and new password, and optionally an administrator's number and
        // password. Three values build a call with three arguments, five add the last two. The
        // answer is 0 for an unknown user, 1 when the proof is refused and 2 when the password was
        // changed.
        const auto set = [&c](const db::Params& p) {
            QString sql = QStringLiteral("SELECT brx_set_password(?::text, ?::text, ?::text");
            if (p.size() == 5)
                sql += QStringLiteral(", ?::text, ?::text");
            return c.scalar(sql + QLatin1Char(')'), p).toInt();
        };
        const auto check = [&c](const QString& user, const QString& pw) {
            return c.scalar(QStringLiteral("SELECT brx_check_password(?::text, ?::text)"), {user, pw}).toBool();
        };

        // The steps build on each other: Alice's password goes from pw12345 to newpw1 and then to
        // bynewad. A check after a refusal expects the value of the last successful step, so the
        // order cannot be changed.
        QCOMPARE(set({QStringLiteral("nobody"), QStringLiteral("x"), QStringLiteral("newpw1")}), 0);
        QCOMPARE(set({QStringLiteral("Alice"), QStringLiteral("wrong"), QStringLiteral("newpw1")}), 1);
        QVERIFY(check(QStringLiteral("Alice"), QStringLiteral("pw12345")));
        // The number is given in lower case and still finds Alice, as in the password check.
        QCOMPARE(set({QStringLiteral("alice"), QStringLiteral("pw12345"), QStringLiteral("newpw1")}), 2);
        QVERIFY(check(QStringLiteral("Alice"), QStringLiteral("newpw1")));
        // The old password must stop working, not merely be joined by the new one.
        QVERIFY(!check(QStringLiteral("Alice"), QStringLiteral("pw12345")));

        // An administrator proves its own rights instead of the old password.
        QCOMPARE(set({QStringLiteral("Alice"), QStringLiteral("anything"), QStringLiteral("bynewad"),
                      QStringLiteral("brxadmin"), QStringLiteral("admin99")}), 2);
        QVERIFY(check(QStringLiteral("Alice"), QStringLiteral("bynewad")));
        // …but not with a wrong password of its own, nor below level 8.
        QCOMPARE(set({QStringLiteral("Alice"), QStringLiteral("anything"), QStringLiteral("hijack1"),
                      QStringLiteral("brxadmin"), QStringLiteral("wrong")}), 1);
        // Low7 gives its own right password, so its level of 7 is the sole reason for the refusal.
        // The call above is the reverse: enough level, wrong password.
        QCOMPARE(set({QStringLiteral("Alice"), QStringLiteral("anything"), QStringLiteral("hijack2"),
                      QStringLiteral("Low7"), QStringLiteral("low7777")}), 1);
        QVERIFY(check(QStringLiteral("Alice"), QStringLiteral("bynewad")));

        // An empty new password is refused outright.
        QVERIFY(fails(c, QStringLiteral("SELECT brx_set_password('Alice', 'bynewad', '')")));
        QVERIFY(check(QStringLiteral("Alice"), QStringLiteral("bynewad")));
    }

    void passwordsAreHashedAndOutOfReach()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(*m_server, QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        {
            // The owner can read the stored text, which the login role cannot. This connection
            // ends with the block, and what follows runs as the login role.
            db::Connection admin = db::Connection::open(m_server->adminConninfo());
            const QString stored = admin.scalar(QStringLiteral("SELECT 密码 FROM 用户表 WHERE 用户号 = 'Alice'")).toString();
            // $2a$ is the prefix of a bcrypt hash. Its salt makes two hashes of the same password
            // differ, so the test can check the form of the stored text but not compare it with a
            // fixed value.
            QVERIFY(stored.startsWith(QStringLiteral("sha256:$2a$")));
            QVERIFY(!stored.contains(QStringLiteral("pw12345")));
        }
        db::Connection c = login();
        QVERIFY(fails(c, QStringLiteral("SELECT 密码 FROM 用户表")));
        // The star includes the password column, so the whole query is refused. Client code has to
        // name the columns it reads from this table.
        QVERIFY(fails(c, QStringLiteral("SELECT * FROM 用户表")));
        // Filtering by a column needs the right to read it as well. Otherwise a hash could be
        // found out piece by piece through patterns, without ever being selected.
        QVERIFY(fails(c, QStringLiteral("SELECT 用户号 FROM 用户表 WHERE 密码 LIKE '$2a$%'")));
        QVERIFY(fails(c, QStringLiteral("UPDATE 用户表 SET 密码 = 'plain'")));
        QVERIFY(fails(c, QStringLiteral("INSERT INTO 用户表 (用户号, 密码) VALUES ('Eve', 'x')")));
        QVERIFY(fails(c, QStringLiteral("DELETE FROM 用户表")));
        // PostgreSQL lets every role execute a new function by default, so this refusal does not
        // come by itself.
        QVERIFY(fails(c, QStringLiteral("SELECT brx_create_account('Eve'::text, 'evepass'::text, 9::smallint, ''::text)")));

        // What the login's refresh needs stays open to the role, to read.
        db::Recordset rs = c.query(QStringLiteral(
            "SELECT 用户号, 信誉度, 位关联, 虚拟金, 积分数, 加入日期, 登录日期 FROM 用户表 WHERE lower(用户号) = lower(?)"),
            {QStringLiteral("ALICE")});
        // Both sides of the comparison are lowered, so ALICE finds the one account, and the number
        // comes back as it was stored: Alice.
        QCOMPARE(rs.RecordCount(), 1);
        rs.MoveFirst();
        QCOMPARE(rs.text(QStringLiteral("用户号")), QStringLiteral("Alice"));
        QCOMPARE(rs.toInt(QStringLiteral("信誉度")), 1);
        for (int i = 0; i < rs.fieldCount(); ++i)
            QVERIFY2(rs.value(i).isValid(), qPrintable(rs.columns().at(i).name));
        // Even a harmless column such as the name is closed to direct writing; the role changes
        // accounts through server functions.
        QVERIFY(fails(c, QStringLiteral("UPDATE 用户表 SET 姓名 = ? WHERE 用户号 = 'Alice'"), {QStringLiteral("张三")}));
    }

    void examineePasswordsStayOnTheServer()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        owner().execute(QStringLiteral("INSERT INTO 考生表 (考类, 考试人, 密码) VALUES ('A', '001', '123456')"));
        db::Connection c = login();
        // Rights are given by column: the examinee's number can be read, while the password in the
        // same row cannot.
        QCOMPARE(c.scalar(QStringLiteral("SELECT 考试人 FROM 考生表 WHERE 考类 = 'A'")).toString(), QStringLiteral("001"));
        QVERIFY(fails(c, QStringLiteral("SELECT 密码 FROM 考生表")));
        // The password column is not named here, so this shows that inserting is refused
        // altogether and not just for that column.
        QVERIFY(fails(c, QStringLiteral("INSERT INTO 考生表 (考类, 考试人) VALUES ('A', '002')")));
    }

    void duplicateKeyFails_data()
    {
        QTest::addColumn<QString>("insert");
        QTest::newRow("试卷库.编号") << QStringLiteral("INSERT INTO 试卷库 (编号) VALUES ('p1')");
        QTest::newRow("总题库.发表号") << QStringLiteral("INSERT INTO 总题库 (发表号) VALUES ('q1')");
        QTest::newRow("考类表.考类") << QStringLiteral("INSERT INTO 考类表 (考类) VALUES ('A')");
        // The key spans both columns, so the same examinee number may appear again under another
        // class. examRowsGetTheirDefaults relies on the other direction, two numbers under one
        // class.
        QTest::newRow("考生表 (考类, 考试人)") << QStringLiteral("INSERT INTO 考生表 (考类, 考试人) VALUES ('A', '001')");
        // The list tables already hold rows, so this key and the 99 below must be ones the
        // supplied lists do not use. A clash would make the first insert fail.
        QTest::newRow("列性质.编号") << QStringLiteral("INSERT INTO 列性质 (编号) VALUES ('16')");
        QTest::newRow("列位置.编号") << QStringLiteral("INSERT INTO 列位置 (编号) VALUES ('99')");
        QTest::newRow("版本表.软件ID") << QStringLiteral("INSERT INTO 版本表 (软件ID) VALUES ('Other')");
    }
    void duplicateKeyFails()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, insert);
        db::Connection c = db::Connection::open(m_server->adminConninfo());
        // The first run must succeed with one row. As the second run is the identical statement,
        // its failure can then only come from the key, not from rights or a missing column.
        QCOMPARE(c.execute(insert), 1);
        QVERIFY(fails(c, insert));
    }

    void accountNumbersAreUniqueInAnyCase()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        createAccount(*m_server, QStringLiteral("Alice"), QStringLiteral("pw12345"), 1);
        // Differs from the existing account in case alone. Without this rule a login that ignores
        // case could match two accounts.
        QVERIFY_THROWS_EXCEPTION(db::Error, createAccount(*m_server, QStringLiteral("ALICE"), QStringLiteral("pw12345"), 1));
        // The number has nine characters; brxadmin with eight is accepted in setPassword. The
        // password is the same valid one as before, so the length of the number is what fails.
        QVERIFY_THROWS_EXCEPTION(db::Error, createAccount(*m_server, QStringLiteral("toolong99"), QStringLiteral("pw12345"), 1));
    }

    void examRowsGetTheirDefaults()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        db::Connection c = owner();
        const int first = c.scalar(QStringLiteral("INSERT INTO 考生表 (考类, 考试人) VALUES ('A', '001') RETURNING 主键")).toInt();
        const int second = c.scalar(QStringLiteral("INSERT INTO 考生表 (考类, 考试人) VALUES ('A', '002') RETURNING 主键")).toInt();
        // Only the order is tested. Numbers from a sequence may have gaps, so second need not be
        // first + 1.
        QVERIFY(second > first);
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM 考生表 WHERE 主键 = ?"), {first});
        QCOMPARE(rs.fieldCount(), 31);
        rs.MoveFirst();
        // The examinee login reads every column and fails on a NULL.
        for (int i = 0; i < rs.fieldCount(); ++i)
            QVERIFY2(rs.value(i).isValid(), qPrintable(rs.columns().at(i).name));
        // The default password is an empty text and not NULL, because the login reads this column
        // like the others.
        QCOMPARE(rs.text(QStringLiteral("密码")), QString());
        QCOMPARE(rs.toInt(QStringLiteral("总题数")), 100);
        QCOMPARE(rs.toInt(QStringLiteral("考试分钟")), 90);
        QCOMPARE(rs.toInt(QStringLiteral("考类排名")), 990000);
        QCOMPARE(rs.toDateTime(QStringLiteral("考试日")), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        QCOMPARE(rs.toDateTime(QStringLiteral("有效日")), QDateTime(QDate(2010, 1, 1), QTime(0, 0)));

        // RETURNING hands back the stored row from the insert itself, so the defaults are seen
        // without a second query.
        rs = c.query(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 性质) VALUES ('A', '001', 'q1', '3') "
                                    "RETURNING 主键, 顺序号, 考试得分, 考试回答, 标记人, 附加"));
        rs.MoveFirst();
        // The fallback of -1 differs from the expected 0, so a NULL in the column cannot pass as
        // the default. The score below is read in the same way.
        QCOMPARE(rs.toInt(QStringLiteral("顺序号"), -1), 0);
        QCOMPARE(rs.toDouble(QStringLiteral("考试得分"), -1), 0.0);
        // An answer not yet given stays NULL, unlike the text column below, which starts empty.
        // Code reading this row has to allow for both.
        QVERIFY(rs.isNull(QStringLiteral("考试回答")));
        QCOMPARE(rs.text(QStringLiteral("标记人")), QString());

        c.execute(QStringLiteral("INSERT INTO 考类表 (考类) VALUES ('B')"));
        db::Recordset k = c.query(QStringLiteral("SELECT 总题数, 条件串 FROM 考类表"));
        k.MoveFirst();
        QCOMPARE(k.toInt(QStringLiteral("总题数")), 100);
        // The text of the condition is not fixed here, just that there is one: the column must not
        // be NULL.
        QVERIFY(!k.isNull(QStringLiteral("条件串")));
    }

    void leadingNumberHelper_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("10") << QStringLiteral("10") << QVariant(10.0);
        // The blank in front is skipped and reading stops at the first character that cannot
        // belong to the number: " 3x" gives 3, and "-2.5k" below gives -2.5.
        QTest::newRow("blank and tail") << QStringLiteral(" 3x") << QVariant(3.0);
        QTest::newRow("decimals") << QStringLiteral("-2.5k") << QVariant(-2.5);
        QTest::newRow("empty") << QString(QLatin1String("")) << QVariant(0.0);
        // A text without a number gives 0, while NULL stays NULL. The last row expects that
        // through an invalid QVariant.
        QTest::newRow("no number") << QStringLiteral("abc") << QVariant(0.0);
        QTest::newRow("NULL") << QString() << QVariant();
    }
    void leadingNumberHelper()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        db::Connection c = login();
        // A null QString in the data stands for SQL NULL and is turned into db::Null() explicitly,
        // which keeps it apart from an empty text.
        const db::Value v = c.scalar(QStringLiteral("SELECT brx_val(?::text)"), {text.isNull() ? db::Null() : db::Value(text)});
        QCOMPARE(v.isValid(), expected.isValid());
        // The number is compared only where one is expected; reading an invalid value as double
        // would give 0 and blur the difference just tested.
        if (expected.isValid())
            QCOMPARE(v.toDouble(), expected.toDouble());
    }

    // Every installation copies these lists; a new local bank must hold the
    // same rows as the server so that nothing changes at the first update.
    void listsMatchANewLocalBank_data()
    {
        QTest::addColumn<QString>("table");
        for (const char* t : {"列位置", "列阶段", "列类别", "列性质", "列难度"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void listsMatchANewLocalBank()
    {
        BRX_REQUIRE_CENTRAL(*m_server);
        QFETCH(QString, table);
        // Makes a local bank of its own for each table, which gives the newly installed state that
        // the server's lists are compared with.
        TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        // The score column is asked for in 列性质 alone, so the column list depends on the table.
        // Both banks get the same text and return their columns in the same order.
        const QString cols = QStringLiteral("排序, 编号, 名称, 英文名, 用户号, 父关联, 父计数, 平计数, 子计数, 释义") +
                             (table == QStringLiteral("列性质") ? QStringLiteral(", 得分") : QString());
        // 用否 is put last on purpose: the loop below leaves out the last column, because the two
        // banks store it differently. A new column belongs before it.
        const QString sql = QStringLiteral("SELECT ") + cols + QStringLiteral(", 用否 FROM ") + table + QStringLiteral(" ORDER BY 排序");
        db::Connection local = db::Connection::open(folder.connectionString());
        db::Connection central = login();
        db::Recordset l = local.query(sql);
        db::Recordset r = central.query(sql);
        // Must come before the loop, which watches the end of the local rows only. With fewer rows
        // on the server it would read past their end, and with more the surplus would go
        // unnoticed.
        QCOMPARE(r.RecordCount(), l.RecordCount());
        // Rows are paired by their position in the order of 排序, so both recordsets have to move
        // together.
        for (l.MoveFirst(), r.MoveFirst(); !l.isEOF(); l.MoveNext(), r.MoveNext()) {
            // Values are compared as text because the two database drivers may return the same
            // number in different types.
            for (int i = 0; i < l.fieldCount() - 1; ++i)
                QCOMPARE(r.value(i).toString(), l.value(i).toString());
            // In use on both sides: -1 locally, 1 on the server.
            QCOMPARE(l.toInt(QStringLiteral("用否")), -1);
            // Both values mean in use, so code moving rows between the banks cannot compare this
            // column directly: an equal row holds -1 on one side and 1 on the other.
            QCOMPARE(r.toInt(QStringLiteral("用否")), 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestCentralBank)
#include "tst_centralbank.moc"
