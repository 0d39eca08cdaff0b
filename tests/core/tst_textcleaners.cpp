// The cleaners of typed text and the string cipher of the stored connection data.
#include "core/VokJiaMiStr.h"
#include "core/VokNumber.h"
#include "brx_settings.h"

#include <QtTest>

// Feeds tables of typed text to the three cleaners and compares the results exactly, then checks
// the cipher of the stored connection data. SeededXorEncipher makes the stored form, and
// SeededXorCipher with the same key turns it back into the plain text. The cipher tests also hold
// that the result depends on text and key alone, that the stored form stays free of quotes and
// U+0000, and that the generator keeps its sequence.
class TextCleanersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanAccountText_data();
    void cleanAccountText();
    void normalizeInputText_data();
    void normalizeInputText();
    void leadingNumberText_data();
    void leadingNumberText();
    void cipherRoundTrip_data();
    void cipherRoundTrip();
    void cipherIgnoresKeySignAndHistory();
    void cipherStoredFormHasNoQuotesOrNul();
    void cipherKeepsSequenceOfStoredFormat();
};

void TextCleanersTest::cleanAccountText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("single blank") << " " << "";
    // Blanks and apostrophes are removed inside the text too, not just at its ends.
    QTest::newRow("apostrophe and blank") << "ab'c 12" << "abc12";
    QTest::newRow("ideographic space") << QStringLiteral("用户\u3000A1") << QStringLiteral("用户A1");
    QTest::newRow("punctuation") << "a-b_c.d#e" << "abcde";
    // The accented letter lies outside ASCII but below U+0101 and is dropped; the digit after it
    // stays.
    QTest::newRow("latin-1 letter") << QStringLiteral("\u00e91") << "1";
    // A tab in first place empties the whole text, while a tab further in, as in the next row, is
    // just left out.
    QTest::newRow("leading tab") << "\tabc" << "";
    QTest::newRow("inner tab") << "a\tb" << "ab";
    QTest::newRow("blanks and apostrophes only") << " ' '' " << "";
    // Marks the exact border: of the characters beyond ASCII tried here, those from U+0101 up
    // stay, such as the Chinese ones above.
    QTest::newRow("U+0100 dropped, U+0101 kept") << QStringLiteral("\u0100\u0101") << QStringLiteral("\u0101");
}

void TextCleanersTest::cleanAccountText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(CleanAccountText(input), expected);
}

void TextCleanersTest::normalizeInputText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full-width number") << QStringLiteral("１２．５") << "12.5";
    // Both kinds of comma are removed, not turned into a decimal point, so "1,5" typed for 1.5
    // would become 15.
    QTest::newRow("commas and blank") << QStringLiteral("A, B，C") << "ABC";
    QTest::newRow("middle dot") << QStringLiteral("a·b") << "a.b";
    QTest::newRow("full-width plus") << QStringLiteral("＋３") << "+3";
    QTest::newRow("horizontal bar") << QStringLiteral("―5") << "-5";
    QTest::newRow("leading tab") << "\t12" << "";
    // Full-width digits, point and plus are turned into ASCII, but full-width letters are left as
    // they are.
    QTest::newRow("full-width letters unchanged") << QStringLiteral("ＡＢ") << QStringLiteral("ＡＢ");
    QTest::newRow("case kept, apostrophe removed") << "It's" << "Its";
    QTest::newRow("blanks only") << QStringLiteral(" \u3000 ") << "";
}

void TextCleanersTest::normalizeInputText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeInputText(input), expected);
}

void TextCleanersTest::leadingNumberText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Empty or blank input counts as zero, while text that starts with a letter such as a gives an
    // empty result. Callers can tell the two apart.
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("three blanks") << "   " << "0";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("number then letters") << "12abc" << "12";
    // The result is the number written out anew, not a piece of the input, which is why trailing
    // and leading zeros and a plus sign disappear.
    QTest::newRow("trailing zero") << "3.50" << "3.5";
    QTest::newRow("leading zeros and blanks") << " 007 " << "7";
    QTest::newRow("upper-case exponent") << "1E3" << "1000";
    QTest::newRow("exponent and unit") << "-0.25e2kg" << "-25";
    // An e can belong to a number, so it is not treated like the letters of abc; as it forms no
    // number by itself, the result is 0.
    QTest::newRow("e alone") << "e" << "0";
    QTest::newRow("point alone") << "." << "0";
    QTest::newRow("signs alone") << "+-" << "0";
    // The text is not cut at the second point: the result is 0 and not 1.2.
    QTest::newRow("two points") << "1.2.3" << "0";
    // Full-width digits are not recognised here. NormalizeInputText has to run first to turn them
    // into 12.
    QTest::newRow("full-width digits") << QStringLiteral("１２") << "";
    // Below 0.0001 the exponent form is used, with at least two exponent digits; 0.0001 itself
    // stays plain.
    QTest::newRow("small number") << "0.00001" << "1E-05";
    // At most 15 significant digits are kept, so ...3456 is rounded to ...346, and a sixteenth
    // digit before the point brings the exponent form.
    QTest::newRow("sixteen digits") << "1234567890123456" << "1.23456789012346E+15";
    QTest::newRow("fifteen digits stay plain") << "123456789012345" << "123456789012345";
    QTest::newRow("plus sign") << "+5" << "5";
    QTest::newRow("negative fraction") << "-0.5" << "-0.5";
    QTest::newRow("0.0001 stays plain") << "0.0001" << "0.0001";
    QTest::newRow("rounded to 15 digits") << "0.1234567890123456789" << "0.123456789012346";
    // Too large for a double; the result is 0 and not an infinity.
    QTest::newRow("overflow") << "1e999" << "0";
    QTest::newRow("minus zero") << "-0" << "0";
}

void TextCleanersTest::leadingNumberText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(LeadingNumberText(input), expected);
}

void TextCleanersTest::cipherRoundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("empty") << "";
    QTest::newRow("conninfo") << "host=127.0.0.1 port=5432 dbname=BrxTiKu100 user=brx password=s3cret";
    QTest::newRow("quotes") << "Pwd='a\"b';";
    QTest::newRow("chinese") << QStringLiteral("服务器：澜舟智苑");
    // The digit 0 has code 48. Where the mask is 48 too, XOR gives U+0000, which the stored form
    // may not contain and has to write in another way.
    QTest::newRow("digits that meet the mask") << QStringLiteral("000000000000000000000000000000");
}

void TextCleanersTest::cipherRoundTrip()
{
    QFETCH(QString, plain);
    const int key = brx::settings::CipherKey;
    const QString stored = SeededXorEncipher(plain, key);
    // The stored form can be longer than the plain text, because a token takes more room than the
    // character it replaces.
    QCOMPARE(stored.size() >= plain.size(), true);
    QCOMPARE(SeededXorCipher(stored, key), plain);
    if (!plain.isEmpty())
        QVERIFY(stored != plain);
}

void TextCleanersTest::cipherIgnoresKeySignAndHistory()
{
    const QString text = QStringLiteral("Server=central;Database=BrxTiKu100");
    const QString first = SeededXorCipher(text, 31907);
    // A call with another text and key in between: if the generator kept its state from call to
    // call, the next comparison would fail.
    SeededXorCipher(QStringLiteral("something else entirely"), 12345);
    QCOMPARE(SeededXorCipher(text, 31907), first);
    QCOMPARE(SeededXorCipher(text, -31907), first);
    QVERIFY(SeededXorCipher(text, 31908) != first);
    // The combination is its own inverse on a text without tokens.
    QCOMPARE(SeededXorCipher(SeededXorCipher(text, 777), 777), text);
    QCOMPARE(SeededXorCipher(QString(), 31907), QString());
}

void TextCleanersTest::cipherStoredFormHasNoQuotesOrNul()
{
    // Long enough that the combination yields apostrophes, quotes and U+0000.
    QString plain;
    // Runs through the 75 characters from 0 (48) to z (122) a little more than five times, so that
    // many pairs of character and mask occur.
    for (int i = 0; i < 400; ++i)
        plain += QChar(u'0' + i % 75);
    const QString combined = SeededXorCipher(plain, brx::settings::CipherKey);
    // Checks the premise: unless the plain combination yields at least one forbidden character,
    // the checks on the stored form would prove nothing.
    QVERIFY(combined.contains(QChar(0)) || combined.contains(QLatin1Char('\'')) || combined.contains(QLatin1Char('"')));

    const QString stored = SeededXorEncipher(plain, brx::settings::CipherKey);
    QVERIFY(!stored.isEmpty());
    QVERIFY(!stored.contains(QLatin1Char('\'')));
    QVERIFY(!stored.contains(QLatin1Char('"')));
    QVERIFY(!stored.contains(QChar(0)));
    QCOMPARE(SeededXorCipher(stored, brx::settings::CipherKey), plain);
}

void TextCleanersTest::cipherKeepsSequenceOfStoredFormat()
{
    // The generator is part of the stored format: these bytes were produced
    // by the documented generator for key 1 and must never change.
    const QString zeros(8, QChar(0));
    // XOR with zero changes nothing, so enciphering U+0000 characters lays the mask itself open,
    // one value for each character.
    const QString mixed = SeededXorCipher(zeros, 1);
    QVector<int> bytes;
    for (const QChar c : mixed)
        bytes << c.unicode();
    for (int b : bytes)
        QVERIFY2(b >= 30 && b <= 99, qPrintable(QString::number(b)));
    // A generator with another sequence could still pass the round trips above, yet it would make
    // connection data stored earlier unreadable.
    QCOMPARE(bytes, QVector<int>({53, 34, 71, 83, 43, 67, 52, 57}));
}

QTEST_GUILESS_MAIN(TextCleanersTest)
#include "tst_textcleaners.moc"
