// The login role on the exam tables: it writes none of them, reads neither
// the examinees' passwords nor the sets' answers, and every exam function
// checks the administrator or the examinee it is called for.
#include "ExamFixture.h"

using namespace exams_test;

// Two connections are at work in these tests. m_db prepares the data and looks at the result,
// while the connection from login() has the rights under test and makes the calls that are to be
// refused or admitted.
class TestExamRights : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void tablesAreNotWritable_data();
    void tablesAreNotWritable();
    void secretsAreNotReadable_data();
    void secretsAreNotReadable();
    void administratorFunctionsRefuseOthers_data();
    void administratorFunctionsRefuseOthers();
    void bothAdministratorAccountsAreAdmitted();
    void helpersAreNotCallable_data();
    void helpersAreNotCallable();
    void examineeFunctionsNeedHisPassword();
    void rightAnswersOnlyAfterHandIn();
    void rightAnswersForAdministrators();

private:
    std::unique_ptr<ExamServer> m_db;
};

void TestExamRights::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    // The bank gets more questions than the set uses, so calls that build or insert a set can name
    // Q002, which is not in it yet.
    m_db->addQuestions(QStringLiteral("Q"), 3);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    // The set has exactly one row. The tests read its key and version with subqueries that allow
    // no second row, and they take a missing 考试回答 as the sign that nothing was written.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 正确答案) VALUES ('K', 'e1', 'Q001', 'A')"));
    // Only the first administrator account exists from the start. Tests that need the second
    // create it themselves, since they want it with different levels.
    m_db->createAccount(AdminAccount1(), AdminPassword, 9);
}

void TestExamRights::cleanup()
{
    m_db.reset();
}

// Each row is a complete statement on a table of the exams or of the administrators, so together
// they try inserting, changing and deleting directly, without going through a function.
void TestExamRights::tablesAreNotWritable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("add a category") << QStringLiteral("INSERT INTO 考类表 (考类) VALUES ('new')");
    QTest::newRow("change a condition") << QStringLiteral("UPDATE 考类表 SET 条件串 = 'WHERE false'");
    QTest::newRow("delete a category") << QStringLiteral("DELETE FROM 考类表");
    QTest::newRow("add an examinee") << QStringLiteral("INSERT INTO 考生表 (考类, 考试人) VALUES ('K', 'x')");
    QTest::newRow("rewrite a score") << QStringLiteral("UPDATE 考生表 SET 百分分 = 100");
    QTest::newRow("reset a password") << QStringLiteral("UPDATE 考生表 SET 密码 = '1'");
    QTest::newRow("delete an examinee") << QStringLiteral("DELETE FROM 考生表");
    QTest::newRow("add a question to a set") << QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('K', 'e1', 'Q2')");
    QTest::newRow("rewrite an answer") << QStringLiteral("UPDATE 考题库 SET 考试回答 = 'A', 考试得分 = 1");
    QTest::newRow("delete a set") << QStringLiteral("DELETE FROM 考题库");
    QTest::newRow("the administrator accounts") << QStringLiteral("UPDATE 管理员表 SET 用户号 = 'me'");
}

// A refusal alone is not enough here: the tables are read afterwards to see that the single rows
// made by init are still there and unchanged.
void TestExamRights::tablesAreNotWritable()
{
    QFETCH(QString, sql);
    db::Connection c = m_db->login();
    QVERIFY(fails(c, sql));
    // Read through m_db, because the login role may not see the password or the answers. An added
    // category would give 2 and a deleted one 0. In the next two counts the conditions also catch
    // a changed score, password or answer.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考类表")), 1);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表 WHERE 百分分 = 0 AND 密码 = '55'")), 1);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考试回答 IS NULL")), 1);
}

// The column refused says what is expected. The rows with false matter as much as the others: they
// show that the role can read at all, so a refusal is not just a broken connection.
void TestExamRights::secretsAreNotReadable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("refused");
    QTest::newRow("examinee listing") << QStringLiteral("SELECT 考类, 考试人, 有效日 FROM 考生表") << false;
    QTest::newRow("examinee passwords") << QStringLiteral("SELECT 密码 FROM 考生表") << true;
    // PostgreSQL wants the right to every column for a star, so this fails although the listing of
    // three columns above is allowed.
    QTest::newRow("whole examinee rows") << QStringLiteral("SELECT * FROM 考生表") << true;
    QTest::newRow("examinee results") << QStringLiteral("SELECT 百分分 FROM 考生表") << true;
    QTest::newRow("examinee rank and minutes")
        << QStringLiteral("SELECT 考类排名, 已用分钟, 考毕否 FROM 考生表") << true;
    QTest::newRow("examinee personal data") << QStringLiteral("SELECT 姓名, 部门, 电话 FROM 考生表") << true;
    QTest::newRow("answers of a set") << QStringLiteral("SELECT 考试回答 FROM 考题库") << true;
    QTest::newRow("questions of a set") << QStringLiteral("SELECT 发表号 FROM 考题库") << true;
    QTest::newRow("right answers of a set") << QStringLiteral("SELECT 正确答案 FROM 考题库") << true;
    QTest::newRow("scores of a set") << QStringLiteral("SELECT 考试得分 FROM 考题库") << true;
    QTest::newRow("failed checks") << QStringLiteral("SELECT brx_guard_value(brx_exam_guard('K', 'e1'))") << true;
    QTest::newRow("sessions") << QStringLiteral("SELECT * FROM brx_examinee_sessions") << true;
    QTest::newRow("categories") << QStringLiteral("SELECT * FROM 考类表") << false;
}

void TestExamRights::secretsAreNotReadable()
{
    QFETCH(QString, sql);
    QFETCH(bool, refused);
    db::Connection c = m_db->login();
    QCOMPARE(fails(c, sql), refused);
}

// Each call leaves two places open, for the account number and the password. The other arguments
// are fixed and name the category and examinee made by init, apart from the rows that add
// something new.
void TestExamRights::administratorFunctionsRefuseOthers_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("delete a set") << QStringLiteral("SELECT brx_exam_delete_set(?::text, ?::text, 'e1', 'K')");
    QTest::newRow("insert a set")
        << QStringLiteral("SELECT brx_exam_insert_set(?::text, ?::text, 'e1', 'K', '{Q002}')");
    QTest::newRow("build a set") << QStringLiteral(
        "SELECT brx_exam_build(?::text, ?::text, 'e1', 'K', '{Q002}', '1', localtimestamp, localtimestamp)");
    QTest::newRow("build a category") << QStringLiteral(
        "SELECT * FROM brx_exam_build_category(?::text, ?::text, 'K', '[]', localtimestamp, localtimestamp)");
    QTest::newRow("reset a category") << QStringLiteral("SELECT brx_exam_reset_category(?::text, ?::text, 'K')");
    QTest::newRow("rank") << QStringLiteral("SELECT brx_exam_rank(?::text, ?::text, 'K')");
    QTest::newRow("mark a category") << QStringLiteral("SELECT * FROM brx_exam_mark_category(?::text, ?::text, 'K')");
    // This function takes the examinee's key third and the administrator's account and password
    // last. With NULL as the key, only the administrator's proof can admit the call.
    QTest::newRow("mark an examinee")
        << QStringLiteral("SELECT * FROM brx_exam_mark('e1', 'K', NULL, ?::text, ?::text)");
    QTest::newRow("write a category") << QStringLiteral(
        "SELECT brx_exam_category_write(?::text, ?::text, NULL, NULL, '{\"考类\": \"new\"}')");
    // The version passed is the category's current xmin, so an outdated version cannot be the
    // reason for the refusal.
    QTest::newRow("delete a category") << QStringLiteral(
        "SELECT brx_exam_category_delete(?::text, ?::text, 'K', (SELECT xmin::text FROM 考类表))");
    QTest::newRow("read the examinees") << QStringLiteral("SELECT * FROM brx_exam_examinees(?::text, ?::text, NULL)");
    QTest::newRow("add an examinee") << QStringLiteral(
        "SELECT brx_exam_examinee_add(?::text, ?::text, 'K', 'x', localtimestamp, localtimestamp)");
    QTest::newRow("write an examinee") << QStringLiteral(
        "SELECT brx_exam_examinee_write(?::text, ?::text, (SELECT min(主键) FROM 考生表), "
        "(SELECT min(xmin::text) FROM 考生表), '{\"百分分\": \"100\"}')");
    QTest::newRow("delete an examinee") << QStringLiteral(
        "SELECT brx_exam_examinee_delete(?::text, ?::text, (SELECT min(主键) FROM 考生表), "
        "(SELECT min(xmin::text) FROM 考生表))");
    QTest::newRow("read the right answers")
        << QStringLiteral("SELECT * FROM brx_exam_right_answers(?::text, ?::text, 'K', 'e1')");
}

void TestExamRights::administratorFunctionsRefuseOthers()
{
    QFETCH(QString, call);
    // An account of level 9 with a correct password, but not one of the two administrator numbers.
    m_db->createAccount(QStringLiteral("user9"), AdminPassword, 9);
    m_db->createAccount(AdminAccount2(), AdminPassword, 7);
    db::Connection c = m_db->login();
    // Each pair fails for a different reason: a wrong password, no password, a number that is not
    // an administrator's, and an administrator's number whose level is too low. Number, password
    // and level must therefore all be right at once.
    const QList<QPair<QString, QString>> others{{AdminAccount1(), QStringLiteral("wrong")},
                                                {AdminAccount1(), QString()},
                                                {QStringLiteral("user9"), AdminPassword},
                                                {AdminAccount2(), AdminPassword}};   // level 7
    // Puts the full text of all rows of the three tables into one string. In SQL, joining with
    // NULL gives NULL, so this needs at least one row in each table, which init provides. A table
    // emptied by a call would turn the second string into nothing and so be noticed.
    const QString before = m_db->scalar(QStringLiteral(
        "SELECT (SELECT string_agg(t::text, ';') FROM 考类表 t) || (SELECT string_agg(s::text, ';') FROM 考生表 s)"
        " || (SELECT string_agg(k::text, ';') FROM 考题库 k)")).toString();
    // A null QString stands for a missing password and is passed as SQL NULL, which the functions
    // must refuse just like a wrong one.
    for (const auto& [user, password] : others)
        QVERIFY2(fails(c, call, {user, password.isNull() ? QVariant() : QVariant(password)}), qPrintable(user));
    const QString after = m_db->scalar(QStringLiteral(
        "SELECT (SELECT string_agg(t::text, ';') FROM 考类表 t) || (SELECT string_agg(s::text, ';') FROM 考生表 s)"
        " || (SELECT string_agg(k::text, ';') FROM 考题库 k)")).toString();
    QCOMPARE(after, before);
}

void TestExamRights::bothAdministratorAccountsAreAdmitted()
{
    // Level 8 is enough for the second account, while the same number with level 7 is refused in
    // the test above.
    m_db->createAccount(AdminAccount2(), QStringLiteral("second-pw"), 8);
    db::Connection c = m_db->login();
    // NULL as the category asks for the examinees of all categories, the next call for those of K
    // only. With one examinee in the data both return one row.
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_examinees(?::text, ?::text, NULL)"),
                     {AdminAccount1(), AdminPassword}).RecordCount(), 1);
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_examinees(?::text, ?::text, 'K')"),
                     {AdminAccount2(), QStringLiteral("second-pw")}).RecordCount(), 1);
    // The account number is matched in any letter case, as typed numbers are.
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_rank(?::text, ?::text, 'K')"),
                      {AdminAccount1().toUpper(), AdminPassword}).toInt(), 1);
}

// Functions that the guarded ones are meant to stand in front of. Calls such as
// brx_exam_mark_one('K', 'e1') carry neither account nor key, so whoever could make them would act
// without any proof.
void TestExamRights::helpersAreNotCallable_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("admin rank") << QStringLiteral("SELECT brx_admin_rank('a', 'b')");
    QTest::newRow("build one") << QStringLiteral(
        "SELECT brx_exam_build_one('K', 'e1', '{Q002}', '1', localtimestamp, localtimestamp)");
    QTest::newRow("fill") << QStringLiteral("SELECT brx_exam_fill('K', 'e1', '{Q002}')");
    QTest::newRow("mark one") << QStringLiteral("SELECT * FROM brx_exam_mark_one('K', 'e1')");
    QTest::newRow("rank one") << QStringLiteral("SELECT brx_exam_rank_one('K')");
    QTest::newRow("write a row") << QStringLiteral(
        "SELECT brx_exam_write_row('考生表', '主键', NULL, NULL, '{\"考类\": \"K\", \"考试人\": \"x\"}', '{考类,考试人}')");
    QTest::newRow("delete a row") << QStringLiteral("SELECT brx_exam_delete_row('考类表', '考类', 'K', '1')");
    QTest::newRow("session") << QStringLiteral("SELECT * FROM brx_exam_session('x', true)");
    QTest::newRow("void sessions") << QStringLiteral("SELECT brx_exam_void_sessions('K', 'e1')");
}

// The login role must be refused the call itself. There is nothing a caller could pass along to be
// admitted.
void TestExamRights::helpersAreNotCallable()
{
    QFETCH(QString, call);
    db::Connection c = m_db->login();
    QVERIFY(fails(c, call));
}

// The examinee's password opens a session once; his exam's functions take
// its key and nothing else.
void TestExamRights::examineeFunctionsNeedHisPassword()
{
    db::Connection c = m_db->login();
    // One digit away from the right password 55. A failed opening gives an empty key, and QCOMPARE
    // treats a null and an empty QString as equal.
    QCOMPARE(openSession(c, QStringLiteral("56")), QString());
    // 64 characters long like a real key, so it is refused for not belonging to a session and not
    // for its length.
    const QString bad = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
    // With an unknown key the reading functions return no rows and the writing ones 0. They raise
    // no error, so a caller has to look at the result.
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {bad}).RecordCount(), 0);
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, 100)"), {bad}).RecordCount(), 0);
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_picture(?::text, 'Q001', 1)"), {bad}).RecordCount(), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_minutes(?::text, 99)"), {bad}).toInt(), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 1)"), {bad}).toInt(), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_enter(?::text, 'a', 'b', 'c', localtimestamp)"), {bad}).toInt(),
             0);
    // Key and version of the real row, so the false session key is the only thing wrong with the
    // answer sent next.
    const db::Params row{m_db->scalar(QStringLiteral("SELECT 主键 FROM 考题库")),
                         m_db->scalar(QStringLiteral("SELECT xmin::text FROM 考题库"))};
    // Status 2 is what comes back for the unknown key. An accepted answer gives 1, as the test of
    // the right answers shows.
    QCOMPARE(c.scalar(QStringLiteral(
                          "SELECT 状态 FROM brx_exam_answer(?::text, ?::integer, ?::text, 'A', localtimestamp)"),
                      db::Params{bad} + row)
                 .toInt(),
             2);
    // Marking differs from the calls above: an unknown key makes it fail with an error instead of
    // returning an empty result.
    QVERIFY(fails(c, QStringLiteral("SELECT * FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)"), {bad}));
    // None of the refused calls left a trace. In particular the 99 minutes were not stored, the
    // exam was not closed and no login was counted.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表 WHERE 已用分钟 = 0 AND 考毕否 = 0 AND 登录次数 = 0")), 1);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考试回答 IS NULL")), 1);

    // His own password opens them.
    const QString key = openSession(c, QStringLiteral("55"));
    QCOMPARE(key.size(), 64);
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_login(?::text)"), {key}).RecordCount(), 1);
    // At most 100 questions are asked for, and the one row is the whole set.
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, 100)"), {key}).RecordCount(), 1);
    // The server keeps a digest of the key, never the key.
    QCOMPARE(m_db->count(QStringLiteral(
                             "SELECT count(*) FROM brx_examinee_sessions WHERE 键摘要 = sha256(convert_to(?, 'UTF8'))"),
                         {key}),
             1);
    // Looks for the key's own bytes anywhere in the stored values. The count before it shows that
    // the session's row exists, so 0 here does not come from an empty table.
    QCOMPARE(m_db->count(
                 QStringLiteral(
                     "SELECT count(*) FROM brx_examinee_sessions WHERE position(convert_to(?, 'UTF8') IN 键摘要) > 0"),
                 {key}),
             0);
}

// While his exam is open the examinee reads no right answer, explanation,
// explanation picture or score of his set, nor has it marked; once handed in
// he reviews them.
void TestExamRights::rightAnswersOnlyAfterHandIn()
{
    // Gives the question an explanation and two pictures. Without them a missing value further
    // down could also mean that there was nothing to show, and not that it was withheld.
    m_db->exec(QStringLiteral("UPDATE 总题库 SET 解答 = '因为 A', 图片 = 'jpg', 位图 = '\\x01', 图片2 = 'gif',"
                              " 位图2 = '\\x02' WHERE 发表号 = 'Q001'"));
    db::Connection c = m_db->login();
    const QString key = openSession(c, QStringLiteral("55"));
    // Asks the server anew on every call, so the same key shows the set as it stands before and
    // after the hand-in. The set has one row, and MoveFirst puts the recordset on it.
    auto set = [&] {
        db::Recordset rs = c.query(QStringLiteral("SELECT * FROM brx_exam_questions(?::text, 100)"), {key});
        rs.MoveFirst();
        return rs;
    };
    // Returns the number of rows: 1 when the picture is handed out, 0 when it is withheld. Number
    // 1 belongs to the question, number 2 to the explanation.
    auto picture = [&](int which) {
        return c.query(QStringLiteral("SELECT * FROM brx_exam_picture(?::text, 'Q001', ?::integer)"), {key, which})
            .RecordCount();
    };

    // Has to be read before the answer is sent, because storing the answer gives the row a new
    // xmin. The server compares the version passed with the row's present one.
    const db::Params row{m_db->scalar(QStringLiteral("SELECT 主键 FROM 考题库")),
                         m_db->scalar(QStringLiteral("SELECT xmin::text FROM 考题库"))};
    const db::Recordset answered = c.query(
        QStringLiteral("SELECT * FROM brx_exam_answer(?::text, ?::integer, ?::text, 'A', localtimestamp)"),
        db::Params{key} + row);
    QCOMPARE(answered.RecordCount(), 1);
    QCOMPARE(answered.fieldCount(), 2); // the status and the version, no score
    QCOMPARE(answered.toInt(QStringLiteral("状态")), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT 考试得分 FROM 考题库")).toFloat(), 1.0f);   // scored all the same
    // Kept as a variable because the same statement is run twice: it must fail while the exam is
    // open and return a row after the hand-in.
    const QString mark = QStringLiteral("SELECT * FROM brx_exam_mark('e1', 'K', ?::text, NULL, NULL)");
    QVERIFY(fails(c, mark, {key}));
    // The administrators' function is no way around this either: without account and password it
    // refuses, session or not.
    QVERIFY(fails(c, QStringLiteral("SELECT * FROM brx_exam_right_answers(NULL, NULL, 'K', 'e1')")));

    // An open exam returns the row with the secret fields NULL, not fewer rows. The examinee still
    // gets the question and his own answer, which he needs to go on working.
    db::Recordset open = set();
    QVERIFY(open.isNull(QStringLiteral("答案")));
    QVERIFY(open.isNull(QStringLiteral("解答")));
    QVERIFY(open.isNull(QStringLiteral("考试得分")));
    QCOMPARE(open.text(QStringLiteral("考试回答")), QStringLiteral("A"));
    QCOMPARE(open.text(QStringLiteral("问题")), QStringLiteral("q"));
    QCOMPARE(open.text(QStringLiteral("图片2")), QStringLiteral("gif"));   // the layout needs the type word
    QCOMPARE(picture(1), 1);
    QCOMPARE(picture(2), 0);

    // 1 means that the exam was closed, where the false key in the test above got 0. From here on
    // the same key reads what was withheld before.
    QCOMPARE(c.scalar(QStringLiteral("SELECT brx_exam_finish(?::text, 1)"), {key}).toInt(), 1);
    db::Recordset done = set();
    QCOMPARE(done.text(QStringLiteral("答案")), QStringLiteral("A"));
    QCOMPARE(done.text(QStringLiteral("解答")), QStringLiteral("因为 A"));
    QCOMPARE(done.toDouble(QStringLiteral("考试得分")), 1.0);
    // The explanation's picture follows the explanation: withheld above, handed out now.
    QCOMPARE(picture(2), 1);
    QCOMPARE(c.query(mark, {key}).RecordCount(), 1);

    // Another examinee's finished exam opens nothing of this one.
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e2"), QStringLiteral("77"));
    // Swaps the two states: e1, who had handed in, is open again, and e2 counts as finished. The
    // key of e1 must lose sight of the answers at once, which shows that his own row is asked on
    // each call and not a finished exam somewhere in the category.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = 1 - 考毕否"));
    QVERIFY(set().isNull(QStringLiteral("答案")));
}

// The administrators see the right answers of a set through their own proof.
void TestExamRights::rightAnswersForAdministrators()
{
    m_db->createAccount(AdminAccount2(), QStringLiteral("second-pw"), 8);
    db::Connection c = m_db->login();
    // e1 has neither handed in nor opened a session. Account and password of the administrator are
    // enough, whatever the state of the exam.
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM brx_exam_right_answers(?::text, ?::text, 'K', 'e1')"),
                               {AdminAccount2(), QStringLiteral("second-pw")});
    QCOMPARE(rs.RecordCount(), 1);
    rs.MoveFirst();
    QCOMPARE(rs.text(QStringLiteral("答案")), QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(TestExamRights)
#include "tst_examrights.moc"
