// The study window's recordset: the key query taken from a study query, the
// snapshot's order, count and counters, moves at both ends, and rows read
// by identifier as the recordset reaches them.
#include "StudyFixture.h"
#include "core/VokLocal.h"
#include "study/StudyRows.h"

#include <QtTest>

using namespace study_test;

// Opens StudyRows on a new bank for each test and compares what it shows with the bank, partly
// after the bank was changed behind it. The key query fixes which rows there are, their order and
// their two counters at the time of opening. The remaining columns are read when a row is reached,
// so later changes to the bank show in them but not in the snapshot.
class TestStudyRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_bank = std::make_unique<StudyBank>(); }
    void cleanup() { m_bank.reset(); }

    void keyQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("keys");
        QTest::newRow("whole bank, ordered")
            << StudyColumns + InOrder << "SELECT 发表号, 答对数, 答题数 FROM 总题库 Order by 排序, 发表号 Asc ";
        // Everything from the table name on is carried over with its placeholders, so the
        // parameters of the study query fit the key query too.
        QTest::newRow("scope with placeholders")
            << "Select 用户号,问题 from 总题库 WHERE 试卷号 = ? Order by 随机数 Asc"
            << "SELECT 发表号, 答对数, 答题数 FROM 总题库 WHERE 试卷号 = ? Order by 随机数 Asc";
        QTest::newRow("lower case, line breaks") << "select 用户号,\n问题\nfrom\n总题库"
                                                  << "SELECT 发表号, 答对数, 答题数 FROM 总题库";
        // Text that is no SELECT with a FROM gives an empty key query, not an error.
        QTest::newRow("not a query") << "UPDATE 总题库 SET 答题数 = 0" << "";
        QTest::newRow("no from") << "SELECT 1" << "";
    }
    void keyQuery()
    {
        QFETCH(QString, sql);
        QFETCH(QString, keys);
        QCOMPARE(StudyKeyQuery(sql), keys);
    }

    void snapshotOrderAndMoves()
    {
        // Insertion order, identifiers and order numbers all differ, so c, b, a can come only from
        // the numbers 10, 20, 30.
        addQuestion(QStringLiteral("b"), 20, QStringLiteral("2"), QStringLiteral("A"));
        addQuestion(QStringLiteral("a"), 30, QStringLiteral("8"), QStringLiteral("AB"));
        addQuestion(QStringLiteral("c"), 10, QStringLiteral("14"), QStringLiteral("abc"));

        StudyRows rows;
        int moves = 0;
        rows.onMoveComplete = [&] { ++moves; };
        rows.open(LocalConnStr, StudySql, {});
        QCOMPARE(rows.RecordCount(), 3);
        // Opening leaves the position before the first row, where values are empty.
        QVERIFY(rows.isBOF());
        QCOMPARE(rows.value(QStringLiteral("发表号")), QVariant());

        QStringList order;
        for (rows.MoveFirst(); !rows.isEOF(); rows.MoveNext())
            order << rows.text(QStringLiteral("发表号"));
        QCOMPARE(order, (QStringList{"c", "b", "a"}));
        // One MoveFirst and three MoveNext, the last of them onto the end. The handler was set
        // before open, so opening itself does not notify.
        QCOMPARE(moves, 4);
        QCOMPARE(rows.AbsolutePosition(), 0);
        rows.MoveNext();   // already past the end
        QVERIFY(rows.isEOF());

        // Positions count from 1, so 2 is question b. Past the end the position was 0.
        rows.setAbsolutePosition(2);
        QCOMPARE(rows.text(QStringLiteral("问题")), QStringLiteral("题目 b"));
        QCOMPARE(rows.text(QStringLiteral("性质")), QStringLiteral("2"));
        QCOMPARE(rows.value(QStringLiteral("得分数")).toDouble(), 1.0);
        rows.MoveFirst();
        rows.MovePrevious();
        QVERIFY(rows.isBOF());
        rows.MoveLast();
        QCOMPARE(rows.AbsolutePosition(), 3);
        QCOMPARE(rows.text(QStringLiteral("答案")), QStringLiteral("AB"));
    }

    void countersAsFirstRead()
    {
        addQuestion(QStringLiteral("q1"), 10, QStringLiteral("2"), QStringLiteral("A"),
                    {{QStringLiteral("答题数"), 4}, {QStringLiteral("答对数"), 3}});
        StudyRows rows;
        rows.open(LocalConnStr, StudySql, {});
        // Counts an answer in the bank after the snapshot was taken: the bank goes to 5 while the
        // row keeps 4 and 3.
        QVERIFY(CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), QStringLiteral("q1"), true));
        rows.MoveFirst();
        QCOMPARE(rows.value(QStringLiteral("答题数")).toInt(), 4);
        QCOMPARE(rows.value(QStringLiteral("答对数")).toInt(), 3);
        QCOMPARE(countOf(QStringLiteral("q1"), QStringLiteral("答题数")), 5);
    }

    void deletedQuestionShowsEmpty()
    {
        addQuestions(2);
        StudyRows rows;
        rows.open(LocalConnStr, StudySql, {});
        local().execute(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 = 'q02'"));
        rows.MoveLast();
        // The identifier comes from the snapshot and survives the deletion. The question text has
        // to be read from the bank and is now empty.
        QCOMPARE(rows.text(QStringLiteral("发表号")), QStringLiteral("q02"));
        QCOMPARE(rows.value(QStringLiteral("问题")), QVariant());
    }

    void queryErrors()
    {
        StudyRows rows;
        QVERIFY_THROWS_EXCEPTION(db::Error, rows.open(LocalConnStr, QStringLiteral("Select 问题 from 无此表"), {}));
        QVERIFY(!rows.isOpen());
        // SQLite would answer this statement with a row, but no key query can be made from it, so
        // open throws.
        QVERIFY_THROWS_EXCEPTION(db::Error, rows.open(LocalConnStr, QStringLiteral("PRAGMA user_version"), {}));
    }

private:
    std::unique_ptr<StudyBank> m_bank;
};

QTEST_MAIN(TestStudyRows)
#include "tst_studyrows.moc"
