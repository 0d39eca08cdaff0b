// Question sets on the central bank: the category's question count and
// condition, building one examinee's set and a whole category's, deleting
// and resetting, and the confinement of the typed condition.
#include "ExamFixture.h"
#include "platform/ui/MessageRecorder.h"
#include "exams/VokSqlKuExam.h"

#include <QSet>

using namespace exams_test;

// Runs the question set functions of the exam module against a live database and checks the
// outcome twice: by the return value and by reading the tables back. Each test seeds categories,
// questions and examinees through m_db, calls the function under test, then looks at 考题库 (the
// sets) and 考生表 (the examinees' totals, password and dates). The message recorder shows whether a
// failure was reported, and how often. The tests count whole tables, reuse category K and leave
// their triggers behind, so each depends on the new ExamServer that init() makes.
class TestExamSets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test calls the slot ending in _data first and then runs the test of the same name once
    // per row, with init() and cleanup() around each row. That is why every row can add category K
    // again.
    void questionCountIsClamped_data();
    void questionCountIsClamped();
    void countAndConditionOfMissingCategory();

    void buildOrdersCountsAndResets();
    void minutesHalveToEven_data();
    void minutesHalveToEven();
    void emptyConditionFailsBeforeAnyDelete();
    void singleBlankTakesEveryQuestion();
    void conditionSelectingNothingStillResets();
    void failedResetKeepsTheOldSet();
    void typedConditionIsConfined_data();
    void typedConditionIsConfined();
    void conditionRunsAsTheLoginRole();
    void insertAndDeleteOnTheirOwn();

    void categoryBuildGoesOnAfterAFailure();
    void passwordsAreDrawnAfresh();
    void resetOfACategory();

private:
    std::unique_ptr<ExamServer> m_db;
    std::unique_ptr<ui::MessageRecorder> m_messages;
};

void TestExamSets::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    // A new recorder for each test, so that counts and message lists start from nothing.
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_db->beAdministrator();
}

// reset() on an empty pointer does nothing, so this also holds when init() stopped before making
// the recorder.
void TestExamSets::cleanup()
{
    m_messages.reset();
    m_db.reset();
}

// The two ends are treated differently. Above 120 the count is cut to 120, but below 30 it is not
// raised to 30: it falls back to 100, as a missing value does. So 30 stays 30 while 29 becomes
// 100.
void TestExamSets::questionCountIsClamped_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("count");
    QTest::newRow("150") << QVariant(150) << 120;
    QTest::newRow("121") << QVariant(121) << 120;
    QTest::newRow("500") << QVariant(500) << 120;
    QTest::newRow("120") << QVariant(120) << 120;
    QTest::newRow("30") << QVariant(30) << 30;
    QTest::newRow("29") << QVariant(29) << 100;
    QTest::newRow("20") << QVariant(20) << 100;
    QTest::newRow("0") << QVariant(0) << 100;
    QTest::newRow("negative") << QVariant(-5) << 100;
    QTest::newRow("no value") << QVariant() << 100;
}

void TestExamSets::questionCountIsClamped()
{
    QFETCH(QVariant, stored);
    QFETCH(int, count);
    // The row without a value stores an invalid QVariant, for a category that exists but has no
    // question count.
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "), stored);
    QCOMPARE(GetCategoryQuestionCount(QStringLiteral("K")), count);
    // Putting a stored count right is silent; it does not count as an error.
    QCOMPARE(m_messages->count(), 0);
}

// A category that does not exist is no error for either function: the count is the same 100 as for
// a missing value, the condition comes back empty, and nothing is reported.
void TestExamSets::countAndConditionOfMissingCategory()
{
    QCOMPARE(GetCategoryQuestionCount(QStringLiteral("nowhere")), 100);
    QCOMPARE(GetCategoryCondition(QStringLiteral("nowhere")), QString());
    QCOMPARE(m_messages->count(), 0);

    // A condition without value is a failure with the message.
    m_db->addCategory(QStringLiteral("K"), QVariant());
    // The return value is the same as for the missing category above; only the message tells the
    // two cases apart.
    QCOMPARE(GetCategoryCondition(QStringLiteral("K")), QString());
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
}

// The full check of one build: choice and numbering of the questions, the totals written to the
// examinee's row, the fields set back, and those left alone. The seeded questions are added in an
// order other than the expected one, so that insertion order cannot pass for sorting.
void TestExamSets::buildOrdersCountsAndResets()
{
    // Points first, then |kind|: 0.5 before 1, true/false before single choice.
    m_db->addQuestion(QStringLiteral("Q-single"), QStringLiteral("2"), QStringLiteral("A"), 1, 60);
    m_db->addQuestion(QStringLiteral("Q-multi"), QStringLiteral("8"), QStringLiteral("AB"), 2, 60);
    m_db->addQuestion(QStringLiteral("Q-tf"), QStringLiteral("1"), QStringLiteral("B"), 1, 30);
    m_db->addQuestion(QStringLiteral("Q-know"), QStringLiteral(""), QStringLiteral("E"), 0.5, 30);
    // Kinds are stored as text but must sort as numbers: as text, 16 would come before 2, and 14
    // before 8.
    m_db->addQuestion(QStringLiteral("Q-16"), QStringLiteral("16"), QStringLiteral("X"), 1, 60);
    m_db->addQuestion(QStringLiteral("Q-fill"), QStringLiteral("14"), QStringLiteral("ab"), 2, 60);
    m_db->addQuestion(QStringLiteral("Z-out"), QStringLiteral("2"), QStringLiteral("A"), 1, 30);
    // The LIKE leaves Z-out out. The ORDER BY of the condition does not settle the final
    // numbering, since all six matches fit under the limit of 100 and are then numbered by points
    // and kind.
    m_db->addCategory(QStringLiteral("K"), QStringLiteral("WHERE 发表号 LIKE 'Q-%' ORDER BY 发表号"));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    // The fields get values other than those a build writes, otherwise the checks for 0 further
    // down would prove nothing. The name is there to show that a build keeps it.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 姓名 = '张三', 登录次数 = 3, 考毕否 = 1, 百分分 = 80, 考类排名 = 2"));
    // An earlier set goes whole.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号) VALUES ('K', 'e1', 'old', 1)"));

    // The return value is the size of the new set; Z-out and the old row are not in it.
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 100), 6);
    QCOMPARE(m_messages->count(), 0);

    db::Recordset set = m_db->query(
        QStringLiteral("SELECT 顺序号, 发表号, 性质, 正确答案, 得分数, 答题秒数 FROM 考题库 WHERE 考类 = 'K' AND 考试人 = 'e1'"
                       " ORDER BY 顺序号"));
    QStringList order;
    QList<int> numbers;
    for (set.MoveFirst(); !set.isEOF(); set.MoveNext()) {
        order << set.text(QStringLiteral("发表号"));
        numbers << set.toInt(QStringLiteral("顺序号"));
    }
    // By points: Q-know (0.5), then the three of 1 point by kind 1, 2, 16, then the two of 2
    // points by kind 8, 14.
    QCOMPARE(order, (QStringList{QStringLiteral("Q-know"), QStringLiteral("Q-tf"), QStringLiteral("Q-single"),
                                 QStringLiteral("Q-16"), QStringLiteral("Q-multi"), QStringLiteral("Q-fill")}));
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 5, 6}));

    db::Recordset row = m_db->query(QStringLiteral("SELECT * FROM 考生表 WHERE 考试人 = 'e1'"));
    row.MoveFirst();
    // The total covers every question of the set, so it is one more than the five groups together,
    // because of kind 16.
    QCOMPARE(row.toInt(QStringLiteral("总题数")), 6);
    QCOMPARE(row.toInt(QStringLiteral("知识题数")), 1);   // empty kind reads 0
    QCOMPARE(row.toInt(QStringLiteral("判断题数")), 1);
    QCOMPARE(row.toInt(QStringLiteral("单选题数")), 1);
    QCOMPARE(row.toInt(QStringLiteral("多选题数")), 1);
    QCOMPARE(row.toInt(QStringLiteral("填空题数")), 1);
    QCOMPARE(row.toInt(QStringLiteral("解答题数")), 0);   // kind 16 counts in no group
    // 0.5 + 1 + 1 + 1 + 2 + 2; kind 16 adds its point here although no group counts it.
    QCOMPARE(row.toDouble(QStringLiteral("总题分")), 7.5);
    QCOMPARE(row.toInt(QStringLiteral("考试分钟")), 5);    // 300 seconds
    QCOMPARE(row.toInt(QStringLiteral("登录次数")), 0);
    QCOMPARE(row.toInt(QStringLiteral("考毕否")), 0);
    QCOMPARE(row.toDouble(QStringLiteral("百分分")), 0.0);
    // The rank 2 given above is gone; 990000 is also what ResetCategorySets leaves.
    QCOMPARE(row.toInt(QStringLiteral("考类排名")), 990000);
    // An exact comparison, so Now() has to give the same value here as it did during the build.
    QCOMPARE(row.toDateTime(QStringLiteral("设置日")), Now());
    QCOMPARE(row.toDateTime(QStringLiteral("考试日")), EmptyDate());
    // A build makes the examinee valid for 20 days from Now().
    QCOMPARE(row.toDateTime(QStringLiteral("有效日")), Now().addDays(20));
    QCOMPARE(row.text(QStringLiteral("姓名")), QStringLiteral("张三"));
    const QString password = row.text(QStringLiteral("密码"));
    bool number = false;
    const int value = password.toInt(&number);
    QVERIFY(number);
    QVERIFY(value >= 0 && value <= 1000000);
    // Turning the number back into text must give the same string: "007" would read as 7 and come
    // back as "7".
    QCOMPARE(QString::number(value), password);   // no leading zeros
}

// The row names give the seconds of the set, 30 for each question. 90 s is 1.5 minutes and becomes
// 2; 150 s is 2.5 minutes and also becomes 2, where rounding halves up would give 3. Both rows are
// needed to tell the two ways of rounding apart.
void TestExamSets::minutesHalveToEven_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("minutes");
    QTest::newRow("900 s") << 30 << 15;
    QTest::newRow("90 s") << 3 << 2;
    QTest::newRow("150 s") << 5 << 2;
}

void TestExamSets::minutesHalveToEven()
{
    QFETCH(int, questions);
    QFETCH(int, minutes);
    m_db->addQuestions(QStringLiteral("M"), questions);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    // The size is checked first, so that a wrong number of minutes points to the rounding and not
    // to a set of another size.
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 100), questions);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("考试分钟")).toInt(), minutes);
}

// The failure has to come before the old set is touched: the one seeded question and the password
// 42 are still there after the -1.
void TestExamSets::emptyConditionFailsBeforeAnyDelete()
{
    m_db->addQuestions(QStringLiteral("Q"), 3);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(""));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("42"));
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('K', 'e1', 'Q001')"));

    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 100), -1);
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("e1")), 1);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("密码")).toString(),
             QStringLiteral("42"));
}

// A condition of one blank restricts nothing. The test then takes the same examinee through three
// sizes of set to show that each build replaces the one before.
void TestExamSets::singleBlankTakesEveryQuestion()
{
    m_db->addQuestions(QStringLiteral("Q"), 40);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    QCOMPARE(CountRemoteQuestions(QStringLiteral(" ")), 40);
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 100), 40);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("总题数")).toInt(), 40);
    // The numbers run without gaps up to the size of the set; e1 is the only examinee with
    // questions here, so the whole table can be asked.
    QCOMPARE(m_db->count(QStringLiteral("SELECT max(顺序号) FROM 考题库")), 40);

    // N caps the set, and nothing ever passes 120.
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 30), 30);
    m_db->addQuestions(QStringLiteral("R"), 100);
    // 140 questions now match and 500 are asked for, but 120 is the upper limit whatever N says.
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 500), 120);
    QCOMPARE(m_messages->count(), 0);

    // An examinee without a row gets his set; no row changes.
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("ghost"), QStringLiteral("K"), 30), 30);
    // The update of the totals finds no row for this examinee, which is neither a failure nor a
    // reason to add one.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表")), 1);
}

// Selecting nothing is a success with 0 questions, unlike the -1 of a failure. The row is reset
// all the same, so that no totals of an earlier set stay beside an empty one.
void TestExamSets::conditionSelectingNothingStillResets()
{
    m_db->addQuestions(QStringLiteral("Q"), 3);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral("WHERE 发表号 = 'none'"));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 登录次数 = 2, 总题分 = 9"));
    QCOMPARE(CountRemoteQuestions(QStringLiteral("WHERE 发表号 = 'none'")), 0);
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 100), 0);
    db::Recordset row = m_db->query(QStringLiteral("SELECT 总题数, 考试分钟, 总题分, 登录次数 FROM 考生表"));
    row.MoveFirst();
    QCOMPARE(row.toInt(QStringLiteral("总题数")), 0);
    QCOMPARE(row.toInt(QStringLiteral("考试分钟")), 0);
    QCOMPARE(row.toDouble(QStringLiteral("总题分")), 0.0);
    QCOMPARE(row.toInt(QStringLiteral("登录次数")), 0);
}

// Replacing the set and resetting the examinee's row succeed or fail together. If the new
// questions stayed without the reset, the totals and the password would belong to another set.
void TestExamSets::failedResetKeepsTheOldSet()
{
    m_db->addQuestions(QStringLiteral("Q"), 5);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 3), 3);
    const QString password = m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("密码")).toString();
    // One string for the whole set, such as "Q001:1", with each question and its number, so that a
    // change of size, choice or order shows in one comparison.
    const QString before = m_db->scalar(QStringLiteral("SELECT string_agg(发表号 || ':' || 顺序号, ',' ORDER BY 顺序号) FROM 考题库"))
                               .toString();

    // The trigger is made after the first build, which has to update the same row to succeed. It
    // lets the questions be selected and breaks only the write to 考生表.
    m_db->exec(QStringLiteral("CREATE FUNCTION fail_reset() RETURNS trigger LANGUAGE plpgsql AS $$"
                              " BEGIN RAISE EXCEPTION 'no update'; END $$"));
    m_db->exec(QStringLiteral("CREATE TRIGGER fail_reset BEFORE UPDATE ON 考生表 FOR EACH ROW EXECUTE FUNCTION fail_reset()"));

    // Five are asked for where the old set has three, so a replaced set could not look like the
    // old one.
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 5), -1);
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT string_agg(发表号 || ':' || 顺序号, ',' ORDER BY 顺序号) FROM 考题库"))
                 .toString(),
             before);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("密码")).toString(), password);
}

// Each row is a condition that must be refused: a second statement after a semicolon, a read of
// passwords or of question content, and broken syntax. In the second row the line break ends the
// SQL comment, so the UPDATE behind it counts as a statement.
void TestExamSets::typedConditionIsConfined_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("stacked statement") << QStringLiteral("WHERE true; DELETE FROM 考题库");
    QTest::newRow("stacked after a comment") << QStringLiteral("WHERE true -- x\n; UPDATE 考生表 SET 密码 = '1'");
    QTest::newRow("stacked, complete") << QStringLiteral(
        "WHERE true; WITH d AS (DELETE FROM 考题库 RETURNING 主键) SELECT 主键 FROM d");
    QTest::newRow("account passwords") << QStringLiteral("WHERE 发表号 IN (SELECT 密码 FROM 用户表)");
    QTest::newRow("question content") << QStringLiteral("WHERE 问题 LIKE '%'");
    QTest::newRow("examinee passwords") << QStringLiteral("WHERE 发表号 IN (SELECT 密码 FROM 考生表)");
    QTest::newRow("no valid SQL") << QStringLiteral("WHERE (");
}

void TestExamSets::typedConditionIsConfined()
{
    QFETCH(QString, condition);
    m_db->closeQuestionContent();
    m_db->addQuestions(QStringLiteral("Q"), 5);
    m_db->addCategory(QStringLiteral("K"), condition);
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("777"));
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('K', 'e1', 'Q001')"));

    // -1 and not 0, which would mean that the condition ran and matched nothing.
    QCOMPARE(CountRemoteQuestions(condition), -1);
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    // Cleared so that the list below holds the messages of the build alone.
    m_messages->clear();
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 100), -1);
    // The selection's message, then the build's.
    QCOMPARE(m_messages->texts(), (QStringList{RemoteDbErrorText, RemoteDbErrorText}));
    // The seeded question and the password 777 are still there, so neither the refused build nor a
    // DELETE or UPDATE inside the condition changed them.
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("e1")), 1);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("密码")).toString(),
             QStringLiteral("777"));
}

// The condition itself is the probe. With another role or another time-out the WHERE is false for
// every row, and the count would be 0 instead of 5.
void TestExamSets::conditionRunsAsTheLoginRole()
{
    // Selected on the client's own connection, as the login role, under the
    // 15-second time-out; never inside a server function.
    const QString condition =
        QStringLiteral("WHERE current_user = 'brx' AND current_setting('statement_timeout') = '15s' ORDER BY 发表号 DESC");
    m_db->addQuestions(QStringLiteral("Q"), 5);
    m_db->addCategory(QStringLiteral("K"), condition);
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    QCOMPARE(CountRemoteQuestions(condition), 5);
    // With room for only two, the ORDER BY of the condition decides which are taken: descending,
    // these are Q005 and Q004. The query below lists them in ascending order.
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 2), 2);
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT string_agg(发表号, ',' ORDER BY 发表号) FROM 考题库")).toString(),
             QStringLiteral("Q004,Q005"));
}

// The two steps work without a build around them. Inserting takes the first 4 questions in the
// order of the condition, here one with ORDER BY and no WHERE, and adds them in that order, as 主键
// shows.
void TestExamSets::insertAndDeleteOnTheirOwn()
{
    m_db->addQuestions(QStringLiteral("Q"), 10);
    QVERIFY(InsertExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), QStringLiteral("ORDER BY 发表号 DESC"), 4));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT string_agg(发表号, ',' ORDER BY 主键) FROM 考题库")).toString(),
             QStringLiteral("Q010,Q009,Q008,Q007"));
    // Numbering is not part of the insert; BuildExamineeQuestions gives the numbers 1, 2, 3 and so
    // on.
    QCOMPARE(m_db->count(QStringLiteral("SELECT max(顺序号) FROM 考题库")), 0);   // unnumbered
    QVERIFY(DeleteExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K")));
    QVERIFY(DeleteExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K")));   // none left: still true
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("e1")), 0);
    QCOMPARE(m_messages->count(), 0);
}

// One examinee's failure does not stop the category: e1 and e3 get their sets, and e2 keeps his
// old password and has no questions.
void TestExamSets::categoryBuildGoesOnAfterAFailure()
{
    m_db->addQuestions(QStringLiteral("Q"), 120);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    for (const char* e : {"e1", "e2", "e3"})
        m_db->addExaminee(QStringLiteral("K"), QString::fromLatin1(e), QStringLiteral("old"));
    // RETURN NEW matters for the other examinees: in PostgreSQL a BEFORE row trigger that returns
    // null silently skips the update.
    m_db->exec(QStringLiteral("CREATE FUNCTION fail_e2() RETURNS trigger LANGUAGE plpgsql AS $$"
                              " BEGIN IF NEW.考试人 = 'e2' THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; END $$"));
    m_db->exec(QStringLiteral("CREATE TRIGGER fail_e2 BEFORE UPDATE ON 考生表 FOR EACH ROW EXECUTE FUNCTION fail_e2()"));

    const CategoryBuild built = BuildCategorySets(QStringLiteral("K"), 100);
    // All examinees tried are counted, the failed one too.
    QCOMPARE(built.examinees, 3);
    // 2 × 100: the failed examinee adds nothing, and no -1 goes into the sum, which would make it
    // 199.
    QCOMPARE(built.questions, 200);
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("e1")), 100);
    // He had no set before, so 0 means that none of the questions chosen for him stayed.
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("e2")), 0);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e2"), QStringLiteral("密码")).toString(),
             QStringLiteral("old"));
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("e3")), 100);

    // A category without examinees gives 0 and ends normally.
    const CategoryBuild none = BuildCategorySets(QStringLiteral("empty"), 100);
    QCOMPARE(none.examinees, 0);
}

// Each examinee gets a password of his own, not one drawn for the whole category.
void TestExamSets::passwordsAreDrawnAfresh()
{
    m_db->addQuestions(QStringLiteral("Q"), 1);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->exec(QStringLiteral("INSERT INTO 考生表 (考类, 考试人) SELECT 'K', 'e' || i FROM generate_series(1, 200) i"));

    // One question for each of the 200 examinees; this also shows that all the builds succeeded
    // before the passwords are compared.
    QCOMPARE(BuildCategorySets(QStringLiteral("K"), 100).questions, 200);
    QSet<QString> passwords;
    db::Recordset rs = m_db->query(QStringLiteral("SELECT 密码 FROM 考生表"));
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        passwords << rs.text(QStringLiteral("密码"));
    // The passwords are random and may repeat, so the test allows a few duplicates instead of
    // asking for 200 different ones. One password shared by all would leave a set of size 1.
    QVERIFY2(passwords.size() > 190, qPrintable(QString::number(passwords.size())));
}

// The same examinee name stands in both categories, so a reset that went by the name alone would
// also empty the set in L.
void TestExamSets::resetOfACategory()
{
    m_db->addQuestions(QStringLiteral("Q"), 5);
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addCategory(QStringLiteral("L"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"));
    m_db->addExaminee(QStringLiteral("L"), QStringLiteral("e1"));
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("K"), 100), 5);
    QCOMPARE(BuildExamineeQuestions(QStringLiteral("e1"), QStringLiteral("L"), 100), 5);

    QVERIFY(ResetCategorySets(QStringLiteral("K")));
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("e1")), 0);
    QCOMPARE(m_db->setSize(QStringLiteral("L"), QStringLiteral("e1")), 5);
    db::Recordset row = m_db->query(QStringLiteral("SELECT * FROM 考生表 WHERE 考类 = 'K'"));
    row.MoveFirst();
    // The build above had set both dates; the reset takes them back to the empty date.
    QCOMPARE(row.toDateTime(QStringLiteral("有效日")), EmptyDate());
    QCOMPARE(row.toDateTime(QStringLiteral("设置日")), EmptyDate());
    QCOMPARE(row.toInt(QStringLiteral("考试分钟")), 0);
    QCOMPARE(row.toInt(QStringLiteral("单选题数")), 0);
    QCOMPARE(row.toInt(QStringLiteral("考类排名")), 990000);
    QCOMPARE(row.toInt(QStringLiteral("总题数")), 5);   // left as it was
}

// Runs without a GUI application, as no widget is made here. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestExamSets)
#include "tst_examsets.moc"
