// Stored RTF is outside input: the fuzz corpus and inputs built to be
// hostile must be read without a crash, within the document limits, and
// write back to RTF that reads again.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>

namespace {

// Reserves the full size first, since some rows ask for several hundred thousand pieces.
QByteArray repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Leaves the outer group open, so rows choose whether to close it. The blank at the end delimits
// \f0; a row's text can follow directly.
const QByteArray Head = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 ";

// The result of readBytes() is ignored on purpose: a cut-off header may be refused, and then the
// empty document must still pass the checks below. A failing QVERIFY returns from this helper
// only, so loops that call it have to ask currentTestFailed().
void readSafely(const QByteArray &data)
{
    QTextDocument doc;
    rtf::readBytes(data, doc);
    // The extra one is the separator that ends the last paragraph, which characterCount()
    // includes.
    QVERIFY(doc.characterCount() <= rtf::MaxDocumentChars + 1);
    QVERIFY(doc.blockCount() <= rtf::MaxParagraphs);

    // What was read writes as RTF that reads to the same text.
    const QString written = rtf::write(doc);
    QTextDocument again;
    QVERIFY(rtf::read(written, again));
    QCOMPARE(again.toPlainText(), doc.toPlainText());
}

} // namespace

class TestRtfHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaysCorpus_data();
    void replaysCorpus();
    void survivesHostileInput_data();
    void survivesHostileInput();
    void survivesEveryTruncation();
    void survivesRandomNoise();
    void keepsTextAroundTooDeepNesting();
};

void TestRtfHostile::replaysCorpus_data()
{
    QTest::addColumn<QString>("path");
    // RTF_CORPUS_DIR is a macro the build has to define. Sorting by name keeps the rows in the
    // same order on each run.
    const QDir corpus(QStringLiteral(RTF_CORPUS_DIR));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    // Without this a wrong or empty directory would give no rows and the replay would test
    // nothing.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void TestRtfHostile::replaysCorpus()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    readSafely(file.readAll());
}

void TestRtfHostile::survivesHostileInput_data()
{
    QTest::addColumn<QByteArray>("data");
    // A reader that called itself once per open brace would need 200000 stack frames here.
    QTest::newRow("deep nesting") << "{\\rtf1" + repeated("{", 200000) + "x" + repeated("}", 200000);
    QTest::newRow("unclosed nesting") << "{\\rtf1" + repeated("{\\b ", 100000);
    // The first brace closes the group Head opened; the other 9999 have nothing left to close.
    QTest::newRow("surplus closing") << Head + "a" + repeated("}", 10000) + "b";
    // Most of these numbers don't fit in 32 bits, so digits can't simply be added up in an int.
    QTest::newRow("huge numbers") << Head + "\\fs99999999999999999999 \\up999999999999 \\dn-9999999999 "
                                            "\\f99999999999 \\cf-999999999999 \\uc99999999 \\u99999999999 a}";
    QTest::newRow("huge unicode") << Head + repeated("\\u-99999999999\\u0\\u65535\\u-32768 ", 1000) + "}";
    // The declared length runs far past the three bytes that follow, so it has to be limited to
    // what is left.
    QTest::newRow("bin past the end") << Head + "a\\bin999999999 xyz";
    QTest::newRow("negative bin") << Head + "a\\bin-5 b}";
    QTest::newRow("long control word") << Head + "\\" + repeated("a", 1000000) + "12 b}";
    QTest::newRow("long number") << Head + "\\fs" + repeated("9", 1000000) + " b}";
    QTest::newRow("many paragraphs") << Head + repeated("\\par", 300000) + "}";
    QTest::newRow("many runs") << Head + repeated("\\b a\\b0 b", 100000) + "}";
    // Font 7 is declared twice, here and again in the loop, so a repeated number must be coped
    // with. \f19999 then picks the last of the 20000 fonts.
    QTest::newRow("many fonts") << "{\\rtf1{\\fonttbl" + repeated("{\\f7\\fcharset134 \\'cb\\'ce;}", 1) +
                                       [] {
                                           QByteArray fonts;
                                           for (int i = 0; i < 20000; ++i)
                                               fonts += "{\\f" + QByteArray::number(i) + " F" +
                                                        QByteArray::number(i) + ";}";
                                           return fonts;
                                       }() + "}\\f19999 x}";
    QTest::newRow("long font name") << "{\\rtf1{\\fonttbl{\\f0 " + repeated("N", 1000000) + ";}}\\f0 x}";
    // Red 999 and green -5 lie outside 0 to 255. Entries count from 0, so \cf99999 is the last
    // one.
    QTest::newRow("many colours") << "{\\rtf1{\\colortbl " + repeated("\\red999\\green-5\\blue7;", 100000) +
                                         "}\\cf99999 x}";
    // Ends with two broken escapes: \'8 has one hex digit and the last \' has none before the
    // brace.
    QTest::newRow("hex bytes") << Head + repeated("\\'ff\\'fe\\'81", 100000) + "\\'8" + "\\'" + "}";
    // 81 can be lead and trail byte in code page 936. The odd count leaves one over after 25000
    // pairs, which meets the "a", and b0 has no trail byte before the group ends.
    QTest::newRow("lone lead bytes") << Head + repeated("\\'81", 50001) + "a\\'b0}";
    QTest::newRow("unicode skip runs past group") << Head + "\\uc16\\u20013 {x}y\\'41\\par z}";
    QTest::newRow("unknown code pages") << QByteArray("{\\rtf1\\ansicpg-1{\\fonttbl{\\f0\\fcharset-7 A;}{\\f1\\cpg99999 B;}}"
                                           "\\f0\\'e9\\f1\\'e9\\ansicpg2147483647\\'e9}");
    QTest::newRow("destinations never closed") << Head + "{\\*\\x{\\pict{\\info{\\fonttbl{\\colortbl " +
                                                      repeated("a;", 1000);
    QTest::newRow("backslash at end") << Head + "\\";
    // Built with an explicit length because a string literal would end at its first NUL.
    QTest::newRow("nul bytes") << Head + QByteArray(1000, '\0') + "x}";
}

void TestRtfHostile::survivesHostileInput()
{
    QFETCH(QByteArray, data);
    readSafely(data);
}

// Cuts the sample at each length from 0 to the full size, so the input ends inside control words,
// hex escapes, tables and \bin data in turn.
void TestRtfHostile::survivesEveryTruncation()
{
    const QByteArray sample =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1 Arial;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\uc1\\pard\\f0\\fs40 \\u20013?\\'d6\\'d0{\\b\\i\\ul x}"
        "\\cf1\\up10\\brxoffset96 y\\dn4 z{\\*\\g a}\\bin2 ab\\line\\tab\\par}";
    for (qsizetype n = 0; n <= sample.size(); ++n) {
        readSafely(sample.left(n));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("prefix of %1 bytes").arg(n)));
    }
}

void TestRtfHostile::survivesRandomNoise()
{
    // Noise built from RTF's own characters finds more paths than bytes alone.
    static const char alphabet[] = "{}\\'*;-0123456789abcfiluprs \x81\xfe";
    // The fixed seed gives the same noise on each run, so the round number in a failure is enough
    // to find the input again.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 200; ++round) {
        // The signature comes first so that the noise isn't turned away at once by the check for
        // RTF.
        QByteArray data = "{\\rtf1";
        const int length = random.bounded(4000);
        for (int i = 0; i < length; ++i)
            data += alphabet[random.bounded(int(sizeof alphabet - 1))];
        readSafely(data);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// Text below the depth limit is dropped, but its braces must still be counted. Otherwise the 5000
// closing ones would end the outer group early and "after" would be lost.
void TestRtfHostile::keepsTextAroundTooDeepNesting()
{
    QTextDocument doc;
    QVERIFY(rtf::readBytes("{\\rtf1 before" + repeated("{", 5000) + "deep" + repeated("}", 5000) + "after}", doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("beforeafter"));
}

QTEST_MAIN(TestRtfHostile)
#include "tst_rtfhostile.moc"
