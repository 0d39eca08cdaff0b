/*
 * Builds the question window that the mock test and the online exam share, and handles what both
 * do alike. The constructor adds the controls area by area, with the QuestionWindow value choosing
 * captions, tips and label numbers, and then wires the label clicks. Later calls lay out the
 * question shown, with or without a verdict, and read the kind and right answer back from controls
 * in the hidden frame. Clicks on the background, a label, the question text or a shown picture
 * hand the focus back to the next or answer button. The window is left through leave(), and done()
 * runs the unloading once.
 */
#include "display/ExamFrame.h"

#include "display/QuestionRules.h"
#include "display/VokPicGif.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/Palette.h"
#include "platform/ui/WindowLauncher.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <utility>

using namespace ui::colour;

namespace {

// The client area; the window fills a 1024 x 768 screen with its frame.
constexpr int FormWidth = 15270;
// Both sizes are in twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so the client area
// measures 1018 x 735 pixels.
constexpr int FormHeight = 11025;

constexpr int ClockIntervalMs = 1000;

const QString Labels = QStringLiteral("lblLabels");

// A text of the frame that differs: the mock test's or the online exam's.
QString either(QuestionWindow window, const char* mockTest, const char* exam)
{
    return QString::fromUtf8(window == QuestionWindow::Exam ? exam : mockTest);
}

// The places of the hidden frame's values, by column and line.
struct ValueGrid {
    int left;
    int top;
    int columnStep;
    int lineStep;
    int width;
    // Columns and lines count from 0. In the exam's grid, at(2, 1) gives left 240 + 2 * 1200 =
    // 2640 and top 1380 + 330 = 1710; the height is 270 for every cell.
    ui::Place at(int column, int line) const { return {left + columnStep * column, top + lineStep * line, width, 270}; }
};

// The line belongs to its parent and has no place yet: the caller sets its points, or the question
// layout does for LineB.
ui::LineShape* addLine(QWidget* parent, const QString& name, bool dotted)
{
    auto* line = new ui::LineShape(parent);
    line->setObjectName(name);
    line->setDotted(dotted);
    return line;
}

} // namespace

QString ExamFrame::TimeUpText()
{
    return QStringLiteral("考试时间已用完，已完成强制交卷！");
}

ExamFrame::ExamFrame(QWidget* parent, QuestionWindow window)
    : FormBase(parent)
{
    setControlBox(false);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(12);
    setFont(font);
    setFixedSizeTwips(FormWidth, FormHeight);

    addTopRow(window);
    addQuestionArea();
    addAnswerRow(window);
    addBottomPanel(window);
    addHiddenFrame(window);
    // This must come after the builders, because four of them add to lblLabels and a label added
    // later would get no click handler. The index is captured by value, since the iterator is gone
    // by the time of a click.
    for (auto it = lblLabels.cbegin(); it != lblLabels.cend(); ++it)
        ui::onClick(it.value(), [this, index = it.key()] { lblLabels_Click(index); });
}

ExamFrame::~ExamFrame() = default;

// ---- controls ---------------------------------------------------------------------

void ExamFrame::addTopRow(QuestionWindow window)
{
    const QString scoreTip = either(window, "此题的分数", "本题的分数");
    // An index can hold only one label. The exam uses 12 for 标记人 in the hidden frame, so its score
    // label takes 22, and code that sets the score must pick the index by window.
    const int scoreIndex = window == QuestionWindow::Exam ? 22 : 12;
    ui::addControlArray(lblLabels, this, Labels, {
        {11, either(window, "", "0"), {120, 0, 735, 360}, QStringLiteral("顺序号"),
         {.size = 18, .bold = true, .fore = Red, .align = Qt::AlignCenter}},
        {4, either(window, "", "阶段:"), {1080, 45, 2055, 255}, either(window, "阶段", "")},
        {5, either(window, "", "类别:"), {3300, 45, 2655, 255}, either(window, "类别", ""), {.size = 12, .bold = true}},
        {6, either(window, "", "性质:"), {6120, 45, 1455, 255}, either(window, "题型", ""),
         {.size = 12, .bold = true, .fore = Red192}},
        {scoreIndex, {}, {10800, 45, 600, 255}, scoreTip,
         {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignCenter}},
    });
    const QString timeTip = QStringLiteral("还剩余分钟数/测试总分钟数");
    const ui::FormRow<ExamFrame, QLabel> labels[] = {
        {&ExamFrame::Label本题, {"Label本题", "该题：", {10080, 45, 720, 255}, scoreTip}},
        {&ExamFrame::Label分数, {"Label分数", "分", {11400, 45, 330, 255}, scoreTip}},
        {&ExamFrame::LabFen, {"LabFen", either(window, "时间：", "分钟："), {12960, 45, 675, 255}, timeTip}},
        {&ExamFrame::labTime1,
         {"labTime1", either(window, "", "剩余"), {13635, 45, 660, 255}, timeTip,
          {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignRight | Qt::AlignVCenter}}},
        {&ExamFrame::labTime2, {"labTime2", either(window, "", "总数"), {14475, 45, 660, 255}, timeTip,
                                {.size = 12, .bold = true}}},
    };
    ui::addFormControls(this, this, labels);
    Line3 = addLine(this, QStringLiteral("Line3"), false);
    // Drawn from upper right to lower left, this is the slash between the remaining and the total
    // minutes: labTime1 ends at 13635 + 660 = 14295, and labTime2 starts at 14475.
    Line3->setPoints(14425, 0, 14295, 300);
    Line3->setToolTip(timeTip);
    LineA = addLine(this, QStringLiteral("LineA"), true);
    LineA->setPoints(840, 330, 15075, 330);
}

void ExamFrame::addQuestionArea()
{
    // m_question keeps the controls of the question; the layout, the picture keys and the placing
    // of a shown picture all work through it later.
    m_question = AddQuestionControls(this, {.tickPointSize = 21.75, .optionTip = QStringLiteral("点击选择此条目")});
    OnOptionClick(m_question, [this](int option) { OptionClick(option); }, true);
    connect(m_question.question, &RichTextBox::Click, this, &ExamFrame::RichTextBox1_Click);
    connect(m_question.picture, &VokPicGif::BrxShowOk, this, &ExamFrame::VokPicGif1_BrxShowOk);
    LineB = addLine(this, QStringLiteral("LineB"), true);   // placed by the layout
}

void ExamFrame::addAnswerRow(QuestionWindow window)
{
    const ui::FormRow<ExamFrame, QLineEdit> typed[] = {
        {&ExamFrame::TextHuiDa, {"TextHuiDa", {}, {1800, 8280, 3050, 600}, "请输入答案",
                                 {.size = 18, .bold = true, .fore = Blue128, .back = Lilac}}},
    };
    ui::addFormControls(this, this, typed);
    TextHuiDa->setMaxLength(20);
    // The box starts hidden; layoutQuestion passes it to LayoutAnswerControls together with the
    // kind of question.
    TextHuiDa->hide();
    const ui::Look cyan{.back = Cyan};
    const ui::FormRow<ExamFrame, ui::DcButton> buttons[] = {
        {&ExamFrame::ButHuiDa, {"ButHuiDa", either(window, "", " 回  答 "), {11880, 8280, 3150, 585}, {},
                                {.size = 15.75, .back = Cyan}},
         &ExamFrame::ButHuiDa_Click},
        {&ExamFrame::CmdBiaoJi, {"CmdBiaoJi", either(window, "标记 ", "临时标记"), {11880, 8880, 1650, 390},
                                 "给本题做标记，以便下次再检查", cyan},
         &ExamFrame::CmdBiaoJi_Click},
        {&ExamFrame::cmdNext, {"cmdNext", "下一题", {13680, 8880, 1365, 390}, "下一题 PageDown", cyan},
         &ExamFrame::cmdNext_Click},
    };
    ui::addFormControls(this, this, buttons);
    const ui::FormRow<ExamFrame, QLabel> given[] = {
        {&ExamFrame::LabelHuiDa, {"LabelHuiDa", "你的回答：", {8160, 8880, 1560, 300}}},
    };
    ui::addFormControls(this, this, given);
    ui::addControlArray(lblLabels, this, Labels, {
        {14, {}, {9720, 8880, 2100, 300}, either(window, "你的回答", "考生的回答内容"),
         {.size = 12, .bold = true, .fore = Blue128}},
    });
}

void ExamFrame::addBottomPanel(QuestionWindow window)
{
    // The panel starts 60 twips left of the client area and reaches past its right and bottom
    // edges (15300 against 15270, 11260 against 11025), so its borders fall outside the window.
    FrameDaTi = ui::addControl<QWidget>(this, {"FrameDaTi", {}, {-60, 9220, 15360, 2040}});
    const unsigned answered = window == QuestionWindow::Exam ? 16761087 : 16744703;
    // The two windows differ only in the second colour. The grid reports a click with the number
    // of its button, and layoutQuestion later reads the colours for right and wrong back from the
    // grid's samples, so a change here also changes the verdict's colours.
    m_grid = std::make_unique<QuestionGrid>(FrameDaTi,
                                            std::array<unsigned, 6>{16751432, answered, 16711680, 65280, 255, 8421504},
                                            [this](int n) { dcButton1_Click(n); });
    const ui::Look handIn{.size = 12, .bold = true, .back = Teal192};
    const ui::FormRow<ExamFrame, ui::DcButton> buttons[] = {
        {&ExamFrame::dcButTiJiao, {"dcButTiJiao", either(window, "提交试卷", "提交 试卷"), {14550, 80, 750, 660}, {}, handIn},
         &ExamFrame::dcButTiJiao_Click},
        {&ExamFrame::dcButMyExit, {"dcButMyExit", either(window, "封卷再考", "封卷 再考"), {14550, 800, 750, 660}, {}, handIn},
         &ExamFrame::dcButMyExit_Click},
    };
    ui::addFormControls(this, FrameDaTi, buttons);
    // At 12 points and 96 dpi four Chinese characters need about 64 pixels, but the button is 750
    // twips, or 50 pixels, wide. Without wrapping the caption would not fit.
    dcButTiJiao->setWordWrap(true);
    dcButMyExit->setWordWrap(true);
    const ui::Look small{.size = 9};
    ui::addControlArray(lblLabels, FrameDaTi, Labels, {
        {10, either(window, "", "试卷号："), {11160, 1560, 1980, 255}, QStringLiteral("试卷号"), small},
        {9, either(window, "", "发表号:"), {13200, 1560, 2055, 255}, QStringLiteral("发表号"), small},
    });
    // Both labels stay hidden until showIdentifiers() decides whether this user may see them.
    lblLabels[10]->hide();
    lblLabels[9]->hide();
}

void ExamFrame::addHiddenFrame(QuestionWindow window)
{
    FrameYC = ui::addControl<QGroupBox>(this, {"FrameYC", " 隐藏信息 ", {11220, 3840, 3975, 3615}, {}, {.back = Ivory}});
    FrameYC->hide();
    // The clock gets its interval and handler here, but no start call: building the window does
    // not begin the countdown.
    MyTimer = new ui::Timer(this);
    MyTimer->setObjectName(QStringLiteral("MyTimer"));
    MyTimer->setInterval(ClockIntervalMs);
    connect(MyTimer, &ui::Timer::timeout, this, &ExamFrame::MyTimer_Timer);

    const MoveButtonRow<ExamFrame> moves[] = {
        {MoveButton::First,
         {&ExamFrame::cmdFirst, {"cmdFirst", {}, {240, 360, 720, 480}, "第一题"}, &ExamFrame::cmdFirst_Click}},
        {MoveButton::Previous,
         {&ExamFrame::cmdPrevious, {"cmdPrevious", {}, {1080, 360, 720, 480}, "上一题 PageUp"},
          &ExamFrame::cmdPrevious_Click}},
        {MoveButton::Last,
         {&ExamFrame::cmdLast, {"cmdLast", {}, {1920, 360, 720, 480}, "最末题"}, &ExamFrame::cmdLast_Click}},
    };
    // These buttons sit in a frame that is normally hidden, yet their handlers stay in use,
    // because previewKey calls the same ones for the keys.
    AddMoveButtons(this, FrameYC, moves);
    const ui::FormRow<ExamFrame, QLabel> rightAnswer[] = {
        {&ExamFrame::LabMyDaAn, {"LabMyDaAn", "正确答案：", {240, 960, 1500, 300}, {},
                                 {.size = 12, .bold = true, .fore = Teal128}}},
    };
    ui::addFormControls(this, FrameYC, rightAnswer);
    // Label 18 is more than a display: layoutQuestion takes the right answer for the verdict from
    // its text, so it must be filled before a question is laid out for review.
    ui::addControlArray(lblLabels, FrameYC, Labels, {
        {18, {}, {1740, 960, 2040, 300}, QStringLiteral("正确答案"), {.size = 12, .bold = true, .fore = Blue128}},
    });

    // The row's other values, tipped with their columns: the online exam's
    // three to a line, the mock test's in two columns.
    const ui::Look v{.size = 9};
    // The two sets of labels are not equal. 13, 16 and 19 exist in the exam only, and 12 is 标记人
    // here but the score in the mock test, so code shared by both windows must not rely on these
    // four.
    if (window == QuestionWindow::Exam) {
        const ValueGrid g{.left = 240, .top = 1380, .columnStep = 1200, .lineStep = 330, .width = 1140};
        ui::addControlArray(lblLabels, FrameYC, Labels, {
            {0, {}, g.at(0, 0), "用户号", v},   {1, {}, g.at(1, 0), "表情号", v},     {2, {}, g.at(2, 0), "信誉度", v},
            {8, {}, g.at(0, 1), "主键", v},     {12, {}, g.at(1, 1), "标记人", v},    {13, {}, g.at(2, 1), "考类", v},
            {15, {}, g.at(0, 2), "考试人", v},  {16, {}, g.at(1, 2), "考试得分", v},  {17, {}, g.at(2, 2), "图片", v},
            {19, {}, g.at(0, 3), "考试时间", v}, {20, {}, g.at(1, 3), "图片2", v},    {21, {}, g.at(2, 3), "虚拟金", v},
            {3, "位置:", g.at(0, 4), "位置", v}, {7, "难度:", g.at(1, 4), "难度", v},
        });
    } else {
        const ValueGrid g{.left = 240, .top = 1440, .columnStep = 1800, .lineStep = 300, .width = 1700};
        ui::addControlArray(lblLabels, FrameYC, Labels, {
            {0, {}, g.at(0, 0), "用户号", v},  {17, {}, g.at(1, 0), "图片", v},
            {15, {}, g.at(0, 1), "考试人", v}, {20, {}, g.at(1, 1), "图片2", v},
            {1, {}, g.at(0, 2), "表情号", v},  {21, {}, g.at(1, 2), "虚拟金", v},
            {2, {}, g.at(0, 3), "信誉度", v},  {3, {}, g.at(1, 3), "位置", v},
            {8, {}, g.at(0, 4), "主键", v},    {7, {}, g.at(1, 4), "难度", v},
        });
    }
    // These boxes hold values of the current row that the code reads back even while the frame is
    // hidden; shownKind() depends on box 6.
    ui::addControlArray(txtFields, FrameYC, QStringLiteral("txtFields"), {
        {3, {}, {240, 3060, 660, 330}, "位置", v},
        {4, {}, {960, 3060, 660, 330}, "阶段", v},
        {5, {}, {1680, 3060, 660, 330}, "类别", v},
        {6, {}, {2400, 3060, 660, 330}, "性质", v},
        {7, {}, {3120, 3060, 660, 330}, "难度", v},
    });
    for (QLineEdit* field : std::as_const(txtFields)) {
        field->setReadOnly(true);
        // Read-only boxes would still take the focus by click or Tab; this keeps it on the
        // buttons.
        field->setFocusPolicy(Qt::NoFocus);
    }
}

// ---- what the two windows do alike ------------------------------------------------

void ExamFrame::leave(const QString& nextWindow)
{
    // Set first, because closeEvent refuses every close while the flag is false.
    m_leaving = true;
    // The next window is asked for before done() ends this one. An empty name means that no window
    // follows.
    if (!nextWindow.isEmpty())
        ui::requestNextWindow(this, nextWindow);
    done(Rejected);
}

void ExamFrame::unload()
{
    if (m_unloaded)
        return;
    // Set before the handler runs, so a call that comes back here from within Form_Unload returns
    // at once instead of unloading twice.
    m_unloaded = true;
    Form_Unload();
}

void ExamFrame::showReviewCaptions() const
{
    // Only the captions change. The clicks still reach dcButTiJiao_Click and dcButMyExit_Click, so
    // those handlers must tell review from test themselves.
    dcButTiJiao->setCaption(QStringLiteral("查看成绩"));
    dcButMyExit->setCaption(QStringLiteral("退出"));
}

void ExamFrame::showMinutes(int allowed, int used) const
{
    // With 120 minutes allowed and 45 used, the labels show 75 and 120, on either side of the
    // slash.
    labTime1->setText(QString::number(allowed - used));
    labTime2->setText(QString::number(allowed));
}

void ExamFrame::toggleHiddenFrame() const
{
    // The right is checked here as well as in showIdentifiers(), because the frame holds the right
    // answer and must not open merely because a click arrived.
    if (!SeesQuestionIdentifiers())
        return;
    // isHidden() tells the frame's own state, whereas isVisible() would also be false while the
    // window itself is not shown.
    if (FrameYC->isHidden()) {
        FrameYC->show();
        // The frame overlaps the question area and shares its parent, so it has to be brought to
        // the front to be readable.
        FrameYC->raise();
    } else {
        FrameYC->hide();
    }
}

void ExamFrame::focusNextButton() const
{
    // The next button goes first and the answer button is the fallback. When neither is shown and
    // enabled, the focus stays where it is.
    if (!cmdNext->isHidden() && cmdNext->isEnabled())
        cmdNext->setFocus();
    else if (!ButHuiDa->isHidden() && ButHuiDa->isEnabled())
        ButHuiDa->setFocus();
}

void ExamFrame::showIdentifiers() const
{
    const bool identifiers = SeesQuestionIdentifiers();
    lblLabels[9]->setVisible(identifiers);
    lblLabels[10]->setVisible(identifiers);
}

int ExamFrame::shownKind() const
{
    // The kind comes from the text in the 性质 box, not from the data row, so it is right only once
    // the row's values have been put into the boxes.
    return QuestionKindOf(txtFields[6]->text());
}

void ExamFrame::layoutQuestion(int kind, bool picture, std::optional<bool> reviewRight)
{
    ApplyExamLayout(m_question, LineB, kind, picture);
    // This asks whether a verdict was given at all, not whether it is false. No value means the
    // question is still being answered; true and false both mean review, so a wrong answer goes on
    // below.
    if (!reviewRight) {
        LayoutAnswerControls({TextHuiDa, ButHuiDa, cmdNext, CmdBiaoJi}, kind, nullptr);
        return;
    }
    // The verdict combines the caller's right or wrong with the answer text of label 18 and the
    // two colours of the grid, so review matches the colours of the number buttons.
    const AnswerVerdict verdict{*reviewRight, lblLabels[18]->text(), m_grid->sample(QuestionGrid::Right)->backColor(),
                                m_grid->sample(QuestionGrid::Wrong)->backColor()};
    LayoutAnswerControls({TextHuiDa, ButHuiDa, cmdNext, CmdBiaoJi}, kind, &verdict);
}

// ---- the handlers the two windows share ---------------------------------------------

void ExamFrame::lblLabels_Click(int index)
{
    // Only the 发表号 label opens or closes the hidden frame. A click on any other label just returns
    // the focus.
    if (index == 9)
        toggleHiddenFrame();
    focusNextButton();
}

void ExamFrame::RichTextBox1_Click()
{
    focusNextButton();
}

void ExamFrame::VokPicGif1_BrxShowOk()
{
    // The picture is placed once it reports that it is shown, before the focus moves on.
    PlaceShownPicture(m_question.picture);
    focusNextButton();
}

void ExamFrame::mousePressEvent(QMouseEvent* event)
{
    FormBase::mousePressEvent(event);
    focusNextButton();
}

bool ExamFrame::previewKey(QKeyEvent* event)
{
    // Enter answers the question while the answer button can be used and otherwise goes to the
    // next one. The remaining keys map straight to the handlers of the move buttons or to the
    // picture.
    switch (ExamKeyOf(event)) {
    case ExamKey::Enter:
        // Handled here alone: the focused control does not see it again.
        if (!ButHuiDa->isHidden() && ButHuiDa->isEnabled())
            ButHuiDa_Click();
        else
            cmdNext_Click();
        // True ends the key's way. Passed on, Enter could also press the focused button, and one
        // keystroke would act twice.
        return true;
    case ExamKey::First: cmdFirst_Click(); break;
    case ExamKey::Previous: cmdPrevious_Click(); break;
    case ExamKey::Next: cmdNext_Click(); break;
    case ExamKey::Last: cmdLast_Click(); break;
    case ExamKey::Picture: HandlePictureKey(event->key(), m_question.picture); break;
    case ExamKey::None: break;
    }
    // The other keys have already had their effect, but they still travel on to the focused
    // control.
    return false;
}

void ExamFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintQuestionBackground(painter, rect(), Backdrop::Exam);
}

void ExamFrame::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, so a close request such as Alt+F4 does not end a
    // running test. After leave() has set the flag, the event stays accepted and the close goes
    // through.
    if (!m_leaving)
        event->ignore();
}

void ExamFrame::done(int result)
{
    // Unloading comes before the base class ends the dialog, so Form_Unload runs before the result
    // is handed over. Every path that ends in done() gets it, and the flag in unload() makes
    // repeated calls harmless.
    unload();
    FormBase::done(result);
}
