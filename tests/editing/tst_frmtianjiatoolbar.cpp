// The question editor's toolbar: the box it acts on, the superscript and
// subscript steps, sizes, styles and colours, attributes kept through Save
// and reopening; the symbol buttons and pickers with their length test.
#include "EditorFixture.h"
#include "editing/EditorSymbols.h"

#include <QApplication>

using namespace editorfixture;

namespace {

// The message compared in lengthTestBeforeInsertion. It must match the program's text character
// for character, full-width punctuation included.
const QString TooLong = QStringLiteral("插入的字符，将超出输入控件的最大长度限制！");

// What one character shows.
struct Look {
    // The fields keep the optionals that the box's Sel getters return, so a value that is absent
    // on one side and present on the other counts as a difference.
    std::optional<QString> font;
    std::optional<double> size;
    std::optional<int> offset;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<QColor> colour;
    // The defaulted comparison goes member by member, so a field added here joins the reopening
    // test as soon as looks() fills it.
    bool operator==(const Look&) const = default;
};

// Positions count from 0: select(box, 1, 1) on "H2O" takes the 2.
void select(RichTextBox* box, int from, int length)
{
    box->setSelStart(from);
    box->setSelLength(length);
}

// Reads the box by moving its selection over one character after another, so the caller's
// selection is lost and ends on the last character. An empty text gives an empty list.
QList<Look> looks(RichTextBox* box)
{
    QList<Look> list;
    for (int i = 0; i < box->Text().size(); ++i) {
        select(box, i, 1);
        list << Look{box->SelFontName(), box->SelFontSize(), box->SelCharOffset(), box->SelBold(),
                     box->SelItalic(),   box->SelUnderline(), box->SelColor()};
    }
    return list;
}

} // namespace

class TestFrmTianJiaToolbar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void steps_data();
    void steps();
    void stepsOnAMixedSelection();
    void sizesStylesAndColours();
    void targetBox();
    void attributesSurviveSaveAndReopening();

    void everyButtonInsertsItsCaption();
    void lengthTestBeforeInsertion_data();
    void lengthTestBeforeInsertion();
    void insertionAtTheCaretAndOverASelection();
    void insertionMakesTheFontRegular();
    void pickers();
    void hiddenOrDisabledTarget();

private:
    // Opens the editor and makes it the active window, so the focus moves.
    void open()
    {
        // The new Editor is built before the assignment destroys the previous one. A test that
        // opens twice therefore closes or resets the first editor itself.
        m_editor = std::make_unique<Editor>();
        m_editor->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_editor->window()));
    }
    // The user works in the box, then presses a toolbar button.
    void work(RichTextBox* box)
    {
        // The toolbar goes by the box that was worked in, so a test that merely sets text and
        // selection has not yet chosen a target. The wait allows for a focus change that arrives
        // through the event loop.
        box->SetFocus();
        QTRY_VERIFY(box->hasFocus());
    }

    // Declared before the editor, so that the editor is destroyed first and the bank outlives the
    // window that works on it.
    std::unique_ptr<EditorBank> m_bank;
    std::unique_ptr<Editor> m_editor;
};

// Runs before each test and each data row, so rows such as those of steps() never see one
// another's changes. The question id is global and has to be set before open().
void TestFrmTianJiaToolbar::init()
{
    m_bank = std::make_unique<EditorBank>();
    QVERIFY(m_bank->start());
    EditQuestionId = QStringLiteral("E1-2");
}

// The same order as the members' destruction: the window goes while its bank is still there.
void TestFrmTianJiaToolbar::cleanup()
{
    m_editor.reset();
    m_bank.reset();
}

// ---- formatting -------------------------------------------------------------------------------

void TestFrmTianJiaToolbar::steps_data()
{
    // In each expected QPoint, x is the font size and y the character offset after one press. The
    // presses of a row build on each other.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("startSize");
    QTest::addColumn<int>("startOffset");
    QTest::addColumn<QList<QPoint>>("sizesAndOffsets");   // after each press

    const QString up = QStringLiteral("Comman01");
    const QString down = QStringLiteral("Comman03");
    // The first press shrinks 20 to 12 and raises by 8 times the new size, 8 × 12 = 96. Later
    // presses use size 10 and add 50 each, until 246 + 50 is held at 260; a further press changes
    // nothing.
    QTest::newRow("up on 20") << up << 20 << 0 << QList<QPoint>{{12, 96}, {10, 146}, {10, 196}, {10, 246}, {10, 260}, {10, 260}};
    // Lowering starts at 3 times the new size, -3 × 12 = -36, then goes down by 30: -66, then -90
    // instead of -96, where it stays.
    QTest::newRow("down on 20") << down << 20 << 0 << QList<QPoint>{{12, -36}, {10, -66}, {10, -90}, {10, -90}};
    // The remaining sizes get one press each, enough to pin the size table. The offset follows the
    // reduced size, not the old one: 28 becomes 18, and 8 × 18 = 144.
    QTest::newRow("up on 28") << up << 28 << 0 << QList<QPoint>{{18, 144}};
    QTest::newRow("up on 24") << up << 24 << 0 << QList<QPoint>{{15, 120}};
    QTest::newRow("up on 17") << up << 17 << 0 << QList<QPoint>{{11, 88}};
    // 14 goes straight to 10, the size at which the repeated presses above stay too.
    QTest::newRow("up on 14") << up << 14 << 0 << QList<QPoint>{{10, 80}};
    QTest::newRow("down on 28") << down << 28 << 0 << QList<QPoint>{{18, -54}};
    QTest::newRow("down on 24") << down << 24 << 0 << QList<QPoint>{{15, -45}};
    QTest::newRow("down on 17") << down << 17 << 0 << QList<QPoint>{{11, -33}};
    QTest::newRow("down on 14") << down << 14 << 0 << QList<QPoint>{{10, -30}};
    // An offset on the other side of the line is not stepped back towards zero. The press starts
    // afresh, so -66 becomes 96 and not -16.
    QTest::newRow("up on lowered text") << up << 20 << -66 << QList<QPoint>{{12, 96}};
    QTest::newRow("down on raised text") << down << 20 << 146 << QList<QPoint>{{12, -36}};
}

void TestFrmTianJiaToolbar::steps()
{
    QFETCH(QString, button);
    QFETCH(int, startSize);
    QFETCH(int, startOffset);
    QFETCH(QList<QPoint>, sizesAndOffsets);
    open();
    RichTextBox* box = m_editor->rich(1);
    box->setText(QStringLiteral("H2O"));
    select(box, 1, 1);
    // Size and offset are set directly on the box, so a row can start from a state that a few
    // button presses would not reach.
    box->setSelFontSize(startSize);
    box->setSelCharOffset(startOffset);
    work(box);
    // The selection is not renewed between presses: each press has to leave it in place for the
    // next one to act on the same character.
    for (const QPoint& expected : sizesAndOffsets) {
        m_editor->click(button);
        QCOMPARE(box->SelFontSize(), std::optional<double>(expected.x()));
        QCOMPARE(box->SelCharOffset(), std::optional<int>(expected.y()));
    }
    // The focus stays on the button, the selection and the text as they were.
    QVERIFY(m_editor->button(button)->hasFocus());
    QCOMPARE(box->SelStart(), 1);
    QCOMPARE(box->SelLength(), 1);
    QCOMPARE(box->Text(), QStringLiteral("H2O"));
}

// The two characters differ in size when the button is pressed, yet both must come out with one
// size and one offset.
void TestFrmTianJiaToolbar::stepsOnAMixedSelection()
{
    open();
    RichTextBox* box = m_editor->rich(1);
    box->setText(QStringLiteral("ab"));
    select(box, 1, 1);
    // Only b gets 14, while a keeps the size the box gave it. The result below is the one
    // steps_data lists for 14: size 10, offset 80.
    box->setSelFontSize(14);
    select(box, 0, 2);
    work(box);
    m_editor->click(QStringLiteral("Comman01"));
    QCOMPARE(box->SelFontSize(), std::optional<double>(10));
    QCOMPARE(box->SelCharOffset(), std::optional<int>(80));

    select(box, 0, 1);
    // Now a has 20 and b has 10, both still raised by 80. Lowering crosses the line and so starts
    // afresh: -3 × 10 = -30 for the two together.
    box->setSelFontSize(20);
    select(box, 0, 2);
    m_editor->click(QStringLiteral("Comman03"));
    QCOMPARE(box->SelFontSize(), std::optional<double>(10));
    QCOMPARE(box->SelCharOffset(), std::optional<int>(-30));
}

void TestFrmTianJiaToolbar::sizesStylesAndColours()
{
    open();
    RichTextBox* box = m_editor->rich(2);
    box->setText(QStringLiteral("abcd"));
    // Only a and b become bold and blue; c and d stay plain, which gives the partly bold selection
    // further down.
    select(box, 0, 2);
    box->setSelBold(true);
    box->setSelColor(QColor(0, 0, 255));
    work(box);

    // Raised text changes size, keeps its offset; ⊕ takes it back, styles stay.
    m_editor->click(QStringLiteral("Comman01"));
    // A plain size button sets 24 but leaves the offset of 96 from the press before, although 96
    // belongs to size 12.
    m_editor->click(QStringLiteral("Comman05"));
    QCOMPARE(box->SelFontSize(), std::optional<double>(24));
    QCOMPARE(box->SelCharOffset(), std::optional<int>(96));
    // Another font is put in so that the check of the font name after the next press can fail if
    // the button leaves it alone.
    box->setSelFontName(QStringLiteral("Arial"));
    m_editor->click(QStringLiteral("Comman02"));
    QCOMPARE(box->SelFontSize(), std::optional<double>(20));
    QCOMPARE(box->SelCharOffset(), std::optional<int>(0));
    QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
    QCOMPARE(box->SelBold(), std::optional<bool>(true));
    QCOMPARE(box->SelColor(), std::optional<QColor>(QColor(0, 0, 255)));

    // B on a partly bold selection makes all of it bold, then all regular.
    select(box, 1, 2);
    m_editor->click(QStringLiteral("Comman08"));
    QCOMPARE(box->SelBold(), std::optional<bool>(true));
    m_editor->click(QStringLiteral("Comman08"));
    QCOMPARE(box->SelBold(), std::optional<bool>(false));
    m_editor->click(QStringLiteral("Comman09"));
    QCOMPARE(box->SelItalic(), std::optional<bool>(true));
    m_editor->click(QStringLiteral("Comman07"));
    QCOMPARE(box->SelUnderline(), std::optional<bool>(true));

    const std::pair<const char*, QColor> colours[] = {
        {"Comman10", QColor(255, 0, 0)}, {"Command10a", QColor(0, 255, 0)}, {"Command10b", QColor(0, 0, 255)},
        {"Command10c", QColor(255, 0, 255)}, {"Command10d", QColor(0, 0, 0)}};
    // The selection stays the same throughout, so each colour also has to replace the one before
    // it.
    for (const auto& [name, colour] : colours) {
        m_editor->click(QString::fromUtf8(name));
        QCOMPARE(box->SelColor(), std::optional<QColor>(colour));
    }
    // With the 24 of Comman05 these are the five sizes from which steps_data starts. The names do
    // not follow the sizes: 06b is 17 and 06a is 14.
    const std::pair<const char*, int> sizes[] = {{"Comman04", 28}, {"Comman06", 20}, {"Comman06b", 17}, {"Comman06a", 14}};
    for (const auto& [name, size] : sizes) {
        m_editor->click(QString::fromUtf8(name));
        QCOMPARE(box->SelFontSize(), std::optional<double>(size));
    }
}

void TestFrmTianJiaToolbar::targetBox()
{
    open();
    // Before any box has had the focus, the question box is already the target.
    QCOMPARE(m_editor->window()->TargetRichBox(), m_editor->rich(1));
    RichTextBox* option = m_editor->rich(3);
    work(option);
    // The click moves the focus from the option box to the button. That move must not count as
    // leaving the box, or the bold would go to the question box.
    m_editor->click(QStringLiteral("Comman08"));
    QCOMPARE(m_editor->window()->TargetRichBox(), option);

    // Leaving a bound box gives the toolbar back to the question box.
    m_editor->field(6)->setFocus();
    QTRY_VERIFY(m_editor->field(6)->hasFocus());
    m_editor->click(QStringLiteral("Comman08"));
    QCOMPARE(m_editor->window()->TargetRichBox(), m_editor->rich(1));

    // The explanation box stays the target after its panel has closed.
    m_editor->click(QStringLiteral("CommXianShi"));
    work(m_editor->rich(7));
    m_editor->click(QStringLiteral("CommTarnCang"));
    // The selection is set without focusing the box, since its panel is closed. The bold below
    // shows that the target is not just remembered but still written to.
    select(m_editor->rich(7), 0, 2);
    m_editor->click(QStringLiteral("Comman08"));
    QCOMPARE(m_editor->window()->TargetRichBox(), m_editor->rich(7));
    QCOMPARE(m_editor->rich(7)->SelBold(), std::optional<bool>(true));
}

void TestFrmTianJiaToolbar::attributesSurviveSaveAndReopening()
{
    open();
    RichTextBox* box = m_editor->rich(1);
    box->setText(QStringLiteral("H2O x2 红"));
    work(box);
    m_editor->click(QStringLiteral("cmdEdit"));
    // Positions in "H2O x2 红": 1 is the first 2, 4 the x, 5 the second 2 and 7 the 红. The
    // characters between them stay plain, so attributes that spread to a neighbour would show as
    // well.
    const std::pair<std::pair<int, int>, QStringList> steps[] = {
        {{1, 1}, {"Comman03"}},
        {{4, 1}, {"Comman08", "Comman09", "Comman07"}},
        {{5, 1}, {"Comman01", "Comman01"}},
        {{7, 1}, {"Comman10", "Comman04"}},
    };
    for (const auto& [selection, buttons] : steps) {
        select(box, selection.first, selection.second);
        for (const QString& name : buttons)
            m_editor->click(name);
    }
    // Taken before Save, so a change that saving itself makes in the box cannot slip into the
    // expected values.
    const QList<Look> before = looks(box);
    m_editor->click(QStringLiteral("cmdUpdate"));
    QVERIFY(m_editor->browsing());
    m_editor->closeWindow();

    // Set again for the second open(), so that the same question comes up and not whatever the
    // first editor left in the global.
    EditQuestionId = QStringLiteral("E1-2");
    open();
    QCOMPARE(m_editor->rich(1)->Text(), QStringLiteral("H2O x2 红"));
    const QList<Look> after = looks(m_editor->rich(1));
    // The sizes are compared first because the loop reads after.at(i) for the indexes of before.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(after.at(i) == before.at(i), qPrintable(QStringLiteral("character %1").arg(i)));
    // Fixed figures besides the comparison, which two equally unformatted lists would pass too:
    // two raises give 96 + 50 = 146, one lowering gives -36.
    QCOMPARE(after.at(5).offset, std::optional<int>(146));
    QCOMPARE(after.at(1).offset, std::optional<int>(-36));
}

// ---- symbols --------------------------------------------------------------------------------

void TestFrmTianJiaToolbar::everyButtonInsertsItsCaption()
{
    open();
    RichTextBox* box = m_editor->rich(1);
    box->setText(QString());
    QString expected;
    // The buttons are pressed in table order into one box, so the final text checks both each
    // symbol and that each one lands behind the last.
    for (const SymbolButtonRow& row : SymbolButtons()) {
        QPushButton* b = m_editor->button(QString::fromUtf8(row.name));
        QCOMPARE(b->text(), QString(QChar(row.symbol)));
        m_editor->click(b);
        expected += QChar(row.symbol);
    }
    // Keeps the table from losing rows unnoticed, since the loop only visits what is in it. The 53
    // symbols also stay well below the box's limit of 500, so no message may appear.
    QCOMPARE(SymbolButtons().size(), std::size_t(53));
    QCOMPARE(box->Text(), expected);
    QVERIFY(m_bank->messages().texts().isEmpty());
}

void TestFrmTianJiaToolbar::lengthTestBeforeInsertion_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("limit");
    // An option box holds 100 characters, the question and explanation boxes 500.
    QTest::newRow("option") << 2 << 100;
    QTest::newRow("question") << 1 << 500;
    QTest::newRow("explanation") << 7 << 500;
}

void TestFrmTianJiaToolbar::lengthTestBeforeInsertion()
{
    QFETCH(int, box);
    QFETCH(int, limit);
    open();
    if (box == 7)
        m_editor->click(QStringLiteral("CommXianShi"));
    RichTextBox* target = m_editor->rich(box);
    // One place is left, so the first symbol must still fit: 99 + 1 = 100 is allowed for an
    // option.
    target->setText(QString(limit - 1, QLatin1Char('x')));
    target->setSelStart(limit - 1);
    work(target);
    m_editor->click(QStringLiteral("Comman41"));
    QCOMPARE(target->Text().size(), limit);
    QVERIFY(target->Text().endsWith(QStringLiteral("α")));
    // After an insertion the focus returns to the box, unlike after a formatting button, where
    // steps() finds it on the button.
    QVERIFY(target->hasFocus());

    // A full box refuses, also over a selection that the symbol would replace.
    const QString full = target->Text();
    m_editor->click(QStringLiteral("Comman42"));
    // Replacing three characters by one would bring 100 down to 98, yet it is refused: the test
    // looks at the present length and does not subtract the selection.
    select(target, 0, 3);
    m_editor->click(QStringLiteral("Comman43"));
    QCOMPARE(m_bank->messages().texts(), (QStringList{TooLong, TooLong}));
    QCOMPARE(target->Text(), full);
    // A refusal leaves the focus on the button; only a symbol that went in sends it back to the
    // box.
    QVERIFY(m_editor->button(QStringLiteral("Comman43"))->hasFocus());
}

void TestFrmTianJiaToolbar::insertionAtTheCaretAndOverASelection()
{
    open();
    RichTextBox* box = m_editor->rich(4);
    box->setText(QStringLiteral("abcd"));
    box->setSelStart(2);
    work(box);
    m_editor->click(QStringLiteral("Comman11"));
    QCOMPARE(box->Text(), QStringLiteral("ab∞cd"));
    // The caret goes to the end of the text, position 5, and not behind the inserted symbol, which
    // would be 3.
    QCOMPARE(box->SelStart(), 5);
    QCOMPARE(box->SelLength(), 0);

    box->setText(QStringLiteral("hello world"));
    // The five letters of "world" are replaced; the space at position 5 stays.
    select(box, 6, 5);
    m_editor->click(QStringLiteral("Comman61"));
    QCOMPARE(box->Text(), QStringLiteral("hello π"));
}

// An insertion sets the font name of the whole text, including characters it did not touch, while
// bold, offset and colour survive.
void TestFrmTianJiaToolbar::insertionMakesTheFontRegular()
{
    open();
    RichTextBox* box = m_editor->rich(1);
    box->setText(QStringLiteral("pasted"));
    select(box, 0, 3);
    box->setSelFontName(QStringLiteral("Arial"));
    box->setSelBold(true);
    box->setSelCharOffset(60);
    box->setSelColor(QColor(255, 0, 0));
    // The caret goes behind the sixth character, so the formatted "pas" is neither selected nor
    // next to the insertion.
    box->setSelStart(6);
    work(box);
    m_editor->click(QStringLiteral("Comman31"));
    // Six characters and the new symbol. One font name for all seven shows that the Arial is gone.
    select(box, 0, 7);
    QCOMPARE(box->SelFontName(), std::optional<QString>(QStringLiteral("Times New Roman")));
    select(box, 0, 3);
    QCOMPARE(box->SelBold(), std::optional<bool>(true));
    QCOMPARE(box->SelCharOffset(), std::optional<int>(60));
    QCOMPARE(box->SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
}

void TestFrmTianJiaToolbar::pickers()
{
    open();
    // Name, number of entries, first and last entry; both ends are checked so that a shifted list
    // is noticed.
    const std::tuple<const char*, int, QChar, QChar> lists[] = {
        {"Combo拼音", 32, QChar(0x0101), QChar(0x0261)},
        {"Combo序号", 32, QChar(0x2160), QChar(0x3229)},
        {"Combo符号", 54, QChar(0x00B0), QChar(0x25BC)},
    };
    RichTextBox* box = m_editor->rich(1);
    box->setText(QString());
    QString expected;
    for (const auto& [name, size, first, last] : lists) {
        const QString combo = QString::fromUtf8(name);
        const QStringList entries = m_editor->entries(combo);
        QCOMPARE(entries.size(), size);
        QCOMPARE(entries.first(), QString(first));
        QCOMPARE(entries.last(), QString(last));
        QVERIFY(m_editor->control<QComboBox>(combo)->currentText().isEmpty());
        // Any entry would do; index 3 differs from the first and last ones checked above. The pick
        // inserts it and leaves it showing in the list.
        m_editor->pick(combo, entries.at(3));
        expected += entries.at(3);
        QCOMPARE(m_editor->control<QComboBox>(combo)->currentText(), entries.at(3));
    }
    QCOMPARE(box->Text(), expected);
    // Four entries from the middle, the ü with its four tones in order, where neighbours are
    // easily swapped.
    QCOMPARE(m_editor->entries(QStringLiteral("Combo拼音")).mid(20, 4).join(QString()), QStringLiteral("ǖǘǚǜ"));
}

void TestFrmTianJiaToolbar::hiddenOrDisabledTarget()
{
    // A hidden target still takes the symbol; the focus stays on the button.
    open();
    m_editor->click(QStringLiteral("CommXianShi"));
    work(m_editor->rich(7));
    m_editor->click(QStringLiteral("CommTarnCang"));
    // The text is set after the panel has closed, with the caret behind its single character, so
    // the symbol has to reach a box that is not on screen.
    m_editor->rich(7)->setText(QStringLiteral("解"));
    m_editor->rich(7)->setSelStart(1);
    m_editor->click(QStringLiteral("Comman54"));
    QCOMPARE(m_editor->rich(7)->Text(), QStringLiteral("解μ"));
    QVERIFY(m_editor->button(QStringLiteral("Comman54"))->hasFocus());
    // The first window goes before the user's level changes, so the second one is built entirely
    // under the new level.
    m_editor.reset();

    // At level 0 the question box is disabled; symbols still go in on screen.
    CurrentUser.信誉度 = 0;
    EditQuestionId = QStringLiteral("E1-2");
    open();
    RichTextBox* box = m_editor->rich(1);
    QVERIFY(!box->isEnabled());
    // A disabled box cannot take the focus, so work() is left out. The question box is the target
    // by default and only the caret needs placing.
    box->setSelStart(int(box->Text().size()));
    m_editor->click(QStringLiteral("Comman74"));
    QVERIFY(box->Text().endsWith(QStringLiteral("Ω")));
    QVERIFY(m_editor->button(QStringLiteral("Comman74"))->hasFocus());
}

// Supplies main() with an application object. The moc include below it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrmTianJiaToolbar)
#include "tst_frmtianjiatoolbar.moc"
