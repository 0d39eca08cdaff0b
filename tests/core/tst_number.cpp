// The number conversions the windows show and type: fixed decimals rounding
// halves away from zero after 15 significant digits, whole numbers halves to
// even, and the shortest decimal text.
#include "core/VokNumber.h"

#include <QtTest>

#include <climits>

// Checks each conversion with a table of inputs and expected results: a slot ending in _data fills
// the table, and Qt runs the slot of the same name once for each row. The tests share no state and
// can run in any order. Texts are compared exactly, so trailing zeros, signs and the form of the
// exponent all count.
class TestNumber : public QObject {
    Q_OBJECT
private slots:
    void fixedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 of 32 as percent") << 100.0 / 32 << 2 << "3.13";   // printf gives 3.12
        QTest::newRow("3 of 5") << 60.0 << 2 << "60.00";
        QTest::newRow("17 of 30") << 17.0 / 30 * 100 << 2 << "56.67";
        QTest::newRow("zero") << 0.0 << 2 << "0.00";
        QTest::newRow("countdown") << 5.0 << 1 << "5.0";
        QTest::newRow("countdown 99.9") << 99.9 << 1 << "99.9";
        QTest::newRow("0.05 one decimal") << 0.05 << 1 << "0.1";
        QTest::newRow("1.005 after 15 digits") << 1.005 << 2 << "1.01";    // binary 1.00499999…
        // The carry runs through both nines and lengthens the whole part, from one digit to two.
        QTest::newRow("carry") << 9.995 << 2 << "10.00";
        QTest::newRow("negative half") << -0.005 << 2 << "-0.01";
        // A negative value that rounds to zero loses its minus sign, so -0.00 is never shown for
        // it.
        QTest::newRow("negative to zero") << -0.004 << 2 << "0.00";
        QTest::newRow("small") << 0.0004 << 2 << "0.00";
        // The same 2.5 gives 2 in RoundHalfEven below; the two functions are not interchangeable
        // on halves.
        QTest::newRow("no decimals") << 2.5 << 0 << "3";
        QTest::newRow("large") << 123456789.125 << 2 << "123456789.13";
    }
    void fixedText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(FixedText(value, decimals), text);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("whole");
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("12.4") << 12.4 << 12;
        // Values outside the range of int are clamped to its ends. A plain cast would be undefined
        // behaviour in C++.
        QTest::newRow("huge") << 1e20 << INT_MAX;
        QTest::newRow("-huge") << -1e20 << INT_MIN;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, whole);
        QCOMPARE(RoundHalfEven(value), whole);
    }

    // Apart from outer blanks the whole text must be a number: 12a gives no value here, whereas
    // LeadingNumber reads 12 from 12abc.
    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("whole");   // -999: no number
        QTest::newRow("digits") << "12" << 12;
        QTest::newRow("blanks") << " 300 " << 300;
        QTest::newRow("half") << "6.5" << 6;
        QTest::newRow("negative") << "-2" << -2;
        QTest::newRow("empty") << "" << -999;
        QTest::newRow("letters") << "ab" << -999;
        QTest::newRow("trailing letters") << "12a" << -999;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, whole);
        const std::optional<int> n = WholeNumber(text);
        // An empty optional becomes -999, so no row may use -999 as a real result.
        QCOMPARE(n.value_or(-999), whole);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("half") << 3.5 << "3.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        // The sum is 0.30000000000000004 as a double; the text must hide that binary remainder.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative") << -2.25 << "-2.25";
        // 1e15 would need 16 digits written out, so it switches to an exponent with a capital E
        // and an explicit sign.
        QTest::newRow("exponent") << 1e15 << "1E+15";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
    }

    // One table serves two functions: value is the number at the start of the text, and kind is
    // that number rounded with halves to even, so 2.5 gives 2 and 3.5 gives 4. Text without a
    // leading number gives 0 for both, the same as a real zero.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("kind");
        QTest::newRow("whole") << "12" << 12.0 << 12;
        QTest::newRow("trailing text") << "12abc" << 12.0 << 12;
        QTest::newRow("blanks around") << "  7 " << 7.0 << 7;
        QTest::newRow("two and a half") << "2.5" << 2.5 << 2;
        QTest::newRow("three and a half") << "3.5" << 3.5 << 4;
        QTest::newRow("negative") << "-3" << -3.0 << -3;
        QTest::newRow("no number") << "x" << 0.0 << 0;
        QTest::newRow("empty") << "" << 0.0 << 0;
        QTest::newRow("exponent") << "1e3" << 1000.0 << 1000;
        // Beyond the range of a double the result is 0, not infinity.
        QTest::newRow("too large") << "1e400" << 0.0 << 0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, kind);
        QCOMPARE(LeadingNumber(text), value);
        QCOMPARE(KindOfXingZhi(text), kind);
    }

    void singleText_data()
    {
        // The values below need their f suffix, because a double would not match this column's
        // type.
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << 56.67f << "56.67";
        QTest::newRow("one decimal") << 85.5f << "85.5";
        QTest::newRow("whole") << 100.0f << "100";
        QTest::newRow("single sum") << 0.1f + 0.2f << "0.3";
        // Single precision is shown with at most seven significant digits, which also turns 0.1f +
        // 0.2f into 0.3.
        QTest::newRow("third") << 1.0f / 3 << "0.3333333";
        QTest::newRow("zero") << 0.0f << "0";
        // 1e7 has eight digits, one too many, so the exponent form begins here; its exponent is
        // padded to two digits.
        QTest::newRow("exponent") << 1e7f << "1E+07";
    }
    void singleText()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(SingleText(value), text);
    }
};

QTEST_GUILESS_MAIN(TestNumber)
#include "tst_number.moc"
