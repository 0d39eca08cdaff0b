/*
 * Builds the controls that show a question and keeps them in step with the current row: it fills
 * them, places them by the kind of question and marks the options. The caller supplies row values
 * through functions, so nothing here reads a database. AddQuestionControls comes first, and its
 * boxes, letters and ticks start hidden until a layout places them. The ticks themselves hold the
 * chosen answer: clicks change their visibility and TickedLetters reads it back. Positions come
 * from the shared StudyLayout table, which ApplyExamLayout refills for the question at hand and
 * PlaceShownPicture reads later.
 */
#include "display/QuestionDisplay.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/QuestionRules.h"
#include "display/VokPicGif.h"
#include "display/VokTouMingR.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Palette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QPixmapCache>

using namespace ui::colour;

namespace {

constexpr unsigned LetterColour = Blue192;
constexpr unsigned TickColour = Red192;

constexpr QSize MoveIconSize(40, 24);
constexpr int CtrlAlone = 2;   // the shift state of the Ctrl key alone

// Joins the option's letter between the two parts: "Lab", 2 and "ok" give "LabCok".
QString optionName(const char* prefix, int i, const char* suffix)
{
    return QString::fromLatin1(prefix) + OptionLetter(i) + QString::fromLatin1(suffix);
}

// The box takes no focus, so a click on the text leaves the keyboard where it was and the window's
// keys go on working. It stays hidden until a layout places it.
RichTextBox* addTextBox(QWidget* window, const QString& name, const QString& tip)
{
    auto* box = new RichTextBox(window);
    box->setObjectName(name);
    box->setLocked(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFrameShape(QFrame::NoFrame);
    box->setToolTip(tip);
    box->hide();
    return box;
}

QLabel* addOptionLabel(QWidget* window, const QString& name, const QString& caption, const ui::Look& look)
{
    auto* label = ui::addControl<QLabel>(window, {name, caption, {}, {}, look});
    label->setCursor(LetterPointer());
    label->hide();
    return label;
}

// What each question window's lblLabels show of the current row: the column
// of each element, by window; none where the window binds the element to
// nothing (it writes the element itself, or has none).
struct BoundLabel {
    int index;
    const char16_t* study;
    const char16_t* mockTest;
    const char16_t* exam;
};
// The same column can sit at different elements: 得分数 is at 14 for study, 12 for the mock test and
// 22 for the online exam. Code that reads a label back must therefore use the index of its own
// window.
constexpr BoundLabel BoundLabels[] = {
    //   index  study      mock test    online exam
    {0, u"用户号", u"用户号", u"用户号"},
    {1, u"表情号", u"表情号", u"表情号"},
    {2, u"信誉度", u"信誉度", u"信誉度"},
    {8, u"排序", u"主键", u"主键"},
    {9, u"发表号", u"发表号", u"发表号"},
    {10, u"试卷号", u"试卷号", u"试卷号"},
    {11, nullptr, nullptr, u"顺序号"},
    {12, u"答对数", u"得分数", u"标记人"},
    {13, u"答题数", nullptr, u"考类"},
    {14, u"得分数", u"考试回答", u"考试回答"},
    {15, nullptr, u"考试人", u"考试人"},
    {16, nullptr, nullptr, u"考试得分"},
    {17, u"图片", u"图片", u"图片"},
    {18, u"答案", u"答案", u"答案"},
    {19, nullptr, nullptr, u"考试时间"},
    {20, u"图片2", u"图片2", u"图片2"},
    {21, u"虚拟金", u"虚拟金", u"虚拟金"},
    {22, nullptr, nullptr, u"得分数"},
};
// txtFields(3) … txtFields(7), in every window.
constexpr const char16_t* BoundFieldColumns[] = {u"位置", u"阶段", u"类别", u"性质", u"难度"};
// Entry i of the column list belongs to txtFields(3 + i), so 性质, entry 3, lands in txtFields(6).
// ShowClassNames relies on the same offset, so the order of the columns must not change alone.
constexpr int FirstBoundField = 3;

const char16_t* boundColumn(const BoundLabel& label, QuestionWindow window)
{
    switch (window) {
    case QuestionWindow::Study: return label.study;
    case QuestionWindow::MockTest: return label.mockTest;
    case QuestionWindow::Exam: return label.exam;
    }
    return nullptr;
}

// The pictures are compiled in from data/study; the cache keeps each decoded once.
QPixmap artwork(const QString& name)
{
    const QString path = QStringLiteral(":/study/") + name + QStringLiteral(".png");
    QPixmap pixmap;
    // QPixmapCache may drop entries when it is full, so a miss can also happen for a picture
    // loaded before; it is then simply loaded again.
    if (!QPixmapCache::find(path, &pixmap)) {
        pixmap.load(path);
        QPixmapCache::insert(path, pixmap);
    }
    return pixmap;
}

} // namespace

// Maps 0 to 4 onto A to E. The index is not checked, so callers must stay in that range.
QChar OptionLetter(int i)
{
    return QChar(u'A' + i);
}

// The controls are made as children of the window, and the picture last, so that it starts above
// the texts it may cover.
QuestionControls AddQuestionControls(QWidget* window, const QuestionLooks& looks)
{
    QuestionControls c;
    c.question = addTextBox(window, QStringLiteral("RichTextBox1"), {});
    // Top-aligned, as the forms' labels drew their captions.
    const ui::Look letterLook{.size = 21.75,
                              .bold = true,
                              .family = QStringLiteral("新宋体"),
                              .fore = LetterColour,
                              .align = Qt::AlignLeft | Qt::AlignTop};
    const ui::Look tickLook{.size = looks.tickPointSize,
                            .bold = true,
                            .family = QStringLiteral("宋体"),
                            .fore = TickColour,
                            .align = Qt::AlignRight | Qt::AlignTop};
    for (int i = 0; i < 5; ++i) {
        // Option 0 is RichTextBox2, because RichTextBox1 is the question; option 4 is
        // RichTextBox6.
        c.options[i] = addTextBox(window, QStringLiteral("RichTextBox%1").arg(i + 2), looks.optionTip);
        c.letters[i] = addOptionLabel(window, optionName("Lab", i, ""), OptionLetter(i) + QStringLiteral(":"),
                                      letterLook);
        c.ticks[i] = addOptionLabel(window, optionName("Lab", i, "ok"), TickCaption(), tickLook);
    }
    c.picture = new VokPicGif(window);
    c.picture->setObjectName(QStringLiteral("VokPicGif1"));
    c.picture->hide();
    return c;
}

void MakeQuestionAreaTransparent(const QuestionControls& controls)
{
    MakeWindowTransparent(controls.question);
    for (RichTextBox* box : controls.options)
        MakeWindowTransparent(box);
}

// Box, letter and, if wanted, tick of an option all report the same index 0 to 4. Each connection
// keeps its own copy of the handler, so the caller's function object may go away, but whatever it
// refers to must outlive the controls.
void OnOptionClick(const QuestionControls& controls, const std::function<void(int)>& handler, bool ticks)
{
    for (int i = 0; i < 5; ++i) {
        const auto click = [handler, i] { handler(i); };
        QObject::connect(controls.options[i], &RichTextBox::Click, controls.options[i], click);
        ui::onClick(controls.letters[i], click);
        if (ticks)
            ui::onClick(controls.ticks[i], click);
    }
}

void ApplyExamLayout(const QuestionControls& controls, ui::LineShape* divider, int kind, bool picture)
{
    // Must run before the table is read: it writes this question's positions into StudyLayout, and
    // t is a reference to that same shared table.
    FillExamLayout(kind, picture);
    const StudyLayoutTable& t = StudyLayout;
    PlaceControl(controls.question, t.RichTextBox1, true);
    for (int i = 0; i < 5; ++i) {
        PlaceControl(controls.options[i], t.optionBox(i), true);
        PlaceControl(controls.letters[i], t.optionLetter(i), true);
        PlaceControl(controls.ticks[i], t.optionMark(i), false);
    }
    // This hides the ticks but leaves their captions alone; a wrong mark from the previous
    // question goes away only through ResetTicks.
    for (QLabel* tick : controls.ticks)
        tick->hide();
    divider->setPoints(t.LineB.X1, t.LineB.Y1, t.LineB.X2, t.LineB.Y2);
    PlacePictureBox(controls.picture, t.VokPicGif1);
    SetPictureSizes(controls.picture, t.VokPicGif1);
}

// A null review means the question is still being answered, and then the kind decides what is
// shown. With a verdict the kind plays no part: the answer button alone remains, carrying the
// result and leading to the next question.
void LayoutAnswerControls(const AnswerControls& controls, int kind, const AnswerVerdict* review)
{
    constexpr int TypedTop = 8280;
    constexpr int TypedLeft = 1800;
    constexpr int AnswerTop = 8280;
    constexpr int ChoiceAnswerLeft = 11880;
    constexpr int TypedAnswerLeft = 5160;
    // In twips like the others: 300 lower than the button's place while answering.
    constexpr int ReviewButtonTop = 8580;

    ui::DcButton* answer = controls.answer;
    ui::moveTwips(controls.typed, TypedLeft, TypedTop);
    if (review) {
        controls.next->hide();
        controls.mark->hide();
        controls.typed->hide();
        ui::moveTwips(answer, ChoiceAnswerLeft, ReviewButtonTop);
        answer->show();
        if (review->right) {
            answer->setBackColor(review->rightColour);
            answer->setCaption(QStringLiteral("OK! ==> 下一题"));
        } else {
            answer->setBackColor(review->wrongColour);
            answer->setCaption(QStringLiteral("[") + review->rightAnswer + QStringLiteral("]  下一题"));
        }
        return;
    }
    // Kind 5 shows neither typed box nor answer button; kind 10 shows the button at 11880; kind 15
    // shows the box at 1800 with the button beside it at 5160.
    controls.typed->setVisible(kind >= 14);
    ui::moveTwips(answer, kind >= 14 ? TypedAnswerLeft : ChoiceAnswerLeft, AnswerTop);
    // A verdict may have coloured this button before, so its normal colour is taken again from the
    // next button, which is never recoloured here.
    answer->setBackColor(controls.next->backColor());
    answer->setCaption(QStringLiteral("提交此回答"));
    answer->setVisible(kind > 7);
    controls.next->show();
    controls.mark->show();
}

// Raising comes first so that the picture covers the texts. From size Big upwards it starts at the
// window's corner; smaller sizes return to the place the last layout put in StudyLayout.
void PlaceShownPicture(VokPicGif* picture)
{
    picture->raise();
    if (picture->Gfd() >= VokPicGif::Big)
        ui::moveTwips(picture, 0, 0);
    else
        ui::moveTwips(picture, StudyLayout.VokPicGif1.Left, StudyLayout.VokPicGif1.Top);
}

// ---- showing a question -----------------------------------------------------------------

void HideQuestionArea(const QuestionControls& controls)
{
    for (int i = 0; i < 5; ++i) {
        controls.options[i]->hide();
        controls.letters[i]->hide();
    }
    controls.question->hide();
    ResetTicks(controls.ticks);
}

// Reads the texts from the boxes, so it must follow ShowQuestionTexts; run earlier, it would judge
// the previous question. Kinds outside 2 to 13 are left as they are.
void HideEmptyOptions(const QuestionControls& controls, int kind)
{
    if (kind < 2 || kind > 13)
        return;
    // Starts at C: options A and B stay even when their text is empty.
    for (int i = 2; i < 5; ++i) {
        if (!SortsAfterBackspace(controls.options[i]->Text())) {
            controls.letters[i]->hide();
            controls.options[i]->hide();
        }
    }
}

// Either condition is enough: an account that is no administrator needs a 信誉度 of at least 8, so 7
// does not do.
bool SeesQuestionIdentifiers()
{
    return IsAdminAccount(CurrentUser.用户号) || CurrentUser.信誉度 >= 8;
}

// A window may lack some of the labels or fields: a missing one is skipped and its column not
// asked for. A label without a column in this window keeps its text, so what the window wrote
// there survives a move to another row.
void ShowBoundRow(QuestionWindow window, const QMap<int, QLabel*>& labels, const QMap<int, QLineEdit*>& fields,
                  const std::function<QVariant(const QString&)>& value)
{
    for (const BoundLabel& bound : BoundLabels) {
        const char16_t* column = boundColumn(bound, window);
        if (QLabel* label = labels.value(bound.index); column && label)
            label->setText(BoundText(value(QString::fromUtf16(column))));
    }
    for (int i = 0; i < int(std::size(BoundFieldColumns)); ++i) {
        if (QLineEdit* field = fields.value(FirstBoundField + i))
            field->setText(BoundText(value(QString::fromUtf16(BoundFieldColumns[i]))));
    }
}

// Turns the codes in txtFields(3) to txtFields(7) into names on the labels of the same index, so
// the fields must be filled first, as ShowBoundRow does. Both maps must hold all five indexes,
// since the pointers are used without a test.
void ShowClassNames(const QMap<int, QLabel*>& labels, const QMap<int, QLineEdit*>& fields)
{
    const std::array<const ClassList*, 5> lists = {&WeiZhiList, &JieDuanList, &LeiBieList, &XingZhiList, &NanDuList};
    for (int i = 0; i < int(lists.size()); ++i) {
        const ClassList& list = *lists[i];
        const int at = IndexOfCode(list, fields[FirstBoundField + i]->text());
        // An unknown code, or one whose position lies beyond the list of names, clears the label,
        // so the previous row's name does not linger.
        labels[FirstBoundField + i]->setText(at >= 0 && at < list.Names.size() ? list.Names.at(at) : QString());
    }
}

void ShowQuestionTexts(const QuestionControls& controls, const std::function<QString(const QString&)>& text)
{
    static const QString OptionColumns[] = {QStringLiteral("选A"), QStringLiteral("选B"), QStringLiteral("选C"),
                                            QStringLiteral("选D"), QStringLiteral("选E")};
    controls.question->setTextRTF(text(QStringLiteral("问题")));
    for (int i = 0; i < 5; ++i)
        controls.options[i]->setTextRTF(text(OptionColumns[i]));
}

// ---- ticks and marks ---------------------------------------------------------------------

QString TickCaption()
{
    return QStringLiteral("√");
}

// This is the Greek capital chi, not the Latin X, so a comparison with a typed X fails; use this
// function instead.
QString WrongCaption()
{
    return QStringLiteral("\u03A7");
}

// The caption is restored as well as the visibility, because MarkAnswerTicks may have turned a
// tick into a wrong mark.
void ResetTicks(const std::array<QLabel*, 5>& ticks)
{
    for (QLabel* tick : ticks) {
        tick->setText(TickCaption());
        tick->hide();
    }
}

void ToggleTick(QLabel* tick)
{
    // isHidden tells whether the tick itself was hidden, whereas isVisible would also be false
    // while its window is not on screen. The counting and reading below depend on the same
    // distinction.
    tick->setVisible(tick->isHidden());
}

// Only adds ticks: "AC" shows the first and third and leaves the others as they were, so call
// ResetTicks first to replace an earlier answer.
void TickLetters(const std::array<QLabel*, 5>& ticks, const QString& letters)
{
    for (int i = 0; i < 5; ++i) {
        if (letters.contains(OptionLetter(i)))
            ticks[i]->show();
    }
}

int TickCount(const std::array<QLabel*, 5>& ticks)
{
    int n = 0;
    for (const QLabel* tick : ticks)
        n += tick->isHidden() ? 0 : 1;
    return n;
}

// The letters come out in option order, however they were clicked: ticking C and then A still
// gives "AC". No tick gives an empty string.
QString TickedLetters(const std::array<QLabel*, 5>& ticks)
{
    QString letters;
    for (int i = 0; i < 5; ++i) {
        if (!ticks[i]->isHidden())
            letters += OptionLetter(i);
    }
    return letters;
}

// With right answer "AC" and given answer "AB", A and C show the tick and B the wrong mark; a
// right option is ticked whether or not it was chosen. D and E are not touched, so the ticks must
// have been reset before.
void MarkAnswerTicks(const std::array<QLabel*, 5>& ticks, const QString& rightAnswer, const QString& givenAnswer)
{
    for (int i = 0; i < 5; ++i) {
        const QChar letter = OptionLetter(i);
        if (rightAnswer.contains(letter)) {
            ticks[i]->show();
        } else if (givenAnswer.contains(letter)) {
            ticks[i]->setText(WrongCaption());
            ticks[i]->show();
        }
    }
}

// ---- moves and keys ---------------------------------------------------------------------------

QString EndOfQuestionsText()
{
    return QStringLiteral("已经到达了数据库尾部！将自动跳转到第一题。");
}

// The result says whether the key belongs to the picture, not whether anything happened: Escape
// and F12 return true even while the picture is hidden, so the caller does not pass them on.
bool HandlePictureKey(int qtKey, VokPicGif* picture)
{
    if (qtKey != Qt::Key_Escape && qtKey != Qt::Key_F12)
        return false;
    if (!picture->isHidden()) {
        if (qtKey == Qt::Key_Escape)
            picture->BrxBegin();
        else
            picture->BrxBigPic();
    }
    return true;
}

ExamKey ExamKeyOf(const QKeyEvent* event)
{
    // An exact comparison: Ctrl+Page Down goes to the last question, but Ctrl+Shift+Page Down
    // counts as plain Page Down and moves on by one. Home and End ignore the modifiers.
    const bool ctrlAlone = ui::vbShift(event->modifiers()) == CtrlAlone;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return ExamKey::Enter;
    case Qt::Key_PageDown: return ctrlAlone ? ExamKey::Last : ExamKey::Next;
    case Qt::Key_PageUp: return ctrlAlone ? ExamKey::First : ExamKey::Previous;
    case Qt::Key_Home: return ExamKey::First;
    case Qt::Key_End: return ExamKey::Last;
    case Qt::Key_Escape:
    case Qt::Key_F12: return ExamKey::Picture;
    default: return ExamKey::None;
    }
}

// ---- artwork -------------------------------------------------------------------------------

void PaintQuestionBackground(QPainter& painter, const QRect& area, Backdrop backdrop)
{
    // The picture is stretched to fill the area without keeping its proportions, so smoothing is
    // needed to avoid jagged edges at other sizes.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QString name = backdrop == Backdrop::Study ? QStringLiteral("background") : QStringLiteral("mocktest");
    painter.drawPixmap(area, artwork(name));
}

QCursor LetterPointer()
{
    // The pencil's tip is its top-left pixel.
    return QCursor(artwork(QStringLiteral("letterPointer")), 1, 1);
}

QIcon MoveButtonIcon(MoveButton button)
{
    switch (button) {
    case MoveButton::First: return QIcon(artwork(QStringLiteral("cmdFirst")));
    case MoveButton::Previous: return QIcon(artwork(QStringLiteral("cmdPrevious")));
    case MoveButton::Next: return QIcon(artwork(QStringLiteral("cmdNext")));
    case MoveButton::Last: return QIcon(artwork(QStringLiteral("cmdLast")));
    }
    return {};
}

QPushButton* AddMoveButton(QWidget* parent, MoveButton button, const ui::ControlRow& row)
{
    auto* b = ui::addControl<QPushButton>(parent, {row.name, {}, row.place, row.tip, row.look});
    b->setIcon(MoveButtonIcon(button));
    b->setIconSize(MoveIconSize);
    // In a dialog, Qt lets Enter press an auto-default button; turning that off keeps Enter from
    // moving to another question by way of these buttons.
    b->setAutoDefault(false);
    return b;
}
