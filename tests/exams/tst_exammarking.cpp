// Marking an examinee's set and ranking a category on the central bank: the
// exact comparison of answers, the counts per kind, the percentage and its
// rounding, the report text, failures that write nothing, and the ranks.
#include "ExamFixture.h"
#include "platform/ui/MessageRecorder.h"
#include "exams/VokSqlKuExam.h"

using namespace exams_test;

namespace {

// One question as it goes into the bank, together with what the examinee answered. The texts are
// bare pointers, so whoever builds an Item at run time must keep the bytes alive until giveSet has
// read them.
struct Item {
    const char* id;
    const char* kind;
    const char* answer;
    double points;
    QVariant given;   // the examinee's answer; invalid: unanswered
};

} // namespace

class TestExamMarking : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void reportOfAMixedSet();
    void examineeMarksHimself();
    void percentageRounding_data();
    void percentageRounding();
    void markingTakesTheCurrentQuestions();
    void failureWritesNothing_data();
    void failureWritesNothing();
    void rankingOrder();
    void categoryMarkAndRank();
    void emptyCategoryRanksNobody();

private:
    // Puts the items into 总题库 and into the examinee's set, with his answers.
    void giveSet(const QString& examinee, const QList<Item>& items);
    // Lists name and rank for the examinees of every category, ordered by rank, so one string
    // comparison checks the whole ranking and also shows that other categories were left alone.
    QString rankOrder();

    std::unique_ptr<ExamServer> m_db;
    std::unique_ptr<ui::MessageRecorder> m_messages;
};

// Qt Test runs this before each test function and before each data row, so a row never sees the
// sets or marks of the row before it.
void TestExamMarking::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    // The recorder is in place before the test body runs, so a count of 0 at the end covers all
    // messages of that test.
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_db->beAdministrator();
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
}

// Resetting a pointer that is still null does nothing, so this also works when init did not get as
// far as creating both objects.
void TestExamMarking::cleanup()
{
    m_messages.reset();
    m_db.reset();
}

void TestExamMarking::giveSet(const QString& examinee, const QList<Item>& items)
{
    // The examinee is added only when he is missing, so a test may create him first with a
    // password of its own. Otherwise his password is "pw-" and his name, as "pw-e1", which the
    // login test relies on.
    if (m_db->count(QStringLiteral("SELECT count(*) FROM 考生表 WHERE 考类 = 'K' AND 考试人 = ?"), {examinee}) == 0)
        m_db->addExaminee(QStringLiteral("K"), examinee, QStringLiteral("pw-") + examinee);
    int n = 0;
    for (const Item& item : items) {
        // The examinee's name is put before the id, so "Q1" given to e1 and to e2 makes two bank
        // questions, e1-Q1 and e2-Q1, that can be changed or deleted separately.
        const QString id = examinee + QLatin1Char('-') + QString::fromUtf8(item.id);
        m_db->addQuestion(id, QString::fromUtf8(item.kind), QString::fromUtf8(item.answer), item.points);
        // Only the position and the answer are stored here. Kind, right answer and points are left
        // to the marking, which takes them from the bank. Positions start at 1 again on every
        // call.
        m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号, 考试回答) VALUES ('K', ?, ?, ?, ?)"),
                   {examinee, id, ++n, item.given});
    }
}

QString TestExamMarking::rankOrder()
{
    return m_db->scalar(QStringLiteral("SELECT string_agg(考试人 || '=' || 考类排名, ' ' ORDER BY 考类排名) FROM 考生表"))
        .toString();
}

void TestExamMarking::reportOfAMixedSet()
{
    // The points add up to 13.5. Q1, Q2, Q4 and Q7 are right and bring 0.5 + 1 + 2 + 1 = 4.5,
    // which is 33.33 percent.
    giveSet(QStringLiteral("e1"),
            {{"Q1", "0", "E", 0.5, QStringLiteral("E")},
             {"Q2", "1", "A", 1, QStringLiteral("A")},
             {"Q3", "2", "B", 1, QStringLiteral("C")},
             {"Q4", "8", "AB", 2, QStringLiteral("AB")},
             {"Q5", "14", "ab", 2, QStringLiteral("AB")},     // case counts
             {"Q6", "15", "AB", 5, QStringLiteral("AB ")},    // so does a blank
             {"Q7", "16", "X", 1, QStringLiteral("X")},       // no group, still judged
             {"Q8", "2", "A", 1, QVariant()}});               // unanswered
    // The six groups add up to 7 questions and 3 right ones, one less than the totals 8 and 4,
    // because Q7 of kind 16 counts in the totals only. The unanswered Q8 makes the single choice
    // group 0/2.
    const QString expected = QStringLiteral(
        "[考生]：e1　　　　　[考类]：K\r\n\r\n"
        "总题数：8　　总对数：4　　总题分：13.5　　考生综合得分：4.5\r\n\r\n"
        "知识题：1/1　　　判断题：1/1　　　单选题：0/2\r\n\r\n"
        "多选题：1/1　　　填空题：0/1　　　解答题：0/1\r\n\r\n"
        "折算为百分制后，[实际得分] = 33.33 分。");
    QCOMPARE(MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")), expected);
    // Marking again gives the same.
    QCOMPARE(MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")), expected);
    QCOMPARE(m_messages->count(), 0);

    db::Recordset row = m_db->query(QStringLiteral("SELECT * FROM 考生表 WHERE 考试人 = 'e1'"));
    row.MoveFirst();
    QCOMPARE(row.toInt(QStringLiteral("总题数")), 8);
    QCOMPARE(row.toInt(QStringLiteral("总对数")), 4);
    QCOMPARE(row.toInt(QStringLiteral("单选题数")), 2);
    QCOMPARE(row.toInt(QStringLiteral("单选对数")), 0);
    QCOMPARE(row.toInt(QStringLiteral("多选对数")), 1);
    // Compared in single precision, so digits beyond what a float holds do not matter.
    QCOMPARE(float(row.toDouble(QStringLiteral("百分分"))), 33.33f);
    QCOMPARE(row.toDouble(QStringLiteral("总题分")), 13.5);
    QCOMPARE(row.toInt(QStringLiteral("考类排名")), 990000);   // marking does not rank
    // A question earns its full points or nothing. In order of position the scores add up to the
    // 4.5 of the report, with 0 for the wrong and the unanswered ones.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT string_agg(考试得分::text, ',' ORDER BY 顺序号) FROM 考题库")).toString(),
             QStringLiteral("0.5,1,0,2,0,0,1,0"));
}

void TestExamMarking::examineeMarksHimself()
{
    giveSet(QStringLiteral("e1"), {{"Q1", "2", "A", 1, QStringLiteral("A")}});
    // Drops the administrator set by init, so that the marking below has only the examinee's
    // session to rest on.
    ResetCurrentUser();
    QVERIFY(LoginExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("pw-e1")));
    // Not while his exam is open: the figures would tell him which answers
    // are right.
    QCOMPARE(MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")), QString());
    // Handing in is the only step between the refused call and the same call that now succeeds.
    QVERIFY(FinishExaminee(QStringLiteral("e1"), QStringLiteral("K")));
    QVERIFY(MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")).endsWith(QStringLiteral("= 100 分。")));

    // Not another examinee, and not with a session that is not his.
    giveSet(QStringLiteral("e2"), {{"Q1", "2", "A", 1, QStringLiteral("A")}});
    // The session of e1 is genuine and his exam is handed in, yet it does not reach the set of e2.
    QCOMPARE(MarkExaminee(QStringLiteral("e2"), QStringLiteral("K")), QString());
    // The name still fits and the exam is still handed in. Only the key is wrong, and that alone
    // must be enough for a refusal.
    CurrentExaminee.SessionKey = QStringLiteral("guess");
    QCOMPARE(MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")), QString());
    // The refusals show up as an empty report only, with no message to the user.
    QCOMPARE(m_messages->count(), 0);
}

void TestExamMarking::percentageRounding_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("shown");
    QTest::newRow("17 of 30") << 30 << 17 << 1.0 << "56.67";
    // 1 of 32 is exactly 3.125, which binary numbers hold without error, so it is a true tie.
    // Rounding halves to even would give 3.12.
    QTest::newRow("1 of 32, halves away from zero") << 32 << 1 << 1.0 << "3.13";
    // All answers are right but the total is 0 points, so the percentage must come out as 0 and
    // not as a division by zero.
    QTest::newRow("all zero points") << 4 << 4 << 0.0 << "0";
    QTest::newRow("all right") << 3 << 3 << 2.0 << "100";
    QTest::newRow("none right") << 3 << 0 << 1.0 << "0";
}

void TestExamMarking::percentageRounding()
{
    QFETCH(int, questions);
    QFETCH(int, right);
    QFETCH(double, points);
    QFETCH(QString, shown);
    QList<Item> items;
    // Owns the id texts that the items point into, so it has to outlive the call of giveSet.
    QList<QByteArray> ids;
    for (int i = 0; i < questions; ++i)
        ids << QByteArray("Q") + QByteArray::number(i);
    // The first questions up to the wanted number are answered right and the rest wrong. Points
    // are equal within a row, so 17 right of 30 is 17/30 of the total.
    for (int i = 0; i < questions; ++i)
        items << Item{ids.at(i).constData(), "2", "A", points, i < right ? QStringLiteral("A") : QStringLiteral("B")};
    giveSet(QStringLiteral("e1"), items);
    const QString report = MarkExaminee(QStringLiteral("e1"), QStringLiteral("K"));
    // Checks the printed figure, where trailing zeros are dropped ("100", not "100.00"). The
    // comparison after it checks that the stored percentage is the same rounded value.
    QVERIFY2(report.endsWith(QStringLiteral("[实际得分] = ") + shown + QStringLiteral(" 分。")), qPrintable(report));
    QCOMPARE(float(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("百分分")).toDouble()),
             shown.toFloat());
}

void TestExamMarking::markingTakesTheCurrentQuestions()
{
    giveSet(QStringLiteral("e1"), {{"Q1", "2", "A", 1, QStringLiteral("A")}, {"Q2", "2", "B", 1, QStringLiteral("A")}});
    QVERIFY(!MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")).isEmpty());
    // Q2 was wrong at the first marking, since A was given and B was right. Now A is right and
    // worth 3 points, so the second marking must find 1 + 3 = 4 of 4.
    m_db->exec(QStringLiteral("UPDATE 总题库 SET 得分数 = 3, 答案 = 'A', 性质 = '9' WHERE 发表号 = 'e1-Q2'"));
    const QString report = MarkExaminee(QStringLiteral("e1"), QStringLiteral("K"));
    QVERIFY2(report.contains(QStringLiteral("总题分：4　　考生综合得分：4")), qPrintable(report));
    // Kind 9 counts as multiple choice, the group that kind 8 has in the mixed set. Q1 stays
    // single choice, hence 1/1.
    QVERIFY2(report.contains(QStringLiteral("多选题：1/1")), qPrintable(report));
    // Marking also writes the question's present kind and right answer into the set's own row,
    // next to the score.
    db::Recordset row = m_db->query(QStringLiteral("SELECT 性质, 正确答案, 得分数, 考试得分 FROM 考题库 WHERE 发表号 = 'e1-Q2'"));
    row.MoveFirst();
    QCOMPARE(row.text(QStringLiteral("性质")), QStringLiteral("9"));
    QCOMPARE(row.text(QStringLiteral("正确答案")), QStringLiteral("A"));
    QCOMPARE(row.toDouble(QStringLiteral("考试得分")), 3.0);
}

void TestExamMarking::failureWritesNothing_data()
{
    QTest::addColumn<bool>("emptySet");
    QTest::newRow("a question missing from the bank") << false;
    QTest::newRow("an empty set") << true;
}

void TestExamMarking::failureWritesNothing()
{
    QFETCH(bool, emptySet);
    // Added here because the empty set never reaches giveSet. In the other case giveSet finds him
    // and adds only the questions.
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("pw"));
    if (!emptySet) {
        giveSet(QStringLiteral("e1"), {{"Q1", "2", "A", 1, QStringLiteral("A")}, {"Q2", "2", "A", 1, QStringLiteral("A")}});
        // Q1 remains and is answered right, so a marking that wrote scores as it went along would
        // leave a 1 behind.
        m_db->exec(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 = 'e1-Q2'"));
    }
    // Seven right answers cannot come from a set of at most two questions, so finding the 7 again
    // shows that the row was not rewritten.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 总对数 = 7, 百分分 = 12"));
    QCOMPARE(MarkExaminee(QStringLiteral("e1"), QStringLiteral("K")), QString());
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("总对数")).toInt(), 7);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考试得分 <> 0")), 0);
}

void TestExamMarking::rankingOrder()
{
    // Percentage descending, then minutes ascending; ties keep the server's
    // order and never share a rank; a percentage without value comes last.
    m_db->exec(QStringLiteral("ALTER TABLE 考生表 ALTER 百分分 DROP NOT NULL"));
    // best leads with 90 in spite of his 60 minutes. fast and tie are equal in both figures and
    // still get 2 and 3. never, with 0, comes before none, whose NULL PostgreSQL would put first
    // in a plain descending sort. other has the highest percentage, but his category is not the
    // one ranked.
    m_db->exec(QStringLiteral(
        "INSERT INTO 考生表 (考类, 考试人, 百分分, 已用分钟) VALUES"
        " ('K', 'none', NULL, 1), ('K', 'slow', 80, 45), ('K', 'fast', 80, 30), ('K', 'tie', 80, 30),"
        " ('K', 'best', 90, 60), ('K', 'never', 0, 0), ('L', 'other', 100, 1)"));
    QVERIFY(RankExamCategory(QStringLiteral("K")));
    QCOMPARE(rankOrder(), QStringLiteral("best=1 fast=2 tie=3 slow=4 never=5 none=6 other=990000"));
    QCOMPARE(m_messages->count(), 0);
}

void TestExamMarking::categoryMarkAndRank()
{
    giveSet(QStringLiteral("a"), {{"Q1", "2", "A", 1, QStringLiteral("A")}, {"Q2", "2", "A", 1, QStringLiteral("B")}});
    giveSet(QStringLiteral("b"), {{"Q1", "2", "A", 1, QStringLiteral("A")}, {"Q2", "2", "A", 1, QStringLiteral("A")}});
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("c"));   // never built: his marking fails
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 百分分 = 70 WHERE 考试人 = 'c'"));

    // The result counts the ranked examinees and not the marked ones: c is included although his
    // marking fails.
    QCOMPARE(MarkAndRankCategory(QStringLiteral("K")), 3);
    QCOMPARE(m_messages->count(), 0);
    // b has 100 percent, c keeps the 70 set above and a gets 50 for one right of two, so c stands
    // between them.
    QCOMPARE(rankOrder(), QStringLiteral("b=1 c=2 a=3"));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("a"), QStringLiteral("百分分")).toDouble(), 50.0);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("c"), QStringLiteral("百分分")).toDouble(), 70.0);
}

void TestExamMarking::emptyCategoryRanksNobody()
{
    // Nobody to rank gives 0 and the general database error message, once.
    QCOMPARE(MarkAndRankCategory(QStringLiteral("nobody")), 0);
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    // Cleared so that the next comparison sees only the message of the direct ranking call.
    m_messages->clear();
    QVERIFY(!RankExamCategory(QStringLiteral("nobody")));
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
}

QTEST_GUILESS_MAIN(TestExamMarking)
#include "tst_exammarking.moc"
