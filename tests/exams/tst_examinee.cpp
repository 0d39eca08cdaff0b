// The examinee's side on the central bank: the exam login's lists and pick,
// the password check, loading the examinee, the login's write, the minutes
// and the hand-in, the question set and its pictures, and storing an answer.
#include "ExamFixture.h"
#include "platform/ui/MessageRecorder.h"
#include "exams/VokSqlKuExam.h"

#include <QFile>
#include <QTemporaryDir>

using namespace exams_test;

// Tests the examinee's routines against a real central server. Each test gets a new ExamServer,
// which points RemoteConnStr and ServerToday at it and clears CurrentExaminee; rows are written
// and read back as the database owner, while the routines under test use the program's own
// connection string. A login has to come first in most tests, because it puts the session key into
// CurrentExaminee, and the question set, pictures, answers and hand-in depend on that key. The
// message recorder shows which failures are announced to the user and which are reported by the
// return value alone.
class TestExaminee : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loginLists();
    void examineePick_data();
    void examineePick();
    void passwordProof_data();
    void passwordProof();
    void loginLoadsTheRow();
    void loginRefusals();
    void loginFailsOnAValueWithoutValue();
    void loginIsRecorded();
    void minutesAndHandIn();
    void questionSet();
    void pictures();
    void answers();
    void lostServer();

private:
    void beExaminee(const QString& examinee, const QString& password);

    std::unique_ptr<ExamServer> m_db;
    std::unique_ptr<ui::MessageRecorder> m_messages;
};

void TestExaminee::init()
{
    // The server comes first, since its constructor sets the shared connection string and clock
    // that the later steps and the tests use.
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
}

void TestExaminee::cleanup()
{
    m_messages.reset();
    m_db.reset();
}

// The examinee with his exam session open, as the exam login leaves him; a
// wrong password leaves no session.
void TestExaminee::beExaminee(const QString& examinee, const QString& password)
{
    // A refused login leaves fields of the previous examinee standing, as loginRefusals() shows,
    // so the record is emptied before the attempt.
    ClearCurrentExaminee();
    // The result is ignored on purpose: some tests pass a wrong password to get an examinee
    // without a session.
    LoginExaminee(QStringLiteral("K"), examinee, password);
}

// What the exam login offers: the categories valid after the start of the
// server's day, newest name first, and their examinees valid after it; the
// examinees window lists every category in ascending order.
void TestExaminee::loginLists()
{
    const QDateTime midnight = Now().date().startOfDay();
    m_db->addCategory(QStringLiteral("M"), QStringLiteral(" "));
    // Validity ending exactly at midnight is already over for the lists, which want a date later
    // than the start of the day.
    m_db->addCategory(QStringLiteral("A-expired at midnight"), QStringLiteral(" "), 100, midnight);
    m_db->addCategory(QStringLiteral(" "), QStringLiteral(" "));   // no name
    // Added before e1, so that the expected e1, e2 proves sorting and not insertion order.
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e2"));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e0-valid at midnight"), {}, midnight);
    m_db->addExaminee(QStringLiteral("M"), QStringLiteral("m1"));

    QCOMPARE(ReadCategoryNames(CategoryList::ValidToday), (QStringList{"M", "K"}));
    // The full list includes the expired category but still leaves out the one with a blank name.
    QCOMPARE(ReadCategoryNames(CategoryList::All), (QStringList{"A-expired at midnight", "K", "M"}));
    QCOMPARE(ReadValidExaminees(QStringLiteral("K")), (QStringList{"e1", "e2"}));
    // An unknown category is an empty list, which callers can tell from the missing value that a
    // lost server gives below.
    QCOMPARE(ReadValidExaminees(QStringLiteral("nothing")), QStringList());

    RemoteConnStr = NoServer;
    QVERIFY(!ReadCategoryNames(CategoryList::ValidToday));
    QVERIFY(!ReadCategoryNames(CategoryList::All));
    QVERIFY(!ReadValidExaminees(QStringLiteral("K")));
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::examineePick_data()
{
    QTest::addColumn<QString>("examinee");
    QTest::addColumn<int>("found");
    QTest::newRow("valid") << "e1" << 1;
    // The pick is more generous than the lists by one instant: it accepts a validity of exactly
    // midnight, which ReadValidExaminees() leaves out.
    QTest::newRow("valid exactly at midnight") << "e-midnight" << 1;
    QTest::newRow("expired a second before") << "e-expired" << 0;
    QTest::newRow("no such examinee") << "nobody" << 0;
}

// The pick holds the category and number only, whatever the examinee picked
// before left behind.
void TestExaminee::examineePick()
{
    QFETCH(QString, examinee);
    QFETCH(int, found);
    const QDateTime midnight = Now().date().startOfDay();
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e-midnight"), QStringLiteral("55"), midnight);
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e-expired"), QStringLiteral("55"), midnight.addSecs(-1));
    // A full login and the two values set below fill the shared record, so that the zeros and
    // blanks expected later can only come from the pick clearing it.
    beExaminee(QStringLiteral("e1"), QStringLiteral("55"));
    QVERIFY(CurrentExaminee.LoggedIn);
    CurrentExaminee.百分分 = 85.5f;
    CurrentExaminee.总题数 = 21;

    // The result is a count, 1 or 0, with -1 kept for a server that cannot be reached. Even a pick
    // that finds nobody clears the record.
    QCOMPARE(FetchExamineeRecord(QStringLiteral("K"), examinee), found);
    const ExamineeRecord& x = CurrentExaminee;
    QCOMPARE(x.考类, found ? QStringLiteral("K") : QString());
    QCOMPARE(x.考试人, found ? examinee : QString());
    QVERIFY(!x.LoggedIn);
    QVERIFY(x.SessionKey.isEmpty());
    QVERIFY(x.密码.isEmpty());
    // The validity is tested by the pick but not handed over, so the date stays empty even for an
    // examinee who was found.
    QCOMPARE(x.有效日, EmptyDate());
    QCOMPARE(x.百分分, 0.0f);
    QCOMPARE(x.总题数, 0);

    RemoteConnStr = NoServer;
    QCOMPARE(FetchExamineeRecord(QStringLiteral("K"), QStringLiteral("e1")), -1);
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::passwordProof_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDateTime>("valid");
    QTest::addColumn<bool>("right");
    const QDateTime midnight = Now().date().startOfDay();
    QTest::newRow("right") << "123456"
                           << "123456" << Now().addDays(3) << true;
    QTest::newRow("wrong") << "123456"
                           << "123457" << Now().addDays(3) << false;
    QTest::newRow("empty") << "123456"
                           << "" << Now().addDays(3) << false;
    // An empty stored password must not match an empty typed one, or an examinee without a
    // password could be entered by anyone.
    QTest::newRow("no password admits nobody") << ""
                                               << "" << Now().addDays(3) << false;
    // The password check takes the same limit as the pick: midnight today still counts, one second
    // earlier does not.
    QTest::newRow("valid from midnight today") << "123456"
                                               << "123456" << midnight << true;
    QTest::newRow("expired a second before") << "123456"
                                             << "123456" << midnight.addSecs(-1) << false;
}

void TestExaminee::passwordProof()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QDateTime, valid);
    QFETCH(bool, right);
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), stored, valid);
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 姓名 = '李四', 已用分钟 = 7"));
    // A marker: a wrong password must leave it, while a right one replaces it with the name from
    // the row.
    CurrentExaminee.姓名 = QStringLiteral("kept");
    QCOMPARE(ProveExamineePassword(QStringLiteral("K"), QStringLiteral("e1"), typed),
             right ? ExamineeProof::Right : ExamineeProof::Wrong);
    // Proven: the password, the session and the row, not yet logged in.
    QCOMPARE(CurrentExaminee.姓名, right ? QStringLiteral("李四") : QStringLiteral("kept"));
    QCOMPARE(CurrentExaminee.已用分钟, right ? 7 : 0);
    QCOMPARE(CurrentExaminee.密码, right ? typed : QString());
    // The session key of a proven password is 64 characters long.
    QCOMPARE(CurrentExaminee.SessionKey.size(), right ? 64 : 0);
    // Proving the password does not log the examinee in; LoggedIn is left to LoginExaminee().
    QVERIFY(!CurrentExaminee.LoggedIn);
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::loginLoadsTheRow()
{
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    // The counters mostly differ from one another, so a field filled from the wrong column would
    // show in the checks below.
    m_db->exec(QStringLiteral(
        "UPDATE 考生表 SET 姓名 = '李四', 部门 = '二部', 电话 = '1234567', 考毕否 = 1, 百分分 = 85.5, 总题分 = 120,"
        " 登录次数 = 2, 考试分钟 = 90, 已用分钟 = 30, 考类排名 = 3, 知识题数 = 1, 知识对数 = 1, 判断题数 = 2,"
        " 判断对数 = 2, 单选题数 = 3, 单选对数 = 3, 多选题数 = 4, 多选对数 = 4, 填空题数 = 5, 填空对数 = 5,"
        " 解答题数 = 6, 解答对数 = 6, 总题数 = 21, 总对数 = 21, 考试日 = '2024-02-03 04:05:06'"));
    QVERIFY(LoginExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55")));
    const ExamineeRecord& x = CurrentExaminee;
    QVERIFY(x.LoggedIn);
    QVERIFY(!x.SessionKey.isEmpty());
    QCOMPARE(x.密码, QStringLiteral("55"));
    QCOMPARE(x.姓名, QStringLiteral("李四"));
    QCOMPARE(x.电话, QStringLiteral("1234567"));
    QVERIFY(x.考毕否);
    QCOMPARE(x.百分分, 85.5f);
    QCOMPARE(x.登录次数, 2);
    QCOMPARE(x.已用分钟, 30);
    QCOMPARE(x.考类排名, 3);
    QCOMPARE(x.单选题数, 3);
    QCOMPARE(x.解答对数, 6);
    QCOMPARE(x.总题数, 21);
    QCOMPARE(x.考试日, QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
    // The UPDATE does not touch 有效日, so this is the 20 days that addExaminee() gives by default.
    QCOMPARE(x.有效日, Now().addDays(20));
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::loginRefusals()
{
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    // Set beforehand, so that the first refusal has to clear the flag and not merely leave it
    // alone.
    CurrentExaminee.LoggedIn = true;
    CurrentExaminee.姓名 = QStringLiteral("kept");
    // In turn: a wrong password, an examinee who does not exist, and a category that does not
    // exist. The caller gets the same plain false for all three.
    for (const auto& [category, examinee, password] :
         {std::tuple{"K", "e1", "56"}, std::tuple{"K", "e2", "55"}, std::tuple{"L", "e1", "55"}}) {
        QVERIFY(!LoginExaminee(QString::fromUtf8(category), QString::fromUtf8(examinee), QString::fromUtf8(password)));
        QVERIFY(!CurrentExaminee.LoggedIn);
    }
    QCOMPARE(CurrentExaminee.姓名, QStringLiteral("kept"));
    // A refusal is an ordinary answer and shows no message, unlike the unreadable row in the next
    // test.
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::loginFailsOnAValueWithoutValue()
{
    // The column forbids NULL as created, so the constraint has to go before the UPDATE can store
    // one.
    m_db->exec(QStringLiteral("ALTER TABLE 考生表 ALTER 填空对数 DROP NOT NULL"));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 填空对数 = NULL"));
    QVERIFY(!LoginExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55")));
    QVERIFY(!CurrentExaminee.LoggedIn);
    // The password was right, but a row with a missing number cannot be loaded. This counts as a
    // database failure: it is announced, and the examinee stays logged out.
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
}

void TestExaminee::loginIsRecorded()
{
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    beExaminee(QStringLiteral("e1"), QStringLiteral("55"));
    QVERIFY(RecordExamineeLogin(QStringLiteral("王五"), QStringLiteral("三部"), QStringLiteral("7654321")));
    db::Recordset row = m_db->query(QStringLiteral("SELECT 姓名, 电话, 登录次数, 考试日 FROM 考生表"));
    row.MoveFirst();
    QCOMPARE(row.text(QStringLiteral("姓名")), QStringLiteral("王五"));
    QCOMPARE(row.toInt(QStringLiteral("登录次数")), 1);
    QCOMPARE(row.toDateTime(QStringLiteral("考试日")), Now());

    // An hour later by the program's clock, a second login raises 登录次数 to 2 but leaves 考试日 at the
    // first login's time.
    ServerToday = Now().addSecs(3600);
    QVERIFY(RecordExamineeLogin(QStringLiteral("王五"), QStringLiteral("三部"), QStringLiteral("7654321")));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("登录次数")).toInt(), 2);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("考试日")).toDateTime(),
             Now());

    // Without a session nothing changes.
    beExaminee(QStringLiteral("e1"), QStringLiteral("54"));
    // True means here that the call ran, not that a row was written: without a session the name
    // stays as it was.
    QVERIFY(RecordExamineeLogin(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("姓名")).toString(),
             QStringLiteral("王五"));
}

void TestExaminee::minutesAndHandIn()
{
    // Two points for A1, answered correctly, and one for A2, whose stored answer is a lower-case c
    // against C. The case difference costs the point, hence 2 of 3.
    m_db->addQuestion(QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("B"), 2);
    m_db->addQuestion(QStringLiteral("A2"), QStringLiteral("2"), QStringLiteral("C"), 1);
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号, 考试回答) VALUES"
                              " ('K', 'e1', 'A1', 1, 'B'), ('K', 'e1', 'A2', 2, 'c')"));
    beExaminee(QStringLiteral("e1"), QStringLiteral("55"));
    QVERIFY(SaveExamineeMinutes(QStringLiteral("e1"), QStringLiteral("K"), 12));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 12);
    // Minutes only grow, and never beyond 考试分钟.
    QVERIFY(SaveExamineeMinutes(QStringLiteral("e1"), QStringLiteral("K"), -5));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 12);
    // The fixture does not set 考试分钟, so the ceiling of 90 is the table's own value.
    QVERIFY(SaveExamineeMinutes(QStringLiteral("e1"), QStringLiteral("K"), 500));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 90);

    // The hand-in: the percentage is the server's (2 of 3 points).
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = 12"));
    // FinishExaminee() takes no minutes as an argument; it sends those of the shared record, which
    // is why 17 arrives in the row and replaces the 12.
    CurrentExaminee.已用分钟 = 17;
    QVERIFY(FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    db::Recordset row = m_db->query(QStringLiteral("SELECT 考毕否, 百分分, 已用分钟 FROM 考生表"));
    row.MoveFirst();
    QCOMPARE(row.toInt(QStringLiteral("考毕否")), 1);
    // 2 / 3 is stored as a percentage with two decimals, 66.67. The cast to float makes both sides
    // the same type for the comparison.
    QCOMPARE(float(row.toDouble(QStringLiteral("百分分"))), 66.67f);
    QCOMPARE(row.toInt(QStringLiteral("已用分钟")), 17);
    // Handed in: the server holds it; a second hand-in changes nothing.
    CurrentExaminee.已用分钟 = 30;
    // Repeating the hand-in still reports success, so a caller may try again, but the 30 minutes
    // set above are not stored.
    QVERIFY(FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("已用分钟")).toInt(), 17);

    // A row deleted meanwhile: the minutes still report true, nothing written;
    // the hand-in of an exam the server no longer knows is refused.
    m_db->exec(QStringLiteral("DELETE FROM 考生表"));
    QVERIFY(SaveExamineeMinutes(QStringLiteral("e1"), QStringLiteral("K"), 13));
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
}

void TestExaminee::questionSet()
{
    m_db->addQuestions(QStringLiteral("Q"), 60);
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    // Positions run against the numbers: Q060 gets 61 - 60... that is, the last number gets
    // position 1 and Q001 gets position 60. Sorting by 发表号 instead of 顺序号 would therefore be
    // noticed.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号)"
                              " SELECT 'K', 'e1', 发表号, 61 - row_number() OVER (ORDER BY 发表号) FROM 总题库"));
    // Position 2 now refers to a question that the bank does not have.
    m_db->exec(QStringLiteral("UPDATE 考题库 SET 发表号 = 'gone' WHERE 顺序号 = 2"));
    beExaminee(QStringLiteral("e1"), QStringLiteral("55"));

    // 总题数 of the shared record limits the rows fetched: 50 of the 60 here, and all 60 once it is
    // raised to 500 below.
    CurrentExaminee.总题数 = 50;
    db::Recordset rows;
    QVERIFY(OpenExamQuestions(rows));
    QCOMPARE(rows.RecordCount(), 50);
    rows.MoveFirst();
    QCOMPARE(rows.toInt(QStringLiteral("顺序号")), 1);
    QCOMPARE(rows.text(QStringLiteral("发表号")), QStringLiteral("Q060"));
    QCOMPARE(rows.text(QStringLiteral("问题")), QStringLiteral("q"));
    QVERIFY(rows.isNull(QStringLiteral("答案")));   // until he has handed in
    QVERIFY(!rows.text(QStringLiteral("版本")).isEmpty());
    QCOMPARE(rows.fieldCount(), 35);   // the exam window's 34 and the version
    // The orphaned row is kept with empty question fields and not dropped, so the positions after
    // it do not shift.
    rows.MoveNext();
    QVERIFY(rows.isNull(QStringLiteral("发表号")));   // missing from the bank

    CurrentExaminee.总题数 = 500;
    QVERIFY(OpenExamQuestions(rows));
    QCOMPARE(rows.RecordCount(), 60);
    // A second copy of the 60 questions, all at position 100, gives 120 rows: equal positions and
    // repeated questions are not merged.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号)"
                              " SELECT 'K', 'e1', 发表号, 100 FROM 总题库"));
    QVERIFY(OpenExamQuestions(rows));
    QCOMPARE(rows.RecordCount(), 120);

    QVERIFY(FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    QVERIFY(OpenExamQuestions(rows));
    rows.MoveFirst();
    QCOMPARE(rows.text(QStringLiteral("答案")), QStringLiteral("A"));

    // A key that fits no session is not an error. The call succeeds with no rows, so callers have
    // to look at the count as well as the result.
    CurrentExaminee.SessionKey = QStringLiteral("00");
    QVERIFY(OpenExamQuestions(rows));
    QCOMPARE(rows.RecordCount(), 0);
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::pictures()
{
    // The lengths are given explicitly so that the byte arrays do not depend on a terminator: 2
    // bytes and 14 characters make 16.
    const QByteArray first("\xff\xd8 first picture", 16);
    const QByteArray second("GIF89a second", 13);
    m_db->addQuestion(QStringLiteral("P1"), QStringLiteral("2"), QStringLiteral("A"));
    m_db->addQuestion(QStringLiteral("P2"), QStringLiteral("2"), QStringLiteral("A"));
    m_db->addQuestion(QStringLiteral("P3"), QStringLiteral("2"), QStringLiteral("A"));
    m_db->exec(QStringLiteral("UPDATE 总题库 SET 图片 = 'jpg', 位图 = ?, 图片2 = 'gif', 位图2 = ? WHERE 发表号 = 'P1'"),
               {first, second});
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    // P1 and P2 belong to the set, P3 exists only in the bank. The pictures differ too: P1 has
    // two, P2 has none.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('K', 'e1', 'P1'), ('K', 'e1', 'P2')"));
    beExaminee(QStringLiteral("e1"), QStringLiteral("55"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MyTempTu.jpg"));
    auto fileBytes = [&path] {
        QFile f(path);
        // A missing file yields a text that equals neither picture, so a comparison fails clearly.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };
    auto writeOld = [&path] {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // At 1000 bytes the old file is longer than both pictures, so writing over it without
        // truncating would leave a tail.
        f.write(QByteArray(1000, 'x'));
    };

    writeOld();
    QVERIFY(ExtractRemoteQuestionPicture(QStringLiteral("P1"), path, 1));
    QCOMPARE(fileBytes(), first);   // replaced whole, no tail of the longer file
    // Selectors other than 1 and 2 also succeed before the hand-in; just 2 has to wait for it.
    for (int which : {0, 3})
        QVERIFY(ExtractRemoteQuestionPicture(QStringLiteral("P1"), path, which));
    // The explanation picture once he has handed in.
    QVERIFY(!ExtractRemoteQuestionPicture(QStringLiteral("P1"), path, 2));
    // Filled with old bytes again, so that the next comparison proves a new write.
    writeOld();
    QVERIFY(FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    QVERIFY(ExtractRemoteQuestionPicture(QStringLiteral("P1"), path, 2));
    QCOMPARE(fileBytes(), second);

    // Bytes without value: false, the file stays.
    QVERIFY(!ExtractRemoteQuestionPicture(QStringLiteral("P2"), path, 1));
    QCOMPARE(fileBytes(), second);
    // Not in his set, or not his session: the file goes.
    QVERIFY(!ExtractRemoteQuestionPicture(QStringLiteral("P3"), path, 1));
    QVERIFY(!QFile::exists(path));
    // The file was just removed, so it is put back to make its removal visible a second time.
    writeOld();
    beExaminee(QStringLiteral("e1"), QStringLiteral("56"));
    QVERIFY(!ExtractRemoteQuestionPicture(QStringLiteral("P1"), path, 1));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::answers()
{
    m_db->addQuestion(QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("B"), 2);
    m_db->addQuestion(QStringLiteral("A2"), QStringLiteral("14"), QStringLiteral("ab"), 3);
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55"));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e2"), QStringLiteral("66"));
    // The first row is marked with x, so that storing an answer can be seen to clear 标记人. The row
    // of e2 is there for the attempt on another examinee's question.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号, 标记人) VALUES"
                              " ('K', 'e1', 'A1', 1, 'x'), ('K', 'e1', 'A2', 2, ''), ('K', 'e2', 'A1', 1, '')"));
    beExaminee(QStringLiteral("e1"), QStringLiteral("55"));
    CurrentExaminee.总题数 = 2;
    db::Recordset rows;
    QVERIFY(OpenExamQuestions(rows));
    rows.MoveFirst();
    const int key1 = rows.toInt(QStringLiteral("主键"));
    // The version is what a later save must present. It identifies the state of the row that was
    // read, so a save based on an older state can be turned away.
    const QString version1 = rows.text(QStringLiteral("版本"));
    rows.MoveNext();
    const int key2 = rows.toInt(QStringLiteral("主键"));

    // The time of the answer comes from the caller, so a value a minute ahead shows that it is
    // stored as given.
    const QDateTime at = Now().addSecs(60);
    auto score = [this](int key) {
        return m_db->scalar(QStringLiteral("SELECT 考试得分 FROM 考题库 WHERE 主键 = ?"), {key}).toFloat();
    };
    ExamAnswerResult r = SaveExamAnswer(key1, version1, QStringLiteral("B"), at);
    QCOMPARE(r.status, ExamAnswerResult::Stored);
    // The server scores while storing: the right answer earns the full 2 points of A1, and the
    // change to C below takes them back to 0.
    QCOMPARE(score(key1), 2.0f);
    QVERIFY(r.version != version1);
    db::Recordset row = m_db->query(QStringLiteral("SELECT 考试回答, 考试得分, 考试时间, 标记人 FROM 考题库 WHERE 主键 = ?"), {key1});
    row.MoveFirst();
    QCOMPARE(row.text(QStringLiteral("考试回答")), QStringLiteral("B"));
    QCOMPARE(row.toDateTime(QStringLiteral("考试时间")), at);
    QCOMPARE(row.text(QStringLiteral("标记人")), QString());

    // The version read before is stale now; the new one stores again.
    QCOMPARE(SaveExamAnswer(key1, version1, QStringLiteral("C"), at).status, ExamAnswerResult::Changed);
    // The result of the first save carries the new version, so the next save needs no fresh read
    // of the row.
    r = SaveExamAnswer(key1, r.version, QStringLiteral("C"), at);
    QCOMPARE(r.status, ExamAnswerResult::Stored);
    QCOMPARE(score(key1), 0.0f);

    // Reads the rows and their versions again; the last one is A2 at position 2.
    rows.Requery();
    rows.MoveLast();
    QCOMPARE(SaveExamAnswer(key2, rows.text(QStringLiteral("版本")), QStringLiteral("AB"), at).status,
             ExamAnswerResult::Stored);
    // Scoring is case-sensitive: AB against the expected ab earns none of the 3 points.
    QCOMPARE(score(key2), 0.0f);

    // Another examinee's row, or a finished exam: refused.
    const int otherKey = m_db->count(QStringLiteral("SELECT 主键 FROM 考题库 WHERE 考试人 = 'e2'"));
    // The current version of e2's row, so that the refusal can only come from the row belonging to
    // someone else and not from a stale version.
    const QString otherVersion = m_db->scalar(QStringLiteral("SELECT xmin::text FROM 考题库 WHERE 考试人 = 'e2'")).toString();
    QCOMPARE(SaveExamAnswer(otherKey, otherVersion, QStringLiteral("B"), at).status, ExamAnswerResult::Changed);
    QVERIFY(FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    // The hand-in may have changed the row, so its version is read again. With a current version
    // the answer must be Over and not Changed.
    rows.Requery();
    rows.MoveFirst();
    QCOMPARE(SaveExamAnswer(key1, rows.text(QStringLiteral("版本")), QStringLiteral("B"), at).status,
             ExamAnswerResult::Over);
    QCOMPARE(m_messages->count(), 0);
}

void TestExaminee::lostServer()
{
    RemoteConnStr = NoServer;
    // The record is filled by hand because no login is possible; the routines below then have an
    // examinee and a key to send.
    CurrentExaminee.考类 = QStringLiteral("K");
    CurrentExaminee.考试人 = QStringLiteral("e1");
    CurrentExaminee.SessionKey = QStringLiteral("00");
    QCOMPARE(ProveExamineePassword(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55")),
             ExamineeProof::Failed);
    // Unreachable is kept apart from Changed and Over, so a caller can tell a lost connection from
    // a refused answer.
    QCOMPARE(SaveExamAnswer(1, QStringLiteral("1"), QStringLiteral("A"), Now()).status, ExamAnswerResult::Unreachable);
    db::Recordset rows;
    QVERIFY(!OpenExamQuestions(rows));
    QVERIFY(!ExtractRemoteQuestionPicture(QStringLiteral("P1"), QStringLiteral("/nonexistent/x.jpg"), 1));
    // Up to here the failures come back as results alone, and telling the user is left to the
    // caller.
    QCOMPARE(m_messages->count(), 0);

    QVERIFY(!LoginExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("55")));
    QVERIFY(!SaveExamineeMinutes(QStringLiteral("e1"), QStringLiteral("K"), 1));
    QVERIFY(!FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    // These three announce the failure themselves, one message each, so a caller adding its own
    // would show it twice.
    QCOMPARE(m_messages->texts(), QStringList(3, RemoteDbErrorText));
    // MarkExaminee() reports the failure by an empty text and adds no message; the count stays at
    // 3.
    QCOMPARE(MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")), QString());
    QCOMPARE(m_messages->count(), 3);
}

QTEST_GUILESS_MAIN(TestExaminee)
#include "tst_examinee.moc"
