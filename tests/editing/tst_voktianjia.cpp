// The question editor's rules without a window: Save's number cleaning at
// its edges, the letter sets of the answer picker in their order, and the
// toolbar's steps on mixed selections.
#include "core/VokGeShi.h"
#include "editing/VokTianJia.h"

#include <QtTest>

// Checks the editor's rules as plain function calls, input against expected result, with no
// application object and no database. InitTypePoints() runs once before the first test, ahead of
// the lookups in pointsByKind(). Routines that can have no answer return an empty optional or an
// empty list, and the tests pin those cases beside the ordinary ones.
class TestVokTianJia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InitTypePoints(); }

    void cleanWholeNumber_data();
    void cleanWholeNumber();
    void letterSetsInOrder();
    void pointsByKind();
    void stepsWithoutValues();
};

void TestVokTianJia::cleanWholeNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("cleaned");   // -1: does not convert
    // Surrounding blanks go, full-width digits become plain ones and the full-width comma between
    // them is dropped, which leaves 12.
    QTest::newRow("blanks and full-width") << " １，２ " << 999999 << 12;
    QTest::newRow("held to max") << "1000000" << 999999 << 999999;
    QTest::newRow("negative") << "-5" << 999999 << 0;
    QTest::newRow("empty") << "" << 210 << 0;
    // A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where ordinary rounding
    // would give 13 and 14.
    QTest::newRow("half to even down") << "12.5" << 999999 << 12;
    QTest::newRow("half to even up") << "13.5" << 999999 << 14;
    QTest::newRow("exponent") << "2e2" << 999999 << 200;
    QTest::newRow("letters") << "abc" << 999999 << -1;
    // Too large for a 32-bit integer (above 2147483647) is a failed conversion, not a value to
    // hold to max; 1000000 above still fits and is held. The same applies below -2147483648, where
    // the result is not 0.
    QTest::newRow("beyond 32 bits") << "99999999999" << 999999 << -1;
    QTest::newRow("negative beyond 32 bits") << "-3000000000" << 999999 << -1;
}

void TestVokTianJia::cleanWholeNumber()
{
    QFETCH(QString, typed);
    QFETCH(int, max);
    QFETCH(int, cleaned);
    // Cleaned numbers do not go below 0, which leaves -1 free to mark the rows that expect no
    // value.
    QCOMPARE(CleanWholeNumber(typed, max), cleaned < 0 ? std::optional<int>() : std::optional<int>(cleaned));
}

void TestVokTianJia::letterSetsInOrder()
{
    // Shorter sets come first, alphabetical within a length. Five letters give 5 + 10 + 10 + 5 + 1
    // = 31 sets; the four letters of kind 13 give 4 + 6 + 4 + 1 = 15.
    QCOMPARE(AnswerChoices(8).join(QLatin1Char(' ')),
             QStringLiteral("A B C D E AB AC AD AE BC BD BE CD CE DE ABC ABD ABE ACD ACE ADE BCD BCE BDE CDE "
                            "ABCD ABCE ABDE ACDE BCDE ABCDE"));
    QCOMPARE(AnswerChoices(13).join(QLatin1Char(' ')),
             QStringLiteral("A B C D AB AC AD BC BD CD ABC ABD ACD BCD ABCD"));
    QCOMPARE(AnswerChoices(6), (QStringList{"A", "B", "C", "D", "E"}));
    QCOMPARE(AnswerChoices(7), (QStringList{"A", "B", "C", "D"}));
    QVERIFY(AnswerChoices(16).isEmpty());
    QVERIFY(AnswerChoices(-1).isEmpty());
    // Kind 16 has no letter sets to correct against, so the text passes through unchanged.
    QCOMPARE(CorrectedAnswer(16, QStringLiteral("xyz")), QStringLiteral("xyz"));
    QCOMPARE(CorrectedAnswer(10, QStringLiteral(" BD ")), QStringLiteral(" BD "));
}

void TestVokTianJia::pointsByKind()
{
    QCOMPARE(KindPointsText(0), std::optional<QString>(QStringLiteral("0.5")));
    QCOMPARE(KindPointsText(14), std::optional<QString>(QStringLiteral("2")));
    QCOMPARE(KindPointsText(15), std::optional<QString>(QStringLiteral("5")));
    QCOMPARE(KindPointsText(16), std::optional<QString>());
}

void TestVokTianJia::stepsWithoutValues()
{
    // A mixed size steps to 10; a mixed offset counts as 0.
    const CharStep up = SuperscriptStep(std::nullopt, std::nullopt);
    QCOMPARE(up.size, 10);
    QCOMPARE(up.offset, 80);
    const CharStep down = SubscriptStep(std::nullopt, std::nullopt);
    QCOMPARE(down.size, 10);
    QCOMPARE(down.offset, -30);
    // From 250 the offset rises by just 10, not by the 80 of the mixed case above.
    QCOMPARE(SuperscriptStep(10.5, 250).offset, 260);
    QCOMPARE(SubscriptStep(40, 0).offset, -75);
}

QTEST_APPLESS_MAIN(TestVokTianJia)
#include "tst_voktianjia.moc"
