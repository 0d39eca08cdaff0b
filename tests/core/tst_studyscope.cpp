// The study scope (current paper, code prefixes, whole bank) as a condition
// that selects the right questions, and the study orderings.
#include "BankRows.h"
#include "SharedState.h"
#include "core/VokLocal.h"
#include "core/VokStudyScope.h"

#include <QtTest>

using namespace testrows;

// Checks how the paper and code fields of CurrentUser become an SQL condition with bound values,
// and which questions that condition picks from a fresh bank. setUser fills the fields,
// BuildScopeWhere turns them into a ScopeClause, and inScope runs it or BuildStudyQuery builds the
// full study query from it. The fields are shared state, so BuildScopeWhere has to be called after
// setUser. init and cleanup run around every test function and every data row, so no row or
// setting carries over.
class StudyScopeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void conditionParts_data();
    void conditionParts();
    void scopeSelects_data();
    void scopeSelects();
    void wildcardsInCodesAreLiteral();
    void studyOrderWords_data();
    void studyOrderWords();
    void ordersSortTheBank();
    void studyQueryReadsTheScopeInOrder();
    void countQueries();

private:
    void setUser(const QString& paper, const QString& location, const QString& stage, const QString& category);
    QStringList inScope(const ScopeClause& scope, const QString& order = QStringLiteral(" ORDER BY 发表号"));

    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void StudyScopeTest::init()
{
    // Taken before anything below changes the shared values, so that it guards the state from
    // before the test.
    m_state = std::make_unique<SharedStateGuard>();
    ResetCurrentUser();
    m_folder = useFreshBank();
    BRX_REQUIRE_BANK(m_folder);
}

void StudyScopeTest::cleanup()
{
    m_folder.reset();
    db::clearPool();
    // Released last, as the counterpart of init, where it was taken first.
    m_state.reset();
}

// Sets all four fields at once: an empty argument clears what an earlier call in the same test
// left there.
void StudyScopeTest::setUser(const QString& paper, const QString& location, const QString& stage,
                             const QString& category)
{
    CurrentUser.试卷号 = paper;
    CurrentUser.位置 = location;
    CurrentUser.阶段 = stage;
    CurrentUser.类别 = category;
}

// Without ORDER BY, SQL promises no row order, so the default sorts by 发表号 to make the lists
// comparable. Tests of the orderings pass their own.
QStringList StudyScopeTest::inScope(const ScopeClause& scope, const QString& order)
{
    return column(QStringLiteral("SELECT 发表号 FROM 总题库") + scope.whereClause() + order, scope.params());
}

void StudyScopeTest::conditionParts_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("values");

    // In SQL this reads ESCAPE '\', which makes the backslash the sign that takes the special
    // meaning from % and _.
    const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
    // The paper is trimmed, and once it is set the three codes are ignored.
    QTest::newRow("paper wins over codes")
        << "  P1 " << "01" << "02" << "03" << "试卷号 = ?" << QStringList{"P1"};
    // A paper of blanks counts as not set. The codes that are set are joined in the order
    // location, stage, category, and each gets a % at its end, so 02 becomes 02%.
    QTest::newRow("blank paper: codes apply")
        << " " << "" << "02" << "03" << QString("阶段" + like + " AND 类别" + like) << QStringList{"02%", "03%"};
    QTest::newRow("one code, no AND") << "" << "01" << "" << "" << QString("位置" + like) << QStringList{"01%"};
    // Unlike the paper, a code keeps its blanks: "01 " becomes "01 %" and no longer finds plain
    // 01.
    QTest::newRow("code kept untrimmed") << "" << "01 " << "" << "" << QString("位置" + like) << QStringList{"01 %"};
    QTest::newRow("control character is not set") << "" << "\t1" << "" << "" << QString() << QStringList{};
    QTest::newRow("nothing set") << "" << "" << " " << "" << QString() << QStringList{};
    QTest::newRow("wildcards escaped")
        << "" << "5%_\\" << "" << "" << QString("位置" + like) << QStringList{"5\\%\\_\\\\%"};
}

void StudyScopeTest::conditionParts()
{
    QFETCH(QString, paper);
    QFETCH(QString, location);
    QFETCH(QString, stage);
    QFETCH(QString, category);
    setUser(paper, location, stage, category);
    const ScopeClause scope = BuildScopeWhere();
    QTEST(scope.condition, "condition");
    QTEST(scope.values, "values");
    // The values are bound by position, so a placeholder without its value, or the reverse, would
    // make the query unusable.
    QCOMPARE(scope.condition.count(QLatin1Char('?')), scope.values.size());
}

void StudyScopeTest::scopeSelects_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("expected");

    // The code 01 would leave out q4, whose location is 11. Its presence shows that the codes play
    // no part once a paper is set.
    QTest::newRow("paper set") << " P2 " << "01" << "" << "" << QStringList{"q4", "q5"};
    // 01 alone finds q1, q2 and q5, and 0302 alone finds q1, q2 and q3; joined by AND, q1 and q2
    // remain.
    QTest::newRow("codes only") << "" << "01" << "" << "0302" << QStringList{"q1", "q2"};
    // The prefix also matches a stage equal to it, because % stands for zero characters too: 2, 21
    // and 22 match, 31 does not.
    QTest::newRow("stage prefix") << "" << "" << "2" << "" << QStringList{"q1", "q3", "q4"};
    QTest::newRow("trailing blank matches only itself") << "" << "01 " << "" << "" << QStringList{"q5"};
    QTest::newRow("nothing set: whole bank") << "" << "" << "" << "" << QStringList{"q1", "q2", "q3", "q4", "q5"};
    QTest::newRow("no question in scope") << "" << "09" << "" << "" << QStringList{};
}

void StudyScopeTest::scopeSelects()
{
    auto q = [](const char* id, const char* paper, const char* loc, const char* stage, const char* cat) {
        addQuestion(QString::fromUtf8(id), {{"试卷号", QString::fromUtf8(paper)},
                                            {"位置", QString::fromUtf8(loc)},
                                            {"阶段", QString::fromUtf8(stage)},
                                            {"类别", QString::fromUtf8(cat)}});
    };
    // Locations 0101, 01 and "01 x" differ only after the prefix 01, and q5 has no stage or
    // category, so any condition on those two leaves it out.
    q("q1", "P1", "0101", "21", "030201");
    q("q2", "P1", "01", "31", "0302");
    q("q3", "P1", "02", "2", "0302");
    q("q4", "P2", "11", "22", "03");
    q("q5", "P2", "01 x", "", "");

    QFETCH(QString, paper);
    QFETCH(QString, location);
    QFETCH(QString, stage);
    QFETCH(QString, category);
    setUser(paper, location, stage, category);
    const ScopeClause scope = BuildScopeWhere();
    QTEST(inScope(scope), "expected");

    // The study query counts the same rows through CountRows, and has rows
    // exactly when it counts some.
    QFETCH(QStringList, expected);
    QCOMPARE(CountRows(BuildStudyQuery(scope, QStringLiteral("顺序"))), int(expected.size()));
    QCOMPARE(HasRows(BuildStudyQuery(scope, QStringLiteral("顺序"))), !expected.isEmpty());
}

void StudyScopeTest::wildcardsInCodesAreLiteral()
{
    addQuestion(QStringLiteral("pct"), {{"位置", "5%x"}});
    addQuestion(QStringLiteral("five"), {{"位置", "55"}});
    addQuestion(QStringLiteral("under"), {{"位置", "5_"}});
    addQuestion(QStringLiteral("slash"), {{"位置", "5\\a"}});

    // Unescaped, the pattern 5%% would match all four rows, and 5_% below would do the same.
    setUser({}, QStringLiteral("5%"), {}, {});
    QCOMPARE(inScope(BuildScopeWhere()), QStringList{"pct"});
    setUser({}, QStringLiteral("5_"), {}, {});
    QCOMPARE(inScope(BuildScopeWhere()), QStringList{"under"});
    // Unescaped, the backslash would take the special meaning from the % added after it, and the
    // pattern would match just the text 5%, which no row holds.
    setUser({}, QStringLiteral("5\\"), {}, {});
    QCOMPARE(inScope(BuildScopeWhere()), QStringList{"slash"});
    // A value never becomes SQL: a quote in a code is just a character.
    setUser({}, QStringLiteral("5' OR '1'='1"), {}, {});
    QCOMPARE(inScope(BuildScopeWhere()), QStringList{});
}

void StudyScopeTest::studyOrderWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("order");
    // The expected texts begin and end with a blank so that they can be appended straight to a
    // condition. Digits are accepted as well as words: 1 gives the same order as 顺序.
    QTest::newRow("顺序") << "顺序" << " Order by 排序, 发表号 Asc ";
    QTest::newRow("1") << "1" << " Order by 排序, 发表号 Asc ";
    QTest::newRow("题型") << "题型" << " Order by 性质, 排序 Asc ";
    QTest::newRow("难点") << "难点" << " Order by 答对数 Asc, 答题数 Desc ";
    QTest::newRow("4") << "4" << " Order by 答题数, 答对数 Asc ";
    QTest::newRow("用户") << "用户" << " Order by 发表号 Asc ";
    QTest::newRow("随机") << "随机" << " Order by 随机数 Asc ";
    QTest::newRow("任意") << "任意" << " Order by random() ";
    QTest::newRow("----") << "----" << "";
    QTest::newRow("0") << "0" << "";
    QTest::newRow("empty") << "" << "";
    // The word is compared as it stands. With a blank at its end it is unknown, which gives no
    // ordering and not an error.
    QTest::newRow("unknown") << "顺序 " << "";
}

void StudyScopeTest::studyOrderWords()
{
    QFETCH(QString, word);
    QTEST(BuildStudyOrder(word), "order");
}

void StudyScopeTest::ordersSortTheBank()
{
    addQuestion(QStringLiteral("a"), {{"性质", "2"}, {"排序", 10}, {"答对数", 1}, {"答题数", 5}, {"随机数", 0.7}});
    addQuestion(QStringLiteral("b"), {{"性质", "10"}, {"排序", 20}, {"答对数", 0}, {"答题数", 1}, {"随机数", 0.2}});
    addQuestion(QStringLiteral("c"), {{"性质", "2"}, {"排序", 5}, {"答对数", 0}, {"答题数", 3}, {"随机数", 0.5}});
    const ScopeClause whole = BuildScopeWhere();

    // 排序 is 5 for c, 10 for a and 20 for b.
    QCOMPARE(inScope(whole, BuildStudyOrder(QStringLiteral("顺序"))), (QStringList{"c", "a", "b"}));
    // 性质 is text: "10" sorts before "2".
    QCOMPARE(inScope(whole, BuildStudyOrder(QStringLiteral("题型"))), (QStringList{"b", "c", "a"}));
    // b and c both have 答对数 0, so the larger 答题数 decides: c with 3 comes before b with 1. a has
    // 答对数 1 and comes last.
    QCOMPARE(inScope(whole, BuildStudyOrder(QStringLiteral("难点"))), (QStringList{"c", "b", "a"}));
    QCOMPARE(inScope(whole, BuildStudyOrder(QStringLiteral("随机"))), (QStringList{"b", "c", "a"}));
    // random() gives another order on each run, so only the number of rows can be checked.
    QCOMPARE(inScope(whole, BuildStudyOrder(QStringLiteral("任意"))).size(), 3);
}

void StudyScopeTest::studyQueryReadsTheScopeInOrder()
{
    addQuestion(QStringLiteral("a"), {{"试卷号", "P1"}, {"排序", 20}});
    addQuestion(QStringLiteral("b"), {{"试卷号", "P1"}, {"排序", 10}});
    // The row of the other paper has the lowest 排序, so it would come first if the scope were lost.
    addQuestion(QStringLiteral("c"), {{"试卷号", "P2"}, {"排序", 5}});
    setUser(QStringLiteral("P1"), {}, {}, {});

    const QueryText query = BuildStudyQuery(BuildScopeWhere(), QStringLiteral("顺序"));
    // The paper travels as a bound value and not inside the SQL. The extra parentheses keep the
    // template and brace text together as one macro argument.
    QCOMPARE(query.values, (QVector<QVariant>{QStringLiteral("P1")}));
    db::Recordset rs = local().query(query.sql, query.values);
    // The 25 columns the study window reads, in their order.
    QCOMPARE(rs.fieldCount(), 25);
    QCOMPARE(rs.columns().first().name, QStringLiteral("用户号"));
    QCOMPARE(rs.columns().last().name, QStringLiteral("得分数"));
    QStringList ids;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        ids << rs.text(QStringLiteral("发表号"));
    // b with 排序 10 comes before a with 20, although a was inserted first.
    QCOMPARE(ids, (QStringList{"b", "a"}));
}

void StudyScopeTest::countQueries()
{
    addQuestion(QStringLiteral("q1"));
    addQuestion(QStringLiteral("q2"));
    addPaper(QStringLiteral("P1"), {{"用户号", "wang"}});
    addPaper(QStringLiteral("P2"), {{"用户号", "li"}});
    // One stored row for wang and none for li, so the two counts below differ by the person alone.
    insertRow(QStringLiteral("考题库"), {{"考试人", "wang"}, {"发表号", "q1"}});

    QCOMPARE(CountRows(BuildAllQuestionsQuery()), 2);
    QCOMPARE(CountRows(BuildStoredMockTestQuery(QStringLiteral("wang"))), 1);
    QCOMPARE(CountRows(BuildStoredMockTestQuery(QStringLiteral("li"))), 0);
    // With false, only the papers of the given user count: wang has one, zhao none. With true the
    // owner does not matter, so zhao gets both.
    QCOMPARE(CountRows(BuildUploadablePapersQuery(QStringLiteral("wang"), false)), 1);
    QCOMPARE(CountRows(BuildUploadablePapersQuery(QStringLiteral("zhao"), false)), 0);
    QCOMPARE(CountRows(BuildUploadablePapersQuery(QStringLiteral("zhao"), true)), 2);
}

// Needs no windows, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(StudyScopeTest)
#include "tst_studyscope.moc"
