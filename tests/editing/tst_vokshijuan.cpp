// The paper routines below the windows: the paper list, deleting a paper
// with its questions (all or nothing), making a paper current, setting the questions' codes to
// the paper's, and the cleaning of typed numbers.
#include "PaperFixture.h"
#include "core/VokMain.h"
#include "editing/VokShiJuan.h"

#include <QtTest>

using namespace fixture;

// Runs the paper routines against a bank built anew for each test: init() makes it, the test calls
// a routine and counts rows in the tables afterwards, and cleanup() destroys it. The routines also
// work through the shared CurrentUser, CurrentPaper and LocalConnStr, which several tests change
// and do not put back, so a test depends on init() for its starting state. Failures are provoked
// with failOn() on one table and statement, or with a connection string that cannot open the bank.
class TestVokShiJuan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void paperList();
    void paperListFailure();
    void deleteRemovesQuestionsPaperAndEveryMockTest();
    void deleteIsAllOrNothing_data();
    void deleteIsAllOrNothing();
    void makeCurrent();
    void makeCurrentWithoutUserRow();
    void codeAssignments_data();
    void codeAssignments();
    void setQuestionCodes();
    void setQuestionCodesFailure();
    void noPaperNumberTouchesNothing_data();
    void noPaperNumberTouchesNothing();
    void cleaning_data();
    void cleaning();

private:
    std::unique_ptr<Bank> m_bank;
};

void TestVokShiJuan::init()
{
    m_bank = standardBank();
    QVERIFY(m_bank);
}

void TestVokShiJuan::cleanup()
{
    m_bank.reset();
}

// Every paper in 排序 order, with the names of its codes and the code of its 难度.
void TestVokShiJuan::paperList()
{
    db::Recordset papers;
    QVERIFY(ReadLocalPaperList(papers, nullptr));
    QCOMPARE(papers.fieldCount(), 17);
    QStringList ids;
    for (papers.MoveFirst(); !papers.isEOF(); papers.MoveNext())
        ids << papers.text(QStringLiteral("编号"));
    QCOMPARE(ids, (QStringList{"P1", "P2", "P3"}));
    // The loop above ended at EOF, so the cursor has to return to P1 before its fields can be
    // read.
    papers.MoveFirst();
    QCOMPARE(papers.text(QStringLiteral("类别")), QStringLiteral("计算机基础"));
    QCOMPARE(papers.text(QStringLiteral("难度")), QStringLiteral("3"));
    QCOMPARE(papers.text(QStringLiteral("未审题数")), QStringLiteral("2"));
    papers.MoveNext();
    QCOMPARE(papers.text(QStringLiteral("类别")), QString());   // a code in no list
}

void TestVokShiJuan::paperListFailure()
{
    const QString password = QStringLiteral("NotTheBankPassword");
    // The wrong password exists only in this connection string, so finding it in the error text
    // would mean that the message leaks the string.
    LocalConnStr = db::localConnectionString(m_bank->folder().bankPath(), password);
    db::Recordset papers;
    QString error;
    QVERIFY(!ReadLocalPaperList(papers, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!error.contains(password));
}

void TestVokShiJuan::deleteRemovesQuestionsPaperAndEveryMockTest()
{
    // P3 is the current paper while it is deleted. The last check shows that the deletion does not
    // choose another: the current number still says P3 although the paper is gone.
    CurrentUser.试卷号 = QStringLiteral("P3");
    QVERIFY(DeletePaperWithQuestions(QStringLiteral("P3")));
    QCOMPARE(questionsOf(QStringLiteral("P3")), 0);
    QCOMPARE(papers(QStringLiteral("P3")), 0);
    // Every user's stored test goes; a row without 考试人 stays.
    QCOMPARE(mockRows(), 1);
    QCOMPARE(questionsOf(QStringLiteral("P1")), 3);
    QCOMPARE(papers(QStringLiteral("P1")), 1);
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P3"));
}

void TestVokShiJuan::deleteIsAllOrNothing_data()
{
    // Each row names the one table whose DELETE is made to fail.
    QTest::addColumn<QString>("table");
    QTest::newRow("questions") << "总题库";
    QTest::newRow("paper") << "试卷库";
    QTest::newRow("mock tests") << "考题库";
}

void TestVokShiJuan::deleteIsAllOrNothing()
{
    QFETCH(QString, table);
    failOn(table, QStringLiteral("DELETE"));
    QVERIFY(!DeletePaperWithQuestions(QStringLiteral("P3")));
    // These are the counts of the untouched bank: 12 questions, 1 paper, 5 mock test rows.
    // Whichever of the three deletes fails, the two others must leave no trace, which needs one
    // transaction around them all.
    QCOMPARE(questionsOf(QStringLiteral("P3")), 12);
    QCOMPARE(papers(QStringLiteral("P3")), 1);
    QCOMPARE(mockRows(), 5);
}

void TestVokShiJuan::makeCurrent()
{
    QVERIFY(MakePaperCurrent(QStringLiteral("P1")));
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));
    QCOMPARE(CurrentPaper.名称, QStringLiteral("第一套"));
    // The choice has to reach the user's row as well as memory.
    QCOMPARE(scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = '单机用户'")).toString(), QStringLiteral("P1"));
}

void TestVokShiJuan::makeCurrentWithoutUserRow()
{
    // No row of 用户表 belongs to this user, so the new number cannot be stored. Memory must then
    // keep P2 and load no paper, or it would disagree with the database.
    CurrentUser.用户号 = QStringLiteral("nobody");
    CurrentUser.试卷号 = QStringLiteral("P2");
    QVERIFY(!MakePaperCurrent(QStringLiteral("P1")));
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P2"));
    QVERIFY(CurrentPaper.名称.isEmpty());
}

void TestVokShiJuan::codeAssignments_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("assigned");
    // The five codes stand in the order 位置, 阶段, 类别, 性质, 难度, and the assignments come out in the
    // same order.
    QTest::newRow("all set, trimmed") << QStringList{" 1001 ", "20", "2001", "2", "3"}
                                      << QStringList{"位置=1001", "阶段=20", "类别=2001", "性质=2", "难度=3"};
    // 位置 is the exception among the codes: blank, it is still assigned and clears the column,
    // while a blank in one of the other four produces no assignment.
    QTest::newRow("empty 位置 empties it") << QStringList{"", "20", "", "", ""} << QStringList{"位置=", "阶段=20"};
    QTest::newRow("blank codes leave the others") << QStringList{"10", " ", "", "  ", ""} << QStringList{"位置=10"};
}

void TestVokShiJuan::codeAssignments()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, assigned);
    QStringList got;
    // Joining column and code into one string lets a single comparison check the names, the
    // values, their order and that nothing extra was assigned.
    for (const auto& [column, code] : PaperCodeAssignments({codes[0], codes[1], codes[2], codes[3], codes[4]}))
        got << column + QLatin1Char('=') + code;
    QCOMPARE(got, assigned);
}

void TestVokShiJuan::setQuestionCodes()
{
    // Only 类别 has a code here. The questions of P1 therefore get 2002 and an emptied 位置, but keep
    // 阶段 10 and 性质 1.
    QVERIFY(SetQuestionCodesFromPaper(QStringLiteral("P1"), {QString(), QString(), QStringLiteral("2002"), QString(), QString()}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 = 'P1' AND 位置 = '' AND 阶段 = '10'"
                                  " AND 类别 = '2002' AND 性质 = '1'")),
             3);
    // Other papers keep theirs.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 = 'P3' AND 类别 = '10'")), 12);
}

void TestVokShiJuan::setQuestionCodesFailure()
{
    failOn(QStringLiteral("总题库"), QStringLiteral("UPDATE"));
    QVERIFY(!SetQuestionCodesFromPaper(QStringLiteral("P1"), {QStringLiteral("10"), {}, {}, {}, {}}));
}

void TestVokShiJuan::noPaperNumberTouchesNothing_data()
{
    QTest::addColumn<QString>("paperNo");
    QTest::newRow("empty") << "";
    QTest::newRow("one blank") << " ";
}

void TestVokShiJuan::noPaperNumberTouchesNothing()
{
    // The questions of no paper are nobody's paper to delete or recode.
    QFETCH(QString, paperNo);
    // The question carries the very number under test, so a routine that went on to its WHERE
    // clause would match this row and delete it or change its 位置 from 1007 to 10.
    insertRow(QStringLiteral("总题库"), {{QStringLiteral("发表号"), QStringLiteral("无卷题")},
                                         {QStringLiteral("试卷号"), paperNo},
                                         {QStringLiteral("位置"), QStringLiteral("1007")}});
    QVERIFY(!DeletePaperWithQuestions(paperNo));
    QVERIFY(!SetQuestionCodesFromPaper(paperNo, {QStringLiteral("10"), {}, {}, {}, {}}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 发表号 = '无卷题' AND 位置 = '1007'")), 1);
    QCOMPARE(mockRows(), 5);
}

void TestVokShiJuan::cleaning_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("count");
    QTest::newRow("plain") << "12" << "12" << "12";
    // The one row where the two cleaners part: the order is read as 12, the count falls to 0.
    QTest::newRow("full-width with blanks") << " １２ " << "12" << "0";
    QTest::newRow("no number") << "abc" << "0" << "0";
    QTest::newRow("empty") << "" << "0" << "0";
    QTest::newRow("fraction") << "12.5" << "12.5" << "12.5";
    // Text after the leading digits is dropped and does not make the whole entry 0.
    QTest::newRow("leading number") << "7道" << "7" << "7";
}

void TestVokShiJuan::cleaning()
{
    QFETCH(QString, typed);
    QFETCH(QString, order);
    QFETCH(QString, count);
    QCOMPARE(CleanPaperOrder(typed), order);
    QCOMPARE(CleanPaperCount(typed), count);
}

QTEST_MAIN(TestVokShiJuan)
#include "tst_vokshijuan.moc"
