// The RTF codec: what it reads from RTF as this program and other programs
// write it, and that writing and reading again keeps every attribute.
#include "platform/richtext/RtfFormat.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using rtf::CharAttributes;

namespace {

// Test rows fill this by position, so the order of the fields matters. The offset is in twentieths
// of a point: 60 is 3 points up, and negative values are below the line.
struct Expected
{
    QString fontName;
    double pointSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color; // invalid: the automatic colour
    int offset = 0;
};

// The attributes of the character at position (0-based) of the document.
CharAttributes attributesAt(const QTextDocument &doc, int position)
{
    // QTextCursor takes a non-const document, hence the cast; the cursor is used here for reading
    // alone.
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    // charFormat() describes the character before the cursor, so for character 0 the cursor has to
    // stand at 1.
    cursor.setPosition(position + 1);
    return rtf::attributesOf(cursor.charFormat(), doc.defaultFont());
}

// characterCount() also counts the separator that ends the last paragraph, so the loop stops one
// short of it. An empty document gives an empty list.
std::vector<CharAttributes> allAttributes(const QTextDocument &doc)
{
    std::vector<CharAttributes> all;
    for (int i = 0; i < doc.characterCount() - 1; ++i)
        all.push_back(attributesAt(doc, i));
    return all;
}

QString rtfOf(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

// Test columns travel through QVariant, which needs the type declared. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Expected)

class TestRtfCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAndRoundTrips_data();
    void readsAndRoundTrips();
    void writesAsciiWithCodePageHeader();
    void keepsExactOffsetsBeyondHalfPoints_data();
    void keepsExactOffsetsBeyondHalfPoints();
    void keepsParagraphs_data();
    void keepsParagraphs();
    void detectsRtf_data();
    void detectsRtf();
    void readsFileBytesInCodePage();
    void skipsHiddenDestinations();
};

// Each row gives the RTF, the plain text it must yield, and the expected attributes of one
// character; probe is that character's 0-based index in the text.
void TestRtfCodec::readsAndRoundTrips_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("probe");
    QTest::addColumn<Expected>("expected");

    // The outer group is left open, so a row that appends to this prefix must bring the closing
    // brace itself. \fs counts half points: 24 is 12 points.
    const char *arial = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 ";

    QTest::newRow("chinese as \\u")
        << rtfOf("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                 "\\uc1\\pard\\f0\\fs40 \\u20013?\\u25991?\\u65292?\\u-257?\\par}")
        << QStringLiteral("中文，\uFEFF") << 0 << Expected{QStringLiteral("宋体"), 20};
    QTest::newRow("gbk as WordPad writes it")
        << rtfOf("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
                 "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 "
                 "\\'d6\\'d0\\'ce\\'c4\\par\r\n}\r\n\0")
        << QStringLiteral("中文") << 1 << Expected{QStringLiteral("宋体"), 9};
    // The font names no charset, so the bytes are decoded by \ansicpg936 alone. The lead byte b0
    // comes as an escape and its trail byte 40 as a plain "@"; the two must be joined across that
    // change of form into one character.
    QTest::newRow("gbk by code page only, trail byte as ascii")
        << rtfOf("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0 SimSun;}}\\f0\\fs24 \\'b0@\\'c4\\'e3}")
        << QStringLiteral("癅你") << 0 << Expected{QStringLiteral("SimSun"), 12};
    QTest::newRow("\\uc2 skips a two-byte fallback")
        << rtfOf("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0\\fs24 \\uc2\\u22909\\'ba\\'c3!}")
        << QStringLiteral("好!") << 0 << Expected{QStringLiteral("SimSun"), 12};
    // The closing brace ends the name here instead of a semicolon, and the blank before it must
    // not become part of the name.
    QTest::newRow("font name as \\u without terminator")
        << rtfOf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil \\u23435?\\u20307? }}\\f0\\fs24 x}")
        << QStringLiteral("x") << 0 << Expected{QStringLiteral("宋体"), 12};
    // A hex escape takes no delimiter, so the blank after \'e9 is text. The probe at 3 is the
    // accented letter itself.
    QTest::newRow("western code page")
        << rtfOf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}"
                 "\\f0\\fs24 caf\\'e9 \\'80}")
        << QStringLiteral("café €") << 3 << Expected{QStringLiteral("Times New Roman"), 12};
    // The blank after \b only ends the control word, so the text is "aboldz" and index 1 is the
    // first bold letter.
    QTest::newRow("bold") << rtfOf(arial) + "a\\b bold\\b0 z}" << "aboldz" << 1
                          << Expected{"Arial", 12, true};
    // Here the attribute ends with its group instead of with a switch such as \b0.
    QTest::newRow("italic") << rtfOf(arial) + "a{\\i slanted}z}" << "aslantedz" << 1
                            << Expected{"Arial", 12, false, true};
    QTest::newRow("underline") << rtfOf(arial) + "a\\ul under\\ulnone z}" << "aunderz" << 2
                               << Expected{"Arial", 12, false, false, true};
    QTest::newRow("all three") << rtfOf(arial) + "\\b\\i\\ul x}" << "x" << 0
                               << Expected{"Arial", 12, true, true, true};
    for (int size : {14, 17, 20, 24, 28}) {
        QTest::addRow("size %d", size) << rtfOf(arial) + QStringLiteral("\\fs%1 big}").arg(size * 2) << "big" << 0
                                       << Expected{"Arial", double(size)};
    }
    // An odd \fs value: 21 half points are 10.5, so sizes can't be held as whole points.
    QTest::newRow("half point size") << rtfOf(arial) + "\\fs21 x}" << "x" << 0 << Expected{"Arial", 10.5};
    QTest::newRow("superscript") << rtfOf(arial) + "x{\\up6\\fs16 2}}" << "x2" << 1
                                 << Expected{"Arial", 8, false, false, false, QColor(), 60};
    QTest::newRow("subscript") << rtfOf(arial) + "H{\\dn4\\fs16 2}O}" << "H2O" << 1
                               << Expected{"Arial", 8, false, false, false, QColor(), -40};
    QTest::newRow("exact raise") << rtfOf(arial) + "x{\\fs24\\up10\\brxoffset96 2}}" << "x2" << 1
                                 << Expected{"Arial", 12, false, false, false, QColor(), 96};
    QTest::newRow("exact lowering") << rtfOf(arial) + "x{\\fs20\\dn4\\brxoffset-36 2}}" << "x2" << 1
                                    << Expected{"Arial", 10, false, false, false, QColor(), -36};

    // The table opens with a bare semicolon, so entry 0 is the automatic colour and \cf1 is the
    // first real one, red. That is why row i uses \cf(i+1) with palette[i].
    const char *colours = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;"
                          "\\red0\\green255\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue255;"
                          "\\red0\\green0\\blue0;}\\f0\\fs24 ";
    const QColor palette[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 0, 255),
                              QColor(0, 0, 0)};
    for (int i = 0; i < 5; ++i) {
        QTest::addRow("colour %d", i + 1) << rtfOf(colours) + QStringLiteral("a\\cf%1 b\\cf0 c}").arg(i + 1)
                                          << "abc" << 1 << Expected{"Arial", 12, false, false, false, palette[i]};
    }
    // The two numbers are a surrogate pair: 65536 - 10187 = D835 and 65536 - 9115 = DC65, together
    // U+1D465. It takes two QChars, so the probe at 2 is the "=".
    QTest::newRow("beyond the basic plane")
        << rtfOf(arial) + "\\uc1\\u-10187?\\u-9115?=1}" << QStringLiteral("\U0001D465=1") << 2 << Expected{"Arial", 12};
    // \plain drops bold, italic, size and font together: the y is back in \deff0's Arial at 12
    // points, not in \f1.
    QTest::newRow("plain resets")
        << rtfOf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f1\\fs40\\b\\i x\\plain y}") << "xy"
        << 1 << Expected{"Arial", 12};
}

// Checks one character against the row first, then the whole document against itself after a write
// and a read. The first half catches wrong reading, the second catches attributes the writer
// loses.
void TestRtfCodec::readsAndRoundTrips()
{
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QFETCH(int, probe);
    QFETCH(Expected, expected);

    QTextDocument first;
    QVERIFY(rtf::read(rtf, first));
    QCOMPARE(first.toPlainText(), text);

    const CharAttributes a = attributesAt(first, probe);
    QCOMPARE(a.fontName, expected.fontName);
    QCOMPARE(a.pointSize, expected.pointSize);
    QCOMPARE(a.bold, expected.bold);
    QCOMPARE(a.italic, expected.italic);
    QCOMPARE(a.underline, expected.underline);
    // The automatic colour is an empty optional, not black; palette's black row has to come back
    // as a set colour. The value may be dereferenced only when it is present.
    QCOMPARE(a.color.has_value(), expected.color.isValid());
    if (expected.color.isValid())
        QCOMPARE(a.color->rgb(), expected.color.rgb());
    QCOMPARE(a.offset, expected.offset);

    // Written and read again: the same text, every character the same
    // attributes, and writing once more gives the same RTF.
    const QString written = rtf::write(first);
    QTextDocument second;
    QVERIFY(rtf::read(written, second));
    QCOMPARE(second.toPlainText(), text);
    QVERIFY(allAttributes(first) == allAttributes(second));
    QCOMPARE(rtf::write(second), written);
}

void TestRtfCodec::writesAsciiWithCodePageHeader()
{
    QTextDocument doc;
    QVERIFY(rtf::read(rtfOf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0 "
                            "\\u20013?\\{\\}\\\\\\tab x}"),
                      doc));
    // Escaped braces and backslash come back as themselves and \tab as a tab character; the blank
    // after \tab is only its delimiter.
    QCOMPARE(doc.toPlainText(), QStringLiteral("中{}\\\tx"));
    const QString written = rtf::write(doc);
    QVERIFY2(written.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl")), qPrintable(written));
    // A single character of 0x80 or above would make the output depend on the encoding it is
    // stored in.
    for (QChar c : written)
        QVERIFY2(c.unicode() < 0x80, qPrintable(written));
    // The CJK font name in the font's code page, as other programs expect it.
    QVERIFY2(written.contains(QLatin1String("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;")), qPrintable(written));
    QVERIFY2(written.contains(QLatin1String("\\u20013?")), qPrintable(written));
}

void TestRtfCodec::keepsExactOffsetsBeyondHalfPoints_data()
{
    QTest::addColumn<int>("offset");
    // The values mix offsets that are whole half points, such as 80 and -90, with ones that
    // aren't, down to a quarter point either way.
    for (int offset : {96, 146, 196, 246, 260, 144, 88, 80, -36, -66, -90, -54, -45, -33, -30, 5, -5})
        QTest::addRow("%d", offset) << offset;
}

void TestRtfCodec::keepsExactOffsetsBeyondHalfPoints()
{
    QFETCH(int, offset);
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat format;
    format.setFontPointSize(12);
    rtf::setCharOffset(format, offset, 12);
    cursor.insertText(QStringLiteral("x"), format);

    const QString written = rtf::write(doc);
    // Other readers get the nearest half-point.
    const int halfPoints = qRound(qAbs(offset) / 10.0);
    QVERIFY2(written.contains(QString::fromLatin1(offset > 0 ? "\\up%1" : "\\dn%1").arg(halfPoints)), qPrintable(written));

    QTextDocument back;
    QVERIFY(rtf::read(written, back));
    QCOMPARE(attributesAt(back, 0).offset, offset);
}

void TestRtfCodec::keepsParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << QStringLiteral("一行");
    QTest::newRow("two lines") << QStringLiteral("第一行\n第二行");
    QTest::newRow("empty line between") << QStringLiteral("a\n\nb");
    QTest::newRow("trailing empty line") << QStringLiteral("a\n");
    QTest::newRow("empty") << QString();
    QTest::newRow("line break and tab") << QStringLiteral("a\u2028b\tc");
}

// Compares raw text because toPlainText() turns both paragraph separators and U+2028 line breaks
// into "\n", so a line break that came back as a new paragraph would go unnoticed.
void TestRtfCodec::keepsParagraphs()
{
    QFETCH(QString, text);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    QTextDocument back;
    QVERIFY(rtf::read(rtf::write(doc), back));
    QCOMPARE(back.toRawText(), doc.toRawText());
}

void TestRtfCodec::detectsRtf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isRtf");
    QTest::newRow("rtf") << QStringLiteral("{\\rtf1 x}") << true;
    QTest::newRow("leading blanks") << QStringLiteral(" \r\n{\\rtf1 x}") << true;
    QTest::newRow("plain") << QStringLiteral("普通文本") << false;
    QTest::newRow("brace only") << QStringLiteral("{\\rt") << false;
    QTest::newRow("other group") << QStringLiteral("{\\pict x}") << false;
    QTest::newRow("text first") << QStringLiteral("x{\\rtf1 x}") << false;
    QTest::newRow("empty") << QString() << false;
}

// read() must agree with isRtf() on every row, and a refusal must leave the document as it was, so
// a caller can still treat the text as plain.
void TestRtfCodec::detectsRtf()
{
    QFETCH(QString, text);
    QFETCH(bool, isRtf);
    QCOMPARE(rtf::isRtf(text), isRtf);

    QTextDocument doc;
    doc.setPlainText(QStringLiteral("before"));
    QCOMPARE(rtf::read(text, doc), isRtf);
    if (!isRtf)
        QCOMPARE(doc.toPlainText(), QStringLiteral("before"));
}

void TestRtfCodec::readsFileBytesInCodePage()
{
    // A file may hold the code page's bytes raw instead of as \'hh.
    QByteArray data("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset134 \xcb\xce\xcc\xe5;}}\\f0 "
                    "\xd6\xd0\\'ce\\'c4\\par}");
    // The text mixes both forms: the first character arrives as raw bytes d6 d0, the second as
    // \'ce\'c4. The font name is raw as well, so font table and body must both be decoded.
    QTextDocument doc;
    QVERIFY(rtf::readBytes(data, doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("中文"));
    QCOMPARE(attributesAt(doc, 0).fontName, QStringLiteral("宋体"));
}

// Each letter from a to e sits right after something that must be skipped or unwrapped, so a group
// that leaks text or swallows its neighbour changes "abcde". Of the field, only its result "c"
// remains.
void TestRtfCodec::skipsHiddenDestinations()
{
    // \bin3 takes the three bytes "{}x" as data, so those braces must not open or close a group
    // and the "d" after them is text again.
    const QString rtf = rtfOf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}"
                              "{\\info{\\title secret}{\\author me}}{\\*\\unknown hidden}"
                              "\\f0 a{\\pict\\pngblip 89504e47}b{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt c}}"
                              "\\bin3 {}xd{\\header h}e}");
    QTextDocument doc;
    QVERIFY(rtf::read(rtf, doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("abcde"));
}

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRtfCodec)
#include "tst_rtfcodec.moc"
