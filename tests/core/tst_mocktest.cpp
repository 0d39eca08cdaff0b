// Shuffling the random key and drawing the current user's mock test.
#include "BankRows.h"
#include "SharedState.h"
#include "platform/ui/Clock.h"
#include "core/VokLocal.h"
#include "core/VokStudyScope.h"

#include <QtTest>

using namespace testrows;

// Each test starts on a freshly made question bank, fills it with numbered questions, sets the
// scope through CurrentUser.试卷号 and runs the shuffle or the mock test build. Results are then read
// back with plain SQL, not through the functions under test, and compared with CurrentUser,
// because a build has to update both the tables and the user state in memory. The tests share that
// global user, the connection settings and the connection pool, so init and cleanup run around
// each test and each data row. The failure tests add SQLite triggers or a bad connection string to
// make a chosen step fail.
class MockTestTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void shuffleGivesEveryRowItsOwnKey();
    void shuffleOfEmptyScope();
    void clampsTheSize_data();
    void clampsTheSize();
    void smallScopeDrawsAllInKeyOrder();
    void largeScopeDrawsTheLowestKeys_data();
    void largeScopeDrawsTheLowestKeys();
    void rowsCarryTheQuestion();
    void secondBuildReplacesTheFirst();
    void emptyScopeDrawsNothingButMarks();
    void failedBuildKeepsTheOldTest_data();
    void failedBuildKeepsTheOldTest();
    void handInKeepsTheRows();

private:
    void addQuestions(int n, const QString& paper);
    static QString user() { return QStringLiteral("mock01"); }
    static int userRows();

    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void MockTestTest::init()
{
    // The state guard is made before anything touches the globals, and cleanup releases it last,
    // so it spans all changes a test makes to CurrentUser and LocalConnStr.
    m_state = std::make_unique<SharedStateGuard>();
    ResetCurrentUser();
    m_folder = useFreshBank();
    BRX_REQUIRE_BANK(m_folder);
    CurrentUser.用户号 = user();
    // The stored minutes start at 17 rather than 0, so a later check for 0 proves that the build
    // wrote the column.
    addUser(user(), {{"已用分钟", 17}, {"考题号", ""}});
}

void MockTestTest::cleanup()
{
    m_folder.reset();
    db::clearPool();
    m_state.reset();
}

// Adds n questions to one paper, with values that vary by index so that a mixed-up copy shows. For
// paper P1 and i = 18 the row is P1-0018 with 性质 "2" (18 % 16) and 34 seconds (30 + 18 % 7). The
// paper must be a two-character name where a test picks it out with substr.
void MockTestTest::addQuestions(int n, const QString& paper)
{
    db::Connection c = local();
    // One transaction covers the whole batch, so the rows appear together at the commit.
    db::Transaction t(c);
    for (int i = 0; i < n; ++i) {
        c.execute(QStringLiteral("INSERT INTO 总题库 (发表号, 试卷号, 性质, 答案, 答题秒数, 得分数) VALUES (?, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("%1-%2").arg(paper).arg(i, 4, 10, QLatin1Char('0')), paper, QString::number(i % 16),
                   QStringLiteral("AB"), 30 + i % 7, 1.5});
    }
    t.commit();
}

int MockTestTest::userRows()
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试人 = ?"), {user()}).toInt();
}

void MockTestTest::shuffleGivesEveryRowItsOwnKey()
{
    addQuestions(200, QStringLiteral("P1"));
    addQuestions(20, QStringLiteral("P2"));
    CurrentUser.试卷号 = QStringLiteral("P1");
    QCOMPARE(ShuffleQuestions(BuildScopeWhere()), 200);

    const QVariant distinct = scalar(QStringLiteral("SELECT COUNT(DISTINCT 随机数) FROM 总题库 WHERE 试卷号 = 'P1'"));
    // A few equal draws among 200 are tolerated, hence 190 and not 200. One key shared by the
    // whole scope would give a count of 1.
    QVERIFY2(distinct.toInt() > 190, qPrintable(distinct.toString()));   // one draw per row
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 = 'P1' AND (随机数 < 0 OR 随机数 >= 1)")).toInt(), 0);
    // Keys are single precision.
    for (const QString& key : column(QStringLiteral("SELECT 随机数 FROM 总题库 WHERE 试卷号 = 'P1'"))) {
        const double d = key.toDouble();
        // A value survives the trip through float only if it already fits single precision. A key
        // with full double digits would come back changed by far more than QCOMPARE tolerates.
        QCOMPARE(double(float(d)), d);
    }
    // Out of scope: untouched.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 = 'P2' AND 随机数 <> 0")).toInt(), 0);
}

void MockTestTest::shuffleOfEmptyScope()
{
    CurrentUser.试卷号 = QStringLiteral("none");
    // An empty scope is a success with 0 rows, while SQL that can't run gives -1, so callers can
    // tell the two apart.
    QCOMPARE(ShuffleQuestions(BuildScopeWhere()), 0);
    ScopeClause broken{QStringLiteral("no_such_column = ?"), {QStringLiteral("x")}};
    QCOMPARE(ShuffleQuestions(broken), -1);
}

void MockTestTest::clampsTheSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("drawn");
    QTest::newRow("10 -> 15") << 10 << 15;
    QTest::newRow("0 -> 15") << 0 << 15;
    QTest::newRow("negative -> 15") << -5 << 15;
    QTest::newRow("15") << 15 << 15;
    QTest::newRow("77") << 77 << 77;
    QTest::newRow("120") << 120 << 120;
    QTest::newRow("200 -> 120") << 200 << 120;
}

void MockTestTest::clampsTheSize()
{
    QFETCH(int, size);
    // 200 questions exceed the upper limit of 120, so the number drawn depends on the clamped size
    // alone and not on a shortage of questions.
    addQuestions(200, QStringLiteral("P1"));
    CurrentUser.试卷号 = QStringLiteral("P1");
    CurrentUser.已用分钟 = 17;
    QVERIFY(BuildMockTest(BuildScopeWhere(), size));
    QTEST(userRows(), "drawn");
    QCOMPARE(CurrentUser.考题号, QStringLiteral("模拟考试"));
    QCOMPARE(CurrentUser.已用分钟, 0);
    QCOMPARE(scalar(QStringLiteral("SELECT 考题号 FROM 用户表 WHERE 用户号 = ?"), {user()}).toString(),
             QStringLiteral("模拟考试"));
    QCOMPARE(scalar(QStringLiteral("SELECT 已用分钟 FROM 用户表 WHERE 用户号 = ?"), {user()}).toInt(), 0);
}

void MockTestTest::smallScopeDrawsAllInKeyOrder()
{
    addQuestions(8, QStringLiteral("P1"));
    // The 30 questions of P2 would fill up the draw if the scope were ignored, giving 38 rows
    // instead of 8.
    addQuestions(30, QStringLiteral("P2"));
    CurrentUser.试卷号 = QStringLiteral("P1");
    QVERIFY(BuildMockTest(BuildScopeWhere(), 120));
    QCOMPARE(userRows(), 8);
    // 主键 rises with the drawn key.
    const QStringList keys = column(QStringLiteral("SELECT q.随机数 FROM 考题库 k JOIN 总题库 q ON q.发表号 = k.发表号"
                                                   " WHERE k.考试人 = ? ORDER BY k.主键"),
                                    {user()});
    QCOMPARE(keys.size(), 8);
    for (int i = 1; i < keys.size(); ++i)
        QVERIFY(keys[i - 1].toDouble() <= keys[i].toDouble());
    QCOMPARE(column(QStringLiteral("SELECT DISTINCT substr(发表号, 1, 2) FROM 考题库 WHERE 考试人 = ?"), {user()}),
             QStringList{"P1"});
}

void MockTestTest::largeScopeDrawsTheLowestKeys_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("keys as shuffled") << QString();
    // Keys crowded into [0.5, 1) after the shuffle: none lies where a fresh
    // shuffle puts the lowest ones, so the draw must look at every key.
    QTest::newRow("keys crowded high")
        << "CREATE TRIGGER brx_crowd AFTER UPDATE OF 随机数 ON 总题库_随机"
           " BEGIN UPDATE 总题库_随机 SET 随机数 = 0.5 + new.随机数 / 2 WHERE 题号 = new.题号; END";
}

void MockTestTest::largeScopeDrawsTheLowestKeys()
{
    QFETCH(QString, trigger);
    addQuestions(1500, QStringLiteral("P1"));
    addQuestions(50, QStringLiteral("P2"));
    if (!trigger.isEmpty())
        local().execute(trigger);
    CurrentUser.试卷号 = QStringLiteral("P1");
    QVERIFY(BuildMockTest(BuildScopeWhere(), 120));

    const QStringList drawn = column(QStringLiteral("SELECT k.发表号 FROM 考题库 k JOIN 总题库 q ON q.发表号 = k.发表号"
                                                    " WHERE k.考试人 = ? ORDER BY k.主键"),
                                     {user()});
    // The expected set is worked out from the keys the build left behind. 发表号 breaks a tie at the
    // 120th place, so equal keys there still give one definite answer.
    const QStringList lowest =
        column(QStringLiteral("SELECT 发表号 FROM 总题库 WHERE 试卷号 = 'P1' ORDER BY 随机数, 发表号 LIMIT 120"));
    QCOMPARE(drawn.size(), 120);
    // Compared as sets, because questions with equal keys may be drawn in either order. The loop
    // below checks the key order separately and accepts equal neighbours.
    QCOMPARE(QSet<QString>(drawn.cbegin(), drawn.cend()), QSet<QString>(lowest.cbegin(), lowest.cend()));
    const QStringList keys = column(QStringLiteral("SELECT q.随机数 FROM 考题库 k JOIN 总题库 q ON q.发表号 = k.发表号"
                                                   " WHERE k.考试人 = ? ORDER BY k.主键"),
                                    {user()});
    for (int i = 1; i < keys.size(); ++i)
        QVERIFY(keys[i - 1].toDouble() <= keys[i].toDouble());
}

void MockTestTest::rowsCarryTheQuestion()
{
    // The fixed clock makes 考试时间 predictable to the second.
    ui::ManualClock clock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    addQuestions(20, QStringLiteral("P1"));
    QVERIFY(BuildMockTest(BuildScopeWhere(), 15));   // empty scope: the whole bank
    db::Recordset rs = local().query(
        QStringLiteral("SELECT k.*, q.性质 AS q性质, q.答案 AS q答案, q.答题秒数 AS q秒, q.得分数 AS q分"
                       " FROM 考题库 k JOIN 总题库 q ON q.发表号 = k.发表号 WHERE k.考试人 = ?"),
        {user()});
    // The count also protects the loop below, which would pass without checking anything on an
    // empty result.
    QCOMPARE(rs.RecordCount(), 15);
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        QCOMPARE(rs.text("考类"), QStringLiteral("无"));
        QCOMPARE(rs.text("性质"), rs.text("q性质"));
        QCOMPARE(rs.text("正确答案"), rs.text("q答案"));
        QCOMPARE(rs.toInt("答题秒数"), rs.toInt("q秒"));
        QCOMPARE(rs.toDouble("得分数"), rs.toDouble("q分"));
        QCOMPARE(rs.toDouble("考试得分", -1), 0.0);
        // These text columns must hold an empty string and not NULL, so both conditions are
        // tested; text alone might not show the difference.
        QVERIFY(!rs.isNull("考试回答") && rs.text("考试回答").isEmpty());
        QVERIFY(!rs.isNull("标记人") && rs.text("标记人").isEmpty());
        QVERIFY(!rs.isNull("附加") && rs.text("附加").isEmpty());
        QCOMPARE(rs.text("考试时间"), QStringLiteral("2024-05-06 07:08:09"));
    }
}

void MockTestTest::secondBuildReplacesTheFirst()
{
    addQuestions(200, QStringLiteral("P1"));
    addUser(QStringLiteral("other"));
    // Another user's row must survive both builds, since clearing is limited to the current user.
    insertRow(QStringLiteral("考题库"), {{"考试人", "other"}, {"发表号", "P1-0001"}});

    QVERIFY(BuildMockTest(BuildScopeWhere(), 30));
    const QStringList first = column(QStringLiteral("SELECT 主键 FROM 考题库 WHERE 考试人 = ?"), {user()});
    QCOMPARE(first.size(), 30);
    // Stores 12 minutes between the builds, so the final 0 can only come from the second build.
    QVERIFY(SaveUsedMinutes(12));

    QVERIFY(BuildMockTest(BuildScopeWhere(), 20));
    const QStringList second = column(QStringLiteral("SELECT 主键 FROM 考题库 WHERE 考试人 = ?"), {user()});
    QCOMPARE(second.size(), 20);
    // The new rows must not reuse a 主键 of the replaced ones, even though the same questions may be
    // drawn again.
    for (const QString& key : second)
        QVERIFY(!first.contains(key));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试人 = 'other'")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT 已用分钟 FROM 用户表 WHERE 用户号 = ?"), {user()}).toInt(), 0);
}

void MockTestTest::emptyScopeDrawsNothingButMarks()
{
    addQuestions(5, QStringLiteral("P1"));
    CurrentUser.试卷号 = QStringLiteral("P9");
    QCOMPARE(ShuffleQuestions(BuildScopeWhere()), 0);
    // A scope without questions still counts as a successful build: the user is marked as sitting
    // the mock test with no rows to answer.
    QVERIFY(BuildMockTest(BuildScopeWhere(), 50));
    QCOMPARE(userRows(), 0);
    QCOMPARE(CurrentUser.考题号, QStringLiteral("模拟考试"));
    QCOMPARE(scalar(QStringLiteral("SELECT 考题号 FROM 用户表 WHERE 用户号 = ?"), {user()}).toString(),
             QStringLiteral("模拟考试"));
}

// Each row blocks one of the three writes of a build: deleting the old rows, inserting the new
// ones, marking the user. RAISE(ABORT) undoes just the failing statement, so the writes before it
// disappear only if the build rolls back its whole transaction.
void MockTestTest::failedBuildKeepsTheOldTest_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("clearing fails")
        << "CREATE TRIGGER brx_fail BEFORE DELETE ON 考题库 BEGIN SELECT RAISE(ABORT, 'no'); END";
    QTest::newRow("drawing fails")
        << "CREATE TRIGGER brx_fail BEFORE INSERT ON 考题库 BEGIN SELECT RAISE(ABORT, 'no'); END";
    QTest::newRow("user row fails")
        << "CREATE TRIGGER brx_fail BEFORE UPDATE ON 用户表 WHEN NEW.考题号 = '模拟考试'"
           " BEGIN SELECT RAISE(ABORT, 'no'); END";
}

void MockTestTest::failedBuildKeepsTheOldTest()
{
    QFETCH(QString, trigger);
    addQuestions(60, QStringLiteral("P1"));
    QVERIFY(BuildMockTest(BuildScopeWhere(), 40));
    // With the marker emptied and the minutes set to 9, a failed build that touched either one
    // would show, as success sets them to 模拟考试 and 0.
    QVERIFY(SetUserExamQuestion(QString()));   // handed in
    CurrentUser.已用分钟 = 9;
    const QStringList before = column(QStringLiteral("SELECT 主键 FROM 考题库 WHERE 考试人 = ? ORDER BY 主键"), {user()});

    local().execute(trigger);
    QVERIFY(!BuildMockTest(BuildScopeWhere(), 20));
    // Comparing the keys and not just the count proves that the old 40 rows are still there, not a
    // new set.
    QCOMPARE(column(QStringLiteral("SELECT 主键 FROM 考题库 WHERE 考试人 = ? ORDER BY 主键"), {user()}), before);
    // QCOMPARE treats a null and an empty QString as equal, so either form of an empty marker
    // passes.
    QCOMPARE(scalar(QStringLiteral("SELECT 考题号 FROM 用户表 WHERE 用户号 = ?"), {user()}).toString(), QString());
    QCOMPARE(CurrentUser.考题号, QString());
    QCOMPARE(CurrentUser.已用分钟, 9);
}

void MockTestTest::handInKeepsTheRows()
{
    addQuestions(30, QStringLiteral("P1"));
    QVERIFY(BuildMockTest(BuildScopeWhere(), 15));
    // Handing in empties the marker only. The answered rows stay until ClearMockTest or the next
    // build removes them.
    QVERIFY(SetUserExamQuestion(QString()));
    QCOMPARE(userRows(), 15);
    QCOMPARE(CurrentUser.考题号, QString());
    QCOMPARE(scalar(QStringLiteral("SELECT 考题号 FROM 用户表 WHERE 用户号 = ?"), {user()}).toString(), QString());

    QVERIFY(ClearMockTest());
    QCOMPARE(userRows(), 0);
    QCOMPARE(CurrentUser.已用分钟, 0);

    // A store that fails still sets the marker in memory.
    LocalConnStr = QStringLiteral("Driver=SQLCipher;Dbq=/nonexistent/x.mdb;Pwd=x;");
    QVERIFY(!SetUserExamQuestion(QStringLiteral("模拟考试")));
    QCOMPARE(CurrentUser.考题号, QStringLiteral("模拟考试"));
    CurrentUser.已用分钟 = 5;
    // Both calls report the failure but change CurrentUser anyway, unlike a failed BuildMockTest,
    // which leaves it as it was. A caller can't take false to mean that the memory state is
    // unchanged.
    QVERIFY(!ClearMockTest());
    QCOMPARE(CurrentUser.已用分钟, 0);
    QCOMPARE(CurrentUser.考题号, QString());
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(MockTestTest)
#include "tst_mocktest.moc"
