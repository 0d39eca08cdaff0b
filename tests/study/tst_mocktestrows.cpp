// The stored mock test below its window: the joined query's rows and order,
// the answer written to both tables at once (or not at all), the mark, the
// sums and the result text.
#include "StudyFixture.h"
#include "core/VokLocal.h"
#include "core/VokStudyScope.h"
#include "platform/ui/Clock.h"
#include "study/MockTest.h"

#include <QtTest>

using namespace study_test;

// Drives MockTestRows and the mock-test functions against a bank that init makes anew for every
// test and data row. Questions go into 总题库, openTest draws them into 考题库 and opens m_rows on the
// joined rows, and the tests then act on the current row. Results are checked twice, in the row
// held by m_rows and by separate queries through local(), so that a row and a bank which drift
// apart are noticed. The bank must exist before openTest, and the rows must be closed before it
// goes.
class TestMockTestRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rowsInKindOrder();
    void atMostOneHundredTwentyOfTheUsersRows();
    void answerWritesBothTables_data();
    void answerWritesBothTables();
    void failedAnswerWritesNeither_data();
    void failedAnswerWritesNeither();
    void markWritesTheTestRow();
    void answerMatches_data();
    void answerMatches();
    void sums();
    void resultText_data();
    void resultText();

private:
    void openTest();
    // Asks the bank itself, not the row in memory. The query needs exactly one placeholder, filled
    // with the 发表号 of the current row, so m_rows must stand on a row when this is called.
    QVariant bankValue(const QString& sql) { return local().scalar(sql, {m_rows.text(QStringLiteral("发表号"))}); }

    std::unique_ptr<StudyBank> m_bank;
    std::unique_ptr<ui::ManualClock> m_clock;
    MockTestRows m_rows;
};

void TestMockTestRows::init()
{
    m_bank = std::make_unique<StudyBank>();
    // A fixed time, since answerWritesBothTables expects 考试时间 to be exactly "2024-05-06 09:30:15".
    m_clock = std::make_unique<ui::ManualClock>(QDateTime(QDate(2024, 5, 6), QTime(9, 30, 15)));
    // openTest opens the rows of this user, and the tests compare 考试人 with the same name, so it is
    // set again before each test.
    CurrentUser.用户号 = SingleMachineUser;
}

void TestMockTestRows::cleanup()
{
    // m_rows outlives the single test, so it lets go of its rows here, while the bank they came
    // from still exists.
    m_rows.close();
    m_clock.reset();
    m_bank.reset();
}

void TestMockTestRows::openTest()
{
    // The tests add far fewer than 120 questions and count on each one being drawn.
    QVERIFY(BuildMockTest(ScopeClause{}, 120));
    m_rows.open(LocalConnStr, CurrentUser.用户号);
    // SaveAnswer, SaveMark and text work on the current row, so the tests start on the first one.
    m_rows.records().MoveFirst();
}

void TestMockTestRows::rowsInKindOrder()
{
    // Kinds stored as text: "10" after "9", and the absolute value of "-3".
    const char* kinds[] = {"10", "2", "9", "0", "-3", "2", "15"};
    // Kind "2" is given to q1 and q5, so the order within one kind can be checked as well.
    for (int i = 0; i < 7; ++i)
        addQuestion(QStringLiteral("q%1").arg(i), 10 * i, QString::fromLatin1(kinds[i]), QStringLiteral("A"));
    openTest();
    QStringList order;
    QVector<int> keys;
    db::Recordset& rs = m_rows.records();
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        order << rs.text(QStringLiteral("性质"));
        keys << rs.toInt(QStringLiteral("主键"));
        QVERIFY(m_rows.hasQuestion());
    }
    // By absolute value the kinds run 0, 2, 2, 3, 9, 10, 15. Sorting as text would put "10" before
    // "2", and sorting by signed value would put "-3" first.
    QCOMPARE(order, (QStringList{"0", "2", "2", "-3", "9", "10", "15"}));
    QVERIFY(keys.at(1) < keys.at(2));   // within a kind in drawing order
}

void TestMockTestRows::atMostOneHundredTwentyOfTheUsersRows()
{
    addQuestions(5);
    openTest();
    // Every added row names the same question q01. The join must give a row for each of them, and
    // 130 are enough to pass the limit of 120.
    for (int i = 0; i < 130; ++i)
        insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), SingleMachineUser}, {QStringLiteral("发表号"), QStringLiteral("q01")}});
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), QStringLiteral("other")}, {QStringLiteral("发表号"), QStringLiteral("q01")}});
    // The user number is compared exactly.
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), QStringLiteral("单机用户 ")}, {QStringLiteral("发表号"), QStringLiteral("q01")}});
    // openTest read the rows before these inserts, so they are read again.
    m_rows.open(LocalConnStr, CurrentUser.用户号);
    QCOMPARE(m_rows.records().RecordCount(), 120);
    db::Recordset& rs = m_rows.records();
    // The count alone would also be 120 if a foreign row had taken the place of one of the user's,
    // so the user of each row is checked too.
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        QCOMPARE(rs.text(QStringLiteral("考试人")), SingleMachineUser);
}

void TestMockTestRows::answerWritesBothTables_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << "B" << "B" << true;
    QTest::newRow("wrong") << "B" << "C" << false;
    QTest::newRow("case counts") << "abc" << "ABC" << false;
    // The stored answer is not trimmed here, unlike in StudyAnswerIsRight, which takes " C " as
    // equal to "C".
    QTest::newRow("stored blank counts") << "AB " << "AB" << false;
    // An empty answer is still an answer: it is written, scores 0 and raises 答题数 from 4 to 5.
    QTest::newRow("empty answer") << "B" << "" << false;
}

void TestMockTestRows::answerWritesBothTables()
{
    QFETCH(QString, stored);
    QFETCH(QString, given);
    QFETCH(bool, right);
    // From 4 answers with 3 right, a right answer must lead to 5 and 4, a wrong one to 5 and 3.
    // The 2.5 points show that a fraction survives in 考试得分.
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), stored,
                {{QStringLiteral("得分数"), 2.5}, {QStringLiteral("答题数"), 4}, {QStringLiteral("答对数"), 3}});
    openTest();
    // The mark is put in behind the back of m_rows and the rows are opened again, so that both
    // bank and row carry a mark for SaveAnswer to remove.
    local().execute(QStringLiteral("UPDATE 考题库 SET 标记人 = '单机用户'"));
    m_rows.open(LocalConnStr, CurrentUser.用户号);
    m_rows.records().MoveFirst();

    QCOMPARE(m_rows.SaveAnswer(given), right);
    QCOMPARE(bankValue(QStringLiteral("SELECT 考试回答 FROM 考题库 WHERE 发表号 = ?")).toString(), given);
    QCOMPARE(bankValue(QStringLiteral("SELECT 标记人 FROM 考题库 WHERE 发表号 = ?")).toString(), QString());
    QCOMPARE(bankValue(QStringLiteral("SELECT 考试得分 FROM 考题库 WHERE 发表号 = ?")).toDouble(), right ? 2.5 : 0.0);
    QCOMPARE(bankValue(QStringLiteral("SELECT 考试时间 FROM 考题库 WHERE 发表号 = ?")).toString(),
             QStringLiteral("2024-05-06 09:30:15"));
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 5);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答对数")), right ? 4 : 3);
    // The row holds what the bank holds; a second answer counts again.
    QCOMPARE(m_rows.text(QStringLiteral("考试回答")), given);
    m_rows.SaveAnswer(given);
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 6);
}

void TestMockTestRows::failedAnswerWritesNeither_data()
{
    QTest::addColumn<QString>("trigger");
    // The answer counts are written in the table of 总题库 that holds them.
    QTest::newRow("question row fails")
        << "CREATE TRIGGER brx_fail BEFORE UPDATE ON 总题库_答题 BEGIN SELECT RAISE(ABORT, 'no'); END";
    // The two triggers fail one write each. Whichever table is written first, one of these cases
    // fails after the other table was already changed, and that change must be taken back.
    QTest::newRow("test row fails")
        << "CREATE TRIGGER brx_fail BEFORE UPDATE ON 考题库 BEGIN SELECT RAISE(ABORT, 'no'); END";
}

void TestMockTestRows::failedAnswerWritesNeither()
{
    QFETCH(QString, trigger);
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("B"), {{QStringLiteral("答题数"), 4}});
    openTest();
    // The trigger comes after openTest, so that building the test does not meet it and the answer
    // does.
    local().execute(trigger);

    QVERIFY_THROWS_EXCEPTION(db::Error, m_rows.SaveAnswer(QStringLiteral("B")));
    QCOMPARE(bankValue(QStringLiteral("SELECT 考试回答 FROM 考题库 WHERE 发表号 = ?")).toString(), QString());
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 4);
    // The row in memory must fall back as well: old answer, old count and no edit left open.
    // Otherwise it would show an answer the bank does not hold.
    QCOMPARE(m_rows.text(QStringLiteral("考试回答")), QString());
    QCOMPARE(m_rows.records().toInt(QStringLiteral("答题数")), 4);
    QVERIFY(!m_rows.records().editing());

    // Once the fault is gone the same row takes the answer.
    local().execute(QStringLiteral("DROP TRIGGER brx_fail"));
    QVERIFY(m_rows.SaveAnswer(QStringLiteral("B")));
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 5);
}

void TestMockTestRows::markWritesTheTestRow()
{
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("B"));
    openTest();
    m_rows.SaveMark(SingleMachineUser);
    QCOMPARE(bankValue(QStringLiteral("SELECT 标记人 FROM 考题库 WHERE 发表号 = ?")).toString(), SingleMachineUser);
    // A mark is not an answer, so the question's count stays at 0.
    QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 0);

    local().execute(QStringLiteral("CREATE TRIGGER brx_fail BEFORE UPDATE ON 考题库 BEGIN SELECT RAISE(ABORT, 'no'); END"));
    QVERIFY_THROWS_EXCEPTION(db::Error, m_rows.SaveMark(QStringLiteral("other")));
    // After the failed write the row still shows the earlier mark, not "other".
    QCOMPARE(m_rows.text(QStringLiteral("标记人")), SingleMachineUser);
}

void TestMockTestRows::answerMatches_data()
{
    // The columns are QVariant so that a missing value can be told from an empty text.
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("right");
    QTest::addColumn<bool>("matches");
    QTest::newRow("equal") << QVariant(QStringLiteral("AC")) << QVariant(QStringLiteral("AC")) << true;
    QTest::newRow("both empty") << QVariant(QString()) << QVariant(QStringLiteral("")) << true;
    QTest::newRow("trailing blank") << QVariant(QStringLiteral("AC")) << QVariant(QStringLiteral("AC ")) << false;
    QTest::newRow("case") << QVariant(QStringLiteral("abc")) << QVariant(QStringLiteral("ABC")) << false;
    QTest::newRow("no answer given") << QVariant() << QVariant(QStringLiteral("A")) << false;
    // A missing value matches nothing, not even another missing one, while two empty texts do
    // match.
    QTest::newRow("no values") << QVariant() << QVariant() << false;
}

void TestMockTestRows::answerMatches()
{
    QFETCH(QVariant, given);
    QFETCH(QVariant, right);
    QFETCH(bool, matches);
    QCOMPARE(MockAnswerMatches(given, right), matches);
}

void TestMockTestRows::sums()
{
    // The kinds 1, 2, 8 and 14 rise with the identifiers, so the rows come as q1 to q4 and the
    // answers below meet their questions in that order.
    addQuestion(QStringLiteral("q1"), 10, QStringLiteral("1"), QStringLiteral("A"), {{QStringLiteral("得分数"), 1}});
    addQuestion(QStringLiteral("q2"), 20, QStringLiteral("2"), QStringLiteral("B"), {{QStringLiteral("得分数"), 2}});
    addQuestion(QStringLiteral("q3"), 30, QStringLiteral("8"), QStringLiteral("AB"), {{QStringLiteral("得分数"), 2}});
    addQuestion(QStringLiteral("q4"), 40, QStringLiteral("14"), QStringLiteral("x"), {{QStringLiteral("得分数"), 5}});
    openTest();
    db::Recordset& rs = m_rows.records();
    // The third answer, "A" against "AB", is wrong; the other three are right when given.
    for (const QString& answer : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("x")}) {
        m_rows.SaveAnswer(answer);
        rs.MoveNext();
    }
    // The last question was deleted after it was answered: it counts nowhere
    // (and, without a kind, comes first).
    local().execute(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 = 'q4'"));
    m_rows.open(LocalConnStr, CurrentUser.用户号);
    int notified = 0;
    // Set after the rows are open, so that it counts the moves made by SumMockTest.
    rs.onMoveComplete = [&] { ++notified; };

    QVector<bool> right;
    const MockTestScore result = SumMockTest(rs, &right);
    // q1 and q2 give 1 + 2 = 3 points out of 1 + 2 + 2 = 5. The 5 points of the deleted q4 are in
    // neither sum.
    QCOMPARE(result.score, 3.0);
    QCOMPARE(result.total, 5.0);
    // One entry per row in row order: q4, q1, q2, q3.
    QCOMPARE(right, (QVector<bool>{false, true, true, false}));
    QCOMPARE(rs.AbsolutePosition(), 4);
    // Walking four rows must notify once, and the handler must be back in place afterwards, with
    // the last row current.
    QCOMPARE(notified, 1);
    QVERIFY(rs.onMoveComplete);
}

void TestMockTestRows::resultText_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("text");
    // The numbers are passed as ready text, so the rows below test how they are formatted and not
    // just their values.
    const auto text = [](const char* score, const char* total, const char* percent) {
        return QStringLiteral("考试得分：【%1分】，总分：【%2分】。\r\n\r\n----> 百分制成绩为：【%3分】。")
            .arg(QLatin1String(score), QLatin1String(total), QLatin1String(percent));
    };
    QTest::newRow("3 of 5") << 3.0 << 5.0 << text("3", "5", "60.00");
    // A total of 0 is shown as 100, and the percentage is 0.00 instead of a division by zero.
    QTest::newRow("no points at all") << 0.0 << 0.0 << text("0", "100", "0.00");
    // 1 / 32 is exactly 3.125 percent, a true tie in binary. Rounding to even would give 3.12.
    QTest::newRow("1 of 32 rounds half up") << 1.0 << 32.0 << text("1", "32", "3.13");
    QTest::newRow("halves") << 2.5 << 7.5 << text("2.5", "7.5", "33.33");
    QTest::newRow("full 120") << 120.0 << 120.0 << text("120", "120", "100.00");
    // As a double, 0.1 + 0.2 lies slightly above 0.3, and that error must not reach the text.
    QTest::newRow("tenths summed") << 0.1 + 0.2 << 1.0 << text("0.3", "1", "30.00");
}

void TestMockTestRows::resultText()
{
    QFETCH(double, score);
    QFETCH(double, total);
    QFETCH(QString, text);
    QCOMPARE(MockTestResultText({score, total}), text);
}

QTEST_MAIN(TestMockTestRows)
#include "tst_mocktestrows.moc"
