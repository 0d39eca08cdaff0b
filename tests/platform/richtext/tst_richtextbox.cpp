// The rich-text box: content as RTF and plain text, the length limit for
// every way text goes in, and the selection attributes.
#include "platform/richtext/RichTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// Drives a RichTextBox both as a user would, with keys, clipboard and input method, and as a
// program would, through its setters, then reads back text, RTF and selection attributes. init()
// gives each test a new box in 20-point Times New Roman, the format expected wherever a test
// changed nothing. Since the Sel members act on the selection or the caret, tests set the content
// first, then select, then read or change. This constant is an RTF beginning with Courier New as
// font 1, red as colour 1 and 12-point text; a test appends the body and the closing brace.
const char *TwoHalves = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                        "{\\colortbl ;\\red255\\green0\\blue0;}\\f0\\fs24 ";

// The start has to be set first: setting it drops the selection to length 0, so a length set
// earlier would be lost.
void select(RichTextBox &box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

using Apply = std::function<void(RichTextBox &)>;
using Check = std::function<bool(const RichTextBox &)>;

} // namespace

class TestRichTextBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void showsNonRtfAsPlainText_data();
    void showsNonRtfAsPlainText();
    void writesRtfWithCodePage();

    void maxLengthHoldsForTyping();
    void maxLengthHoldsForInputMethod();
    void maxLengthHoldsForPaste();
    void maxLengthHoldsForSelText();
    void copyAndPasteKeepAttributes();
    void pastesRtfFromOtherPrograms();
    void unwieldyHtmlPastesAsPlainText_data();
    void unwieldyHtmlPastesAsPlainText();
    void zeroMaxLengthIsUnlimited();

    void selectionProperties();
    void mixedSelectionReadsNoValue_data();
    void mixedSelectionReadsNoValue();
    void attributesSurviveSaveAndReload_data();
    void attributesSurviveSaveAndReload();
    void sizeChangeKeepsOffset();
    void caretFormatAppliesToTypedText();
    void automaticColourReadsTheSameWhenDisabled_data();
    void automaticColourReadsTheSameWhenDisabled();

    void lockedBoxIsSelectableNotEditable();
    void longValueShowsItsBeginningUnchanged_data();
    void longValueShowsItsBeginningUnchanged();
    void longValueLeavesTheBoxAsItWas();
    void changedLongValueGivesWhatIsShown();
    void loadsRtfFile();
    void focusAndClickSignals();
    void transparentBackgroundShowsParent();

private:
    // A plain alias of the box that m_owner holds; init() sets both, and it must not be deleted
    // through this pointer.
    RichTextBox *m_box = nullptr;
    std::unique_ptr<RichTextBox> m_owner;
};

// Runs before each test function and each data row. Assigning m_owner destroys the previous box,
// so m_box is refreshed straight afterwards.
void TestRichTextBox::init()
{
    m_owner = std::make_unique<RichTextBox>();
    m_box = m_owner.get();
    m_box->setFont(QFont(QStringLiteral("Times New Roman"), 20));
}

void TestRichTextBox::showsNonRtfAsPlainText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("chinese") << QStringLiteral("这是普通文本") << QStringLiteral("这是普通文本");
    QTest::newRow("crlf lines") << QStringLiteral("一\r\n二") << QStringLiteral("一\n二");
    // Neither the HTML tags nor the RTF-like braces may be interpreted, as the value does not
    // begin as an RTF document does.
    QTest::newRow("looks like markup") << QStringLiteral("<b>x</b> {\\b y}") << QStringLiteral("<b>x</b> {\\b y}");
    QTest::newRow("empty") << QString() << QString();
}

void TestRichTextBox::showsNonRtfAsPlainText()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    // The old content is bold, red and 28 points (\fs counts half points, 56 / 2), so any format
    // left over would show in the checks below.
    m_box->setTextRTF(QLatin1String(TwoHalves) + "\\b\\cf1\\fs56 old}");
    m_box->setTextRTF(value);
    QCOMPARE(m_box->Text(), text);
    // In the box's own font, not in the format of the old content.
    select(*m_box, 0, int(text.size()));
    // In the empty row the selection has length 0, and these read the format at the caret instead.
    QCOMPARE(m_box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
    QCOMPARE(m_box->SelFontSize(), std::optional<double>(20));
    QCOMPARE(m_box->SelBold(), std::optional<bool>(false));
    QCOMPARE(m_box->SelColor(), std::optional<QColor>(m_box->palette().color(QPalette::Text)));
}

void TestRichTextBox::writesRtfWithCodePage()
{
    m_box->setText(QStringLiteral("题目"));
    const QString rtf = m_box->TextRTF();
    QVERIFY(rtf.startsWith(QLatin1String("{\\rtf1\\ansi\\ansicpg936\\deff0")));
    RichTextBox other;
    other.setTextRTF(rtf);
    QCOMPARE(other.Text(), QStringLiteral("题目"));
    // This box was given no font of its own, so the name and size must have come from the RTF.
    QCOMPARE(other.SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
    QCOMPARE(other.SelFontSize(), std::optional<double>(20));
}

void TestRichTextBox::maxLengthHoldsForTyping()
{
    m_box->setMaxLength(5);
    m_box->setText(QStringLiteral("1234"));
    m_box->setSelStart(4);
    // Four characters of five are taken, so "a" goes in and "b" and "c" are dropped. Return is
    // refused next, since a line break counts as a character.
    QTest::keyClicks(m_box, QStringLiteral("abc"));
    QCOMPARE(m_box->Text(), QStringLiteral("1234a"));
    QTest::keyClick(m_box, Qt::Key_Return);
    QCOMPARE(m_box->Text(), QStringLiteral("1234a"));

    // Typing over a selection frees its room first.
    select(*m_box, 0, 2);
    // Replacing "12" by "x" leaves four characters, "y" makes five and "z" finds no room.
    // Backspace must still work in the full box.
    QTest::keyClicks(m_box, QStringLiteral("xyz"));
    QCOMPARE(m_box->Text(), QStringLiteral("xy34a"));
    QTest::keyClick(m_box, Qt::Key_Backspace);
    QCOMPARE(m_box->Text(), QStringLiteral("x34a"));
}

void TestRichTextBox::maxLengthHoldsForInputMethod()
{
    m_box->setMaxLength(4);
    m_box->setText(QStringLiteral("中文"));
    m_box->setSelStart(2);
    QInputMethodEvent event;
    // Two characters are present and four allowed, so the commit of five is cut to its first two,
    // not refused as a whole.
    event.setCommitString(QStringLiteral("输入法文字"));
    QApplication::sendEvent(m_box, &event);
    QCOMPARE(m_box->Text(), QStringLiteral("中文输入"));
}

void TestRichTextBox::maxLengthHoldsForPaste()
{
    m_box->setMaxLength(6);
    m_box->setText(QStringLiteral("abc"));
    m_box->setSelStart(3);
    QApplication::clipboard()->setText(QStringLiteral("12345"));
    m_box->paste();
    QCOMPARE(m_box->Text(), QStringLiteral("abc123"));

    // Rich content that fits keeps its format.
    m_box->setText(QStringLiteral("ab"));
    m_box->setSelStart(2);
    // The clipboard takes ownership of the QMimeData, so the test does not delete it.
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>粗</b>"));
    // Both forms hold the same character, so the text alone can't tell which was pasted; the bold
    // check below can.
    mime->setText(QStringLiteral("粗"));
    QApplication::clipboard()->setMimeData(mime);
    m_box->paste();
    QCOMPARE(m_box->Text(), QStringLiteral("ab粗"));
    select(*m_box, 2, 1);
    QCOMPARE(m_box->SelBold(), std::optional<bool>(true));
}

void TestRichTextBox::maxLengthHoldsForSelText()
{
    m_box->setMaxLength(10);
    m_box->setText(QStringLiteral("12345678"));
    m_box->setSelStart(4);
    // Eight characters leave room for two, so "ab" goes in at position 4, the text behind it stays
    // and the caret ends after the insertion, at 6.
    m_box->setSelText(QStringLiteral("abcdef"));
    QCOMPARE(m_box->Text(), QStringLiteral("1234ab5678"));
    QCOMPARE(m_box->SelStart(), 6);
    QCOMPARE(m_box->SelLength(), 0);

    // Full: nothing goes in, but a selection replaced frees its room.
    m_box->setSelText(QStringLiteral("x"));
    QCOMPARE(m_box->Text(), QStringLiteral("1234ab5678"));
    select(*m_box, 0, 4);
    // Removing the four selected characters leaves six, which gives room for four of the five
    // letters.
    m_box->setSelText(QStringLiteral("αβγδε"));
    QCOMPARE(m_box->Text(), QStringLiteral("αβγδab5678"));
}

void TestRichTextBox::copyAndPasteKeepAttributes()
{
    m_box->setText(QStringLiteral("x2"));
    select(*m_box, 1, 1);
    m_box->setSelFontSize(12);
    m_box->setSelCharOffset(96);
    m_box->setSelBold(true);
    select(*m_box, 0, 2);
    m_box->copy();

    RichTextBox other;
    // The limit leaves ample room; attributes must survive a paste into a box that has one.
    other.setMaxLength(100);
    other.setText(QStringLiteral("答："));
    other.setSelStart(2);
    other.paste();
    QCOMPARE(other.Text(), QStringLiteral("答：x2"));
    // The pasted "2" is at index 3, behind the two characters already there and the "x". The "x"
    // at index 2 must not have picked up the offset.
    select(other, 3, 1);
    QCOMPARE(other.SelCharOffset(), std::optional<int>(96));
    QCOMPARE(other.SelFontSize(), std::optional<double>(12));
    QCOMPARE(other.SelBold(), std::optional<bool>(true));
    select(other, 2, 1);
    QCOMPARE(other.SelCharOffset(), std::optional<int>(0));
}

void TestRichTextBox::pastesRtfFromOtherPrograms()
{
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("中文"));
    // The characters are escaped as two bytes each in code page 936. The plain text on the
    // clipboard is the same, so font and italic show that the RTF was used, and the final \par
    // must not add an empty line.
    mime->setData(QStringLiteral("text/rtf"),
                  "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                  "\\f0\\fs18\\i \\'d6\\'d0\\'ce\\'c4\\par}");
    QApplication::clipboard()->setMimeData(mime);

    m_box->paste();
    QCOMPARE(m_box->Text(), QStringLiteral("中文"));
    select(*m_box, 0, 2);
    QCOMPARE(m_box->SelFontName(), std::optional<QString>(QStringLiteral("宋体")));
    QCOMPARE(m_box->SelItalic(), std::optional<bool>(true));

    m_box->setMaxLength(3);
    m_box->setSelStart(2);
    // The clipboard still holds the RTF. With two characters in place and three allowed, just the
    // first of the pasted ones fits.
    m_box->paste();
    QCOMPARE(m_box->Text(), QStringLiteral("中文中"));
}

// Qt's HTML parser takes time in proportion to the length times the depth:
// HTML that nests deep, or is very long, is not laid out but pasted as the
// clipboard's plain text, as much as fits.
void TestRichTextBox::unwieldyHtmlPastesAsPlainText_data()
{
    QTest::addColumn<QString>("html");
    // The first row nests 8000 elements deep and the second as many, two per repetition. The third
    // is shallow but 450,000 characters long, so depth and length are each tested alone.
    QTest::newRow("elements never closed") << QStringLiteral("<div>甲").repeated(8000);
    QTest::newRow("nested spans") << QStringLiteral("<span><b>甲").repeated(4000)
            + QStringLiteral("</b></span>").repeated(4000);
    QTest::newRow("very long") << QStringLiteral("<p><b>甲</b></p>").repeated(30000);
}

void TestRichTextBox::unwieldyHtmlPastesAsPlainText()
{
    QFETCH(QString, html);
    m_box->setMaxLength(500);
    auto* mime = new QMimeData;
    mime->setHtml(html);
    // HTML and plain text use different characters, so the result shows which was pasted; 600 of
    // them against a limit of 500 show the cut as well.
    mime->setText(QString(600, u'乙'));
    QApplication::clipboard()->setMimeData(mime);

    m_box->paste();
    QCOMPARE(m_box->Text(), QString(500, u'乙'));
}

void TestRichTextBox::zeroMaxLengthIsUnlimited()
{
    m_box->setMaxLength(0);
    const QString many(2000, u'x');
    m_box->setSelText(many);
    // setSelText() leaves the caret behind what it inserted, so the keys add to the end: 2000 + 2.
    QTest::keyClicks(m_box, QStringLiteral("yz"));
    QCOMPARE(m_box->Text().size(), 2002);
}

void TestRichTextBox::selectionProperties()
{
    m_box->setText(QStringLiteral("第一行\n第二行"));
    // A line break counts as one position: index 2 is the end of the first line, 3 the break and 4
    // the start of the second.
    select(*m_box, 2, 3);
    QCOMPARE(m_box->SelText(), QStringLiteral("行\n第"));
    QCOMPARE(m_box->SelStart(), 2);
    QCOMPARE(m_box->SelLength(), 3);

    // The text has seven positions, so from 5 just two remain. A negative start is taken as 0
    // below and also ends the selection.
    select(*m_box, 5, 100); // clipped at the end
    QCOMPARE(m_box->SelLength(), 2);
    m_box->setSelStart(-3);
    QCOMPARE(m_box->SelStart(), 0);
    QCOMPARE(m_box->SelLength(), 0);
}

// Each row's text changes one attribute between "ab" and "cd". isMixed must hold for a selection
// across the change, hasValue for one before it.
void TestRichTextBox::mixedSelectionReadsNoValue_data()
{
    QTest::addColumn<QString>("halves");
    QTest::addColumn<Check>("isMixed");
    QTest::addColumn<Check>("hasValue");

    QTest::newRow("font") << "ab\\f1 cd}" << Check([](const RichTextBox &b) { return !b.SelFontName(); })
                          << Check([](const RichTextBox &b) { return b.SelFontName() == "Arial"; });
    QTest::newRow("size") << "ab\\fs40 cd}" << Check([](const RichTextBox &b) { return !b.SelFontSize(); })
                          << Check([](const RichTextBox &b) { return b.SelFontSize() == 12.0; });
    QTest::newRow("offset") << "ab\\up6 cd}" << Check([](const RichTextBox &b) { return !b.SelCharOffset(); })
                            << Check([](const RichTextBox &b) { return b.SelCharOffset() == 0; });
    // An empty optional is not equal to false, so hasValue can't succeed on a mixed selection.
    QTest::newRow("bold") << "ab\\b cd}" << Check([](const RichTextBox &b) { return !b.SelBold(); })
                          << Check([](const RichTextBox &b) { return b.SelBold() == false; });
    QTest::newRow("italic") << "ab\\i cd}" << Check([](const RichTextBox &b) { return !b.SelItalic(); })
                            << Check([](const RichTextBox &b) { return b.SelItalic() == false; });
    QTest::newRow("underline") << "ab\\ul cd}" << Check([](const RichTextBox &b) { return !b.SelUnderline(); })
                               << Check([](const RichTextBox &b) { return b.SelUnderline() == false; });
    // Text before \cf1 has no colour of its own, so the check asks for a value but not for a
    // particular one.
    QTest::newRow("colour") << "ab\\cf1 cd}" << Check([](const RichTextBox &b) { return !b.SelColor(); })
                            << Check([](const RichTextBox &b) { return b.SelColor().has_value(); });
}

void TestRichTextBox::mixedSelectionReadsNoValue()
{
    QFETCH(QString, halves);
    QFETCH(Check, isMixed);
    QFETCH(Check, hasValue);
    m_box->setTextRTF(QLatin1String(TwoHalves) + halves);
    QCOMPARE(m_box->Text(), QStringLiteral("abcd"));

    // Takes "b" and "c", one character from each side of the change.
    select(*m_box, 1, 2);
    QVERIFY(isMixed(*m_box));
    select(*m_box, 0, 2);
    QVERIFY(hasValue(*m_box));
    m_box->setSelStart(1); // the caret reads the character before it
    QVERIFY(hasValue(*m_box));
}

// Each row pairs a setter with a check. The same check runs on the edited box and on the reloaded
// one, so both must read the same value.
void TestRichTextBox::attributesSurviveSaveAndReload_data()
{
    QTest::addColumn<Apply>("apply");
    QTest::addColumn<Check>("check");

    QTest::newRow("font name") << Apply([](RichTextBox &b) { b.setSelFontName(QStringLiteral("宋体")); })
                               << Check([](const RichTextBox &b) { return b.SelFontName() == QStringLiteral("宋体"); });
    // RTF stores sizes in half points, so 10.5 is kept exactly, as 21.
    for (double size : {10.0, 10.5, 14.0, 17.0, 20.0, 24.0, 28.0}) {
        QTest::addRow("size %g", size) << Apply([size](RichTextBox &b) { b.setSelFontSize(size); })
                                       << Check([size](const RichTextBox &b) { return b.SelFontSize() == size; });
    }
    for (int offset : {96, 146, 260, -36, -66, -90}) {
        // The lambdas capture the loop variable by value, because they run in the test function,
        // long after this loop has ended.
        QTest::addRow("offset %d", offset)
            << Apply([offset](RichTextBox &b) {
                   b.setSelFontSize(12);
                   // The size is set before the offset, and the check wants both back: a raised or
                   // lowered character must not come back smaller than 12 points.
                   b.setSelCharOffset(offset);
               })
            << Check([offset](const RichTextBox &b) { return b.SelCharOffset() == offset && b.SelFontSize() == 12.0; });
    }
    QTest::newRow("bold") << Apply([](RichTextBox &b) { b.setSelBold(true); })
                          << Check([](const RichTextBox &b) { return b.SelBold() == true; });
    QTest::newRow("italic") << Apply([](RichTextBox &b) { b.setSelItalic(true); })
                            << Check([](const RichTextBox &b) { return b.SelItalic() == true; });
    QTest::newRow("underline") << Apply([](RichTextBox &b) { b.setSelUnderline(true); })
                               << Check([](const RichTextBox &b) { return b.SelUnderline() == true; });
    QTest::newRow("bold off again") << Apply([](RichTextBox &b) {
        b.setSelBold(true);
        b.setSelBold(false);
    }) << Check([](const RichTextBox &b) { return b.SelBold() == false; });
    for (QRgb rgb : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 0, 0)}) {
        // The mask drops the alpha byte that qRgb() sets to 255, so red is named ff0000.
        QTest::addRow("colour %06x", rgb & 0xFFFFFF)
            << Apply([rgb](RichTextBox &b) { b.setSelColor(QColor(rgb)); })
            << Check([rgb](const RichTextBox &b) { return b.SelColor() && b.SelColor()->rgb() == rgb; });
    }
}

void TestRichTextBox::attributesSurviveSaveAndReload()
{
    QFETCH(Apply, apply);
    QFETCH(Check, check);
    m_box->setText(QStringLiteral("甲乙丙丁戊己"));
    select(*m_box, 2, 2);
    apply(*m_box);
    // Checked before saving too, so a setter that fails is told apart from a loss in the RTF.
    QVERIFY(check(*m_box));
    QCOMPARE(m_box->SelText(), QStringLiteral("丙丁"));

    RichTextBox reloaded;
    reloaded.setFont(QFont(QStringLiteral("Arial"), 9)); // the stored RTF decides, not the box
    reloaded.setTextRTF(m_box->TextRTF());
    QCOMPARE(reloaded.Text(), QStringLiteral("甲乙丙丁戊己"));
    select(reloaded, 2, 2);
    QVERIFY(check(reloaded));

    // The neighbours kept the box's font.
    select(reloaded, 0, 2);
    QCOMPARE(reloaded.SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
    QCOMPARE(reloaded.SelFontSize(), std::optional<double>(20));
    QCOMPARE(reloaded.SelBold(), std::optional<bool>(false));
    QCOMPARE(reloaded.SelCharOffset(), std::optional<int>(0));
}

void TestRichTextBox::sizeChangeKeepsOffset()
{
    m_box->setText(QStringLiteral("x2"));
    select(*m_box, 1, 1);
    m_box->setSelFontSize(12);
    m_box->setSelCharOffset(96);
    // The offset is an absolute distance: going from 12 to 28 points must not scale it. Clearing
    // the offset afterwards must in turn leave the size at 28.
    m_box->setSelFontSize(28);
    QCOMPARE(m_box->SelCharOffset(), std::optional<int>(96));
    m_box->setSelCharOffset(0);
    QCOMPARE(m_box->SelCharOffset(), std::optional<int>(0));
    QCOMPARE(m_box->SelFontSize(), std::optional<double>(28));
}

void TestRichTextBox::caretFormatAppliesToTypedText()
{
    m_box->setText(QStringLiteral("ab"));
    m_box->setSelStart(2);
    // Without a selection the setters change no text. They set the format for what is typed next,
    // and reading at the caret already returns it; "ab" stays as it was.
    m_box->setSelBold(true);
    m_box->setSelColor(QColor(255, 0, 0));
    QCOMPARE(m_box->SelBold(), std::optional<bool>(true));
    QTest::keyClicks(m_box, QStringLiteral("c"));
    select(*m_box, 2, 1);
    QCOMPARE(m_box->SelBold(), std::optional<bool>(true));
    QCOMPARE(m_box->SelColor()->rgb(), qRgb(255, 0, 0));
    select(*m_box, 0, 2);
    QCOMPARE(m_box->SelBold(), std::optional<bool>(false));
}

void TestRichTextBox::automaticColourReadsTheSameWhenDisabled_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false; // as for a read-only user in the editor
}

void TestRichTextBox::automaticColourReadsTheSameWhenDisabled()
{
    QFETCH(bool, enabled);
    m_box->setText(QStringLiteral("甲乙"));
    select(*m_box, 1, 1);
    // The second character gets the text colour explicitly while the first keeps the automatic
    // one, and both together must read as one colour, not as mixed. The Active group is named
    // because the palette's current group changes once the box is disabled.
    m_box->setSelColor(m_box->palette().color(QPalette::Active, QPalette::Text));
    m_box->setEnabled(enabled);
    select(*m_box, 0, 2);
    QCOMPARE(m_box->SelColor(), std::optional<QColor>(m_box->palette().color(QPalette::Active, QPalette::Text)));
}

void TestRichTextBox::lockedBoxIsSelectableNotEditable()
{
    m_box->setText(QStringLiteral("锁定"));
    m_box->setLocked(true);
    QVERIFY(m_box->Locked());
    m_box->setSelStart(2);
    QTest::keyClicks(m_box, QStringLiteral("x"));
    QCOMPARE(m_box->Text(), QStringLiteral("锁定"));
    // Selecting by keyboard must still work although typing had no effect; the selection made here
    // is what setSelText() then replaces.
    QTest::keyClick(m_box, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_box->SelText(), QStringLiteral("定"));
    // Programs still write into a locked box.
    m_box->setSelText(QStringLiteral("住"));
    QCOMPARE(m_box->Text(), QStringLiteral("锁住"));
}

// Stored values come from other installations; one far longer than the
// editor allows shows its beginning, and gives itself back unchanged.
void TestRichTextBox::longValueShowsItsBeginningUnchanged_data()
{
    // "value" is what is stored and "text" is what Text() must return in full, although the box
    // lays out just the beginning.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    const QString words = QStringLiteral("题目 words ");
    QTest::newRow("one long RTF paragraph")
        << QString::fromLatin1(TwoHalves) + QStringLiteral("\\u39064?\\u30446? words ").repeated(20000) + QLatin1Char('}')
        << words.repeated(20000);
    // The last \par ends the last paragraph without starting another, so the expected text has one
    // line break fewer than there are \par words.
    QTest::newRow("RTF paragraph ends") << QStringLiteral("{\\rtf1 ") + QStringLiteral("a\\par ").repeated(50000) + QLatin1Char('}')
                                        << QStringLiteral("a\n").repeated(50000).chopped(1);
    QTest::newRow("RTF format runs")
        << QStringLiteral("{\\rtf1 ") + QStringLiteral("\\b a\\b0 b").repeated(5000) + QLatin1Char('}')
        << QStringLiteral("ab").repeated(5000);
    QTest::newRow("plain text") << words.repeated(40000) << words.repeated(40000);
    // Text() gives plain line feeds, while TextRTF() must return the stored value with its
    // carriage returns.
    QTest::newRow("plain lines") << QStringLiteral("行\r\n").repeated(40000) << QStringLiteral("行\n").repeated(40000);
}

void TestRichTextBox::longValueShowsItsBeginningUnchanged()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    m_box->setTextRTF(value);

    const QString shown = m_box->toPlainText();
    // The mark for cut content is a line break and two ellipsis characters. That accounts for the
    // 3 extra characters and the 1 extra paragraph allowed below, and for the 3 chopped off before
    // comparing.
    QVERIFY(shown.endsWith(QStringLiteral("\n……")));
    QVERIFY(shown.size() <= RichTextBox::ShownChars + 3);
    QVERIFY(m_box->document()->blockCount() <= RichTextBox::ShownParagraphs + 1);
    QVERIFY(text.startsWith(shown.chopped(3)));
    // Holds for the plain-text rows too: an unedited long value comes back as it was given, not
    // converted to RTF.
    QCOMPARE(m_box->TextRTF(), value);
    QVERIFY(m_box->Text() == text);
    // An edit would keep the beginning alone.
    QVERIFY(m_box->isReadOnly());
    // Unlocking must not make cut content editable, or a keystroke could replace the full value by
    // its beginning.
    m_box->setLocked(false);
    QVERIFY(m_box->isReadOnly());
    QTest::keyClicks(m_box, QStringLiteral("x"));
    QCOMPARE(m_box->TextRTF(), value);
}

void TestRichTextBox::longValueLeavesTheBoxAsItWas()
{
    // One character more than the box shows, the shortest text that is cut for its length.
    const QString longText = QStringLiteral("x").repeated(RichTextBox::ShownChars + 1);
    // Exactly as much as is shown is shown whole.
    m_box->setText(longText.chopped(1));
    QCOMPARE(m_box->Text(), longText.chopped(1));
    QVERIFY(!m_box->isReadOnly());

    m_box->setText(longText);
    QVERIFY(m_box->isReadOnly());
    // Read-only because of the length and locked by the program are separate states: Locked()
    // reports just the second, and short content ends just the first.
    QVERIFY(!m_box->Locked());
    m_box->setTextRTF(QStringLiteral("{\\rtf1 short}"));
    QVERIFY(!m_box->isReadOnly());
    QCOMPARE(m_box->Text(), QStringLiteral("short"));

    m_box->setLocked(true);
    m_box->setText(longText);
    QVERIFY(m_box->Locked());
    // The lock was set before the long text came and must outlast it, so the box stays read-only
    // with short content.
    m_box->setText(QStringLiteral("short"));
    QVERIFY(m_box->isReadOnly());
}

// A program that changes the content takes what the box shows.
void TestRichTextBox::changedLongValueGivesWhatIsShown()
{
    m_box->setText(QStringLiteral("y").repeated(RichTextBox::ShownChars * 2));
    m_box->setSelStart(0);
    // The change gives up the stored full value. What remains is the "z", at most ShownChars
    // characters and the three of the cut mark, hence the limit of ShownChars + 4.
    m_box->setSelText(QStringLiteral("z"));
    QVERIFY(m_box->Text().startsWith(QStringLiteral("zy")));
    QVERIFY(m_box->Text().size() <= RichTextBox::ShownChars + 4);
    // The value was set as plain text; after the change RTF is written from what the box shows.
    QVERIFY(m_box->TextRTF().startsWith(QStringLiteral("{\\rtf1")));
}

void TestRichTextBox::loadsRtfFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("帮助.rtf"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
               "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 \\'b0\\'ef\\'d6\\'fa\\par}");
    // Closing writes out the buffered bytes before LoadFile() opens the file by its path.
    file.close();
    const QString notRtf = dir.filePath(QStringLiteral("plain.rtf"));
    QFile plain(notRtf);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("just text");
    plain.close();

    m_box->setText(QStringLiteral("缺少文件"));
    QVERIFY(!m_box->LoadFile(dir.filePath(QStringLiteral("missing.rtf"))));
    // A file that is not RTF is refused, unlike a non-RTF string given to setTextRTF(), which is
    // shown as plain text. Both failed loads must leave the content alone.
    QVERIFY(!m_box->LoadFile(notRtf));
    QCOMPARE(m_box->Text(), QStringLiteral("缺少文件"));
    QVERIFY(m_box->LoadFile(good));
    QCOMPARE(m_box->Text(), QStringLiteral("帮助"));
}

void TestRichTextBox::focusAndClickSignals()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new RichTextBox;
    auto *button = new QPushButton(QStringLiteral("按钮"));
    layout->addWidget(box);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    // Keyboard focus goes just to widgets in the active window, so the test has to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus is put on the button before the spies exist, so focus changes during start-up are
    // not counted and SetFocus() causes exactly one.
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());

    QSignalSpy got(box, &RichTextBox::GotFocus);
    QSignalSpy lost(box, &RichTextBox::LostFocus);
    QSignalSpy clicked(box, &RichTextBox::Click);
    box->SetFocus();
    QTRY_COMPARE(got.count(), 1);
    button->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(lost.count(), 1);
    // The mouse event goes to the viewport, the child widget that covers the text area and
    // receives clicks there.
    QTest::mouseClick(box->viewport(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);

    QVERIFY(box->Visible());
    box->setVisible(false);
    QVERIFY(!box->Visible());
    window.hide();
    box->setVisible(true);
    QVERIFY(box->Visible()); // its own flag, not whether the window shows
}

void TestRichTextBox::transparentBackgroundShowsParent()
{
    QWidget parent;
    parent.resize(200, 100);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    parent.setPalette(red);
    parent.setAutoFillBackground(true);
    auto *box = new RichTextBox(&parent);
    box->setGeometry(10, 10, 180, 80);
    box->setText(QStringLiteral("透明"));

    // The box covers x 10 to 189 and y 10 to 89 of the parent. White at this point first proves
    // that the box paints there, so red afterwards can come just from the parent.
    const QPoint blank(150, 70); // inside the box, away from the text
    QCOMPARE(parent.grab().toImage().pixelColor(blank), QColor(Qt::white));
    box->setTransparentBackground(true);
    QCOMPARE(parent.grab().toImage().pixelColor(blank), QColor(255, 0, 0));
}

// Widgets, clipboard and focus need the QApplication that this macro creates.
QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
