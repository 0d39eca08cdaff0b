/*
 * Builds the study window, runs the study query and keeps the screen in step with the current row.
 * The constructor makes the controls first, then hooks MoveComplete to the recordset and only then
 * loads, because the first moves already write into the labels. From there a move fills the bound
 * fields, and ShowCurrentQuestion lays the question out from them. The pictures report their size
 * changes back, which moves them and starts or stops the countdown. Closing goes through
 * Form_Unload, which does its work once.
 */
#include "study/FrmKuanPing.h"

#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "display/VokTouMingR.h"
#include "platform/db/DbLog.h"
#include "platform/media/AnimatedPicture.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>

using namespace ui::colour;

namespace {

// The window's size is its outer size; the client area leaves room for the
// fixed dialog border (3 pixels a side) and the caption.
constexpr int BorderTwips = 90;
// Taken from the height as BorderTwips is from the width; it holds the same 90 twips of border
// plus 420 for the caption.
constexpr int CaptionAndBorderTwips = 510;
constexpr int DefaultFormWidth = 15360;    // 1024 x 768
constexpr int DefaultFormHeight = 11520;

// Two ticks make a second, so a count of ticks is not a count of seconds.
constexpr int CountdownIntervalMs = 500;

const QString NoRowsText = QStringLiteral("按当前的学习条件，没有找到可以学习的试题！");
const QString LoadFailedText = QStringLiteral("读取学习试题时出错，无法打开学习窗口！");

const QString Labels = QStringLiteral("lblLabels");

} // namespace

FrmKuanPing::FrmKuanPing(QWidget* parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmKuanPing"));
    setCursor(Qt::ArrowCursor);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(12);
    setFont(f);
    createControls();
    // Needs the controls made above, and must come before Form_Load, whose moves fill the first
    // row's fields through it.
    m_rows.onMoveComplete = [this] { MoveComplete(); };
    Form_Load();
}

FrmKuanPing::~FrmKuanPing()
{
    // Does nothing when done() has already unloaded the window; it covers a window destroyed
    // without being closed that way.
    Form_Unload();
}

// ---- controls ---------------------------------------------------------------------
// Every control goes into m_controls; the layout sets the places of those on
// the window and of the answer frame.

void FrmKuanPing::createControls()
{
    // The order matters: createHiddenFields puts its controls on FrameDaAn, which createPanel
    // makes. Later siblings also lie above earlier ones, so the answer frame and the panel start
    // out on top of the question area.
    createQuestionArea();
    createAnswerFrame();
    createPanel();
    createHiddenFields();

    TimerMiao = new ui::Timer(this);
    TimerMiao->setObjectName(QStringLiteral("TimerMiao"));
    TimerMiao->setInterval(CountdownIntervalMs);
    connect(TimerMiao, &ui::Timer::timeout, this, &FrmKuanPing::TimerMiao_Timer);
}

void FrmKuanPing::createQuestionArea()
{
    // Made before the question controls, so it lies beneath them until something raises it.
    GifOkErr = new media::AnimatedPicture(this);
    GifOkErr->setObjectName(QStringLiteral("GifOkErr"));
    GifOkErr->hide();
    m_controls << GifOkErr;

    m_question = AddQuestionControls(this, {});
    m_controls << m_question.question << m_question.picture;
    m_dropTargets << m_question.picture << m_question.question;
    for (int i = 0; i < 5; ++i) {
        m_controls << m_question.options[i] << m_question.letters[i] << m_question.ticks[i];
        m_dropTargets << m_question.options[i] << m_question.letters[i] << m_question.ticks[i];
    }
    OnOptionClick(m_question, [this](int option) { OptionClick(option); }, false);
    connect(m_question.question, &RichTextBox::Click, this, &FrmKuanPing::RichTextBox1_Click);
    connect(m_question.picture, &VokPicGif::BrxShowOk, this, &FrmKuanPing::VokPicGif1_BrxShowOk);

    const QString scoreTip = QStringLiteral("此题的分数");
    const QString countTip = QStringLiteral("答对数/总答题数");
    ui::addControlArray(lblLabels, this, Labels, {
        {5, {}, {0, 0, 2655, 255}, QStringLiteral("类别"), {.size = 12, .bold = true, .fore = 0}},
        {6, {}, {0, 0, 1455, 255}, QStringLiteral("题型"), {.size = 12, .bold = true, .fore = Red192}},
        {14, {}, {0, 0, 615, 255}, scoreTip, {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignCenter}},
        {12, {}, {0, 0, 855, 255}, countTip, {.align = Qt::AlignRight | Qt::AlignVCenter}},
        {13, {}, {0, 0, 855, 255}, countTip},
    }, &m_controls);
    // A table holds controls of one class, so the header and the position row are built in several
    // calls, in the order in which the controls are to be made.
    const ui::FormRow<FrmKuanPing, QLabel> header[] = {
        {&FrmKuanPing::LabelBenTi, {"LabelBenTi", "本题：", {0, 0, 855, 255}, scoreTip}},
        {&FrmKuanPing::LabelFenShu, {"LabelFenShu", "分", {0, 0, 495, 255}, scoreTip}},
        {&FrmKuanPing::LabelXieGang, {"LabelXieGang", "/", {0, 0, 255, 255}, countTip, {.align = Qt::AlignCenter}}},
    };
    ui::addFormControls(this, this, header, &m_controls);

    // The position: its button and box, the count after it, the move buttons.
    const ui::FormRow<FrmKuanPing, ui::DcButton> number[] = {
        {&FrmKuanPing::dcButNum, {"dcButNum", {}, {0, 0, 780, 465}, "顺序号 -- 显示下一题",
                                  {.size = 14.25, .bold = true, .back = Cyan}},
         &FrmKuanPing::cmdNext_Click},
    };
    ui::addFormControls(this, this, number, &m_controls);
    const MoveButtonRow<FrmKuanPing> moves[] = {
        {MoveButton::First,
         {&FrmKuanPing::cmdFirst, {"cmdFirst", {}, {0, 0, 720, 480}, "第一题"}, &FrmKuanPing::cmdFirst_Click}},
        {MoveButton::Previous,
         {&FrmKuanPing::cmdPrevious, {"cmdPrevious", {}, {0, 0, 720, 480}, "上一题 PageUp"},
          &FrmKuanPing::cmdPrevious_Click}},
        {MoveButton::Next,
         {&FrmKuanPing::cmdNext, {"cmdNext", {}, {0, 0, 720, 480}, "下一题 PageDown"}, &FrmKuanPing::cmdNext_Click}},
        {MoveButton::Last,
         {&FrmKuanPing::cmdLast, {"cmdLast", {}, {0, 0, 720, 480}, "最末题"}, &FrmKuanPing::cmdLast_Click}},
    };
    AddMoveButtons(this, this, moves, &m_controls);
    const ui::FormRow<FrmKuanPing, QLineEdit> position[] = {
        {&FrmKuanPing::TextJiLu,
         {"TextJiLu", {}, {0, 0, 975, 405}, "当前位置", {.size = 14.25, .bold = true, .align = Qt::AlignCenter}}},
    };
    ui::addFormControls(this, this, position, &m_controls);
    const ui::FormRow<FrmKuanPing, QLabel> count[] = {
        {&FrmKuanPing::LabJiLu, {"LabJiLu", {}, {0, 0, 975, 375}, "总题数 -- 跳转到下一题", {.size = 15.75, .bold = true}},
         &FrmKuanPing::cmdNext_Click},
    };
    ui::addFormControls(this, this, count, &m_controls);

    // The two lines are left out of m_controls, as Line4 on the panel is. They get no points here,
    // while Line4 has a fixed place.
    LineA = new ui::LineShape(this);
    LineA->setObjectName(QStringLiteral("LineA"));
    LineA->setDotted(true);
    LineB = new ui::LineShape(this);
    LineB->setObjectName(QStringLiteral("LineB"));
    LineB->setDotted(true);
}

void FrmKuanPing::createAnswerFrame()
{
    const ui::FormRow<FrmKuanPing, QGroupBox> frame[] = {
        {&FrmKuanPing::FrameHuiDa,
         {"FrameHuiDa", " 输入答案后，请点击提交 ", {0, 0, 4200, 2220}, {}, {.size = 15, .back = PaleGreen}}},
    };
    ui::addFormControls(this, this, frame, &m_controls);
    // Hidden until a question asks for a typed answer; the box and button inside it appear and
    // vanish with it.
    FrameHuiDa->hide();
    m_dropTargets << FrameHuiDa;

    const ui::FormRow<FrmKuanPing, QLineEdit> typed[] = {
        {&FrmKuanPing::TextHuiDa, {"TextHuiDa", {}, {600, 480, 3135, 735}, "请输入答案",
                                   {.size = 18, .bold = true, .fore = Blue128, .back = Lilac}}},
    };
    ui::addFormControls(this, FrameHuiDa, typed, &m_controls);
    // A typed answer ends at 20 characters; the box takes no more.
    TextHuiDa->setMaxLength(20);
    const ui::FormRow<FrmKuanPing, ui::DcButton> submit[] = {
        {&FrmKuanPing::dcButHuiDa, {"dcButHuiDa", "提 交 答 案", {600, 720, 3135, 645}, "完成回答，提交答案",
                                    {.size = 15.75, .bold = true, .back = LightGreen}},
         &FrmKuanPing::dcButHuiDa_Click},
    };
    ui::addFormControls(this, FrameHuiDa, submit, &m_controls);
}

void FrmKuanPing::createPanel()
{
    const ui::FormRow<FrmKuanPing, QGroupBox> panel[] = {
        {&FrmKuanPing::FrameDaAn, {"FrameDaAn", " 解 答 ", {0, 0, 10245, 10245}, {}, {.back = Ivory}}},
    };
    ui::addFormControls(this, this, panel, &m_controls);
    FrameDaAn->hide();
    // Parent of what follows, so the places below count from the panel's corner and hiding the
    // panel hides all of it.
    QWidget* p = FrameDaAn;

    RichTextBox7 = new RichTextBox(p);
    RichTextBox7->setObjectName(QStringLiteral("RichTextBox7"));
    RichTextBox7->setLocked(true);
    // With no focus of its own the box cannot take the keyboard from the next button; a click on
    // it hands the focus back there as well.
    RichTextBox7->setFocusPolicy(Qt::NoFocus);
    RichTextBox7->setFrameShape(QFrame::NoFrame);
    RichTextBox7->hide();
    connect(RichTextBox7, &RichTextBox::Click, this, &FrmKuanPing::FocusNextButton);
    m_controls << RichTextBox7;

    VokPicGif2 = new VokPicGif(p);
    VokPicGif2->setObjectName(QStringLiteral("VokPicGif2"));
    // The design size is the small place every layout gives it, so applying
    // the layout does not resize it.
    ui::placeTwips(VokPicGif2, 360, 840, 4200, 3150);
    VokPicGif2->hide();
    connect(VokPicGif2, &VokPicGif::BrxShowOk, this, &FrmKuanPing::VokPicGif2_BrxShowOk);
    m_controls << VokPicGif2;

    const ui::Look heading{.size = 15.75, .bold = true, .fore = Grey64, .align = Qt::AlignCenter};
    const ui::Look small{.size = 9};
    // lblLabels is one array filled in several calls with different parents. The index ties a
    // label to its bound value, so it must stay unique over the calls and must not be changed to
    // suit the order on screen.
    ui::addControlArray(lblLabels, p, Labels, {
        {11, {}, {840, 360, 855, 330}, {}, {.size = 15.75, .bold = true, .fore = Red192, .align = Qt::AlignCenter}},
        {3, {}, {2820, 420, 2055, 255}},
        {4, {}, {4860, 420, 2055, 255}, {}, {.fore = Blue192}},
        {7, {}, {7020, 420, 1320, 255}},
        {0, {}, {1080, 120, 2055, 255}, {}, small},
        {10, {}, {5880, 120, 2175, 255}, {}, small},
        {9, {}, {8160, 120, 2055, 255}, {}, small},
    }, &m_controls);
    // The help stands to the right of the small picture, which ends at 360 + 4200 = 4560, while
    // these labels start at 5040.
    const ui::Look help{.size = 15, .bold = true, .fore = Salmon, .wrap = true};
    ui::addControlArray(LabelGaoZhi, p, QStringLiteral("LabelGaoZhi"), {
        {0, QStringLiteral("如何调整[解答]的显示时间 :\u3000"), {5040, 960, 4800, 375}, {}, help},
        {1, QStringLiteral("\u3000\u3000正确解答的显示秒数，在起始界面的下拉菜单中设置。\u3000"), {5040, 1440, 4800, 735}, {}, help},
        {2, QStringLiteral("\u3000\u3000点击右上角的红色计时秒数或下部兰色按钮后，将停止计时。"), {5040, 2280, 4800, 855}, {}, help},
        {3, QStringLiteral("\u3000\u3000隐藏解答后，点击问题或选择项，将再次显示解答信息。"), {5040, 3120, 4800, 855}, {}, help},
    }, &m_controls);
    // LabelDi and LabelTi stand on both sides of lblLabels 11, so that the heading reads as one
    // phrase around the question's number.
    const ui::FormRow<FrmKuanPing, QLabel> labels[] = {
        {&FrmKuanPing::LabelDi, {"LabelDi", "第", {360, 360, 495, 330}, {}, heading}},
        {&FrmKuanPing::LabelTi, {"LabelTi", "题", {1680, 360, 495, 330}, {}, heading}},
        {&FrmKuanPing::LabelMiaoShu, {"LabelMiaoShu", "30 秒", {8460, 360, 1410, 330}, "剩余显示秒数，点击后停止计时。",
                                      {.size = 15.75, .bold = true, .fore = Red192, .align = Qt::AlignCenter}},
         &FrmKuanPing::LabelMiaoShu_Click},
        {&FrmKuanPing::LabMyDaAn, {"LabMyDaAn", "正确答案:", {2880, 9060, 1695, 420}, {},
                                   {.size = 15, .bold = true, .fore = Teal128}}},
    };
    // Must come before the array below: LabMyDaAn reaches from 2880 to 4575 and lblLabels 18
    // starts at 4440, so they share 135 twips, and the control made later lies on top.
    ui::addFormControls(this, p, labels, &m_controls);
    // The label works as a button that stops the countdown, and the pointer shows it.
    LabelMiaoShu->setCursor(Qt::PointingHandCursor);
    // Over the end of LabMyDaAn's place.
    ui::addControlArray(lblLabels, p, Labels, {
        {18, {}, {4440, 9060, 3255, 420}, QStringLiteral("正确答案"),
         {.size = 15, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}},
    }, &m_controls);

    Line4 = new ui::LineShape(p);
    Line4->setObjectName(QStringLiteral("Line4"));
    Line4->setDotted(true);
    Line4->setPoints(240, 720, 10080, 720);

    const ui::Look button{.size = 12, .back = Cyan};
    const ui::FormRow<FrmKuanPing, ui::DcButton> buttons[] = {
        {&FrmKuanPing::dcButEdit, {"dcButEdit", "编辑此题", {600, 9000, 1575, 480}, {}, button},
         &FrmKuanPing::dcButEdit_Click},
        {&FrmKuanPing::dcButClose,
         {"dcButClose", "隐 藏 ", {8040, 9000, 1575, 480}, "隐藏后，点击‘问题’或‘选项’可再次显示。", button},
         &FrmKuanPing::dcButClose_Click},
        {&FrmKuanPing::dcButLeft, {"dcButLeft", "左 移", {600, 9600, 1575, 480}, {}, button},
         &FrmKuanPing::dcButLeft_Click},
        {&FrmKuanPing::dcButRight, {"dcButRight", "右 移", {8040, 9600, 1575, 480}, {}, button},
         &FrmKuanPing::dcButRight_Click},
        {&FrmKuanPing::dcButNext, {"dcButNext", "下 一 题", {2760, 9480, 4695, 600}, {}, {.size = 14.25, .back = Cyan}},
         &FrmKuanPing::dcButNext_Click},
    };
    ui::addFormControls(this, p, buttons, &m_controls);
}

void FrmKuanPing::createHiddenFields()
{
    // Bound values the window reads but never shows.
    const ui::Place nowhere{0, 0, 1000, 255};
    // ShowBoundRow fills labels and fields by index, so these values need controls although they
    // have no place in the layout. The parent and the size are of no account, since the controls
    // are hidden below.
    ui::addControlArray(lblLabels, FrameDaAn, Labels,
                        {{1, {}, nowhere}, {2, {}, nowhere}, {8, {}, nowhere}, {17, {}, nowhere}, {20, {}, nowhere},
                         {21, {}, nowhere}},
                        &m_controls);
    const ui::Place nowhereBox{0, 0, 1000, 285};
    ui::addControlArray(txtFields, FrameDaAn, QStringLiteral("txtFields"),
                        {{3, {}, nowhereBox}, {4, {}, nowhereBox}, {5, {}, nowhereBox}, {6, {}, nowhereBox},
                         {7, {}, nowhereBox}},
                        &m_controls);
    // The indexes are named because the same array also holds the labels that do show; txtFields
    // has only hidden boxes, so the second loop takes them all. std::as_const keeps the loop from
    // detaching the shared container.
    for (const int i : {1, 2, 8, 17, 20, 21})
        lblLabels[i]->hide();
    for (QLineEdit* field : std::as_const(txtFields))
        field->hide();
}

// ---- opening and closing ------------------------------------------------------------------------

int FrmKuanPing::formWidth() const
{
    // A width that was not set, 0 or less, falls back to the default; the height is judged
    // separately in the same way.
    return StudyFormWidth > 0 ? StudyFormWidth : DefaultFormWidth;
}

int FrmKuanPing::formHeight() const
{
    return StudyFormHeight > 0 ? StudyFormHeight : DefaultFormHeight;
}

void FrmKuanPing::Form_Load()
{
    // With the defaults the client area is 15360 - 90 = 15270 by 11520 - 510 = 11010 twips.
    setFixedSizeTwips(formWidth() - BorderTwips, formHeight() - CaptionAndBorderTwips);
    setWindowTitle(StudyCaption);
    OkGifPath = QuestionPicFolder + QStringLiteral("BrxOk.gif");
    ErrGifPath = QuestionPicFolder + QStringLiteral("BrxErr.gif");

    try {
        // The query and its values are global, so they must be set before the window is made.
        m_rows.open(LocalConnStr, StudySql, StudySqlValues);
        if (m_rows.RecordCount() < 1) {
            // The rows are closed before the message box, which keeps events running while it is
            // open. closeFromLoad is used because this still runs inside the constructor, and the
            // return skips the first question.
            m_rows.close();
            ui::MsgBox(NoRowsText);
            closeFromLoad();
            return;
        }
        // Goes to the end before the count is written, then back. MoveFirst must come last: it
        // leaves the first row's values in the bound fields, from which ShowCurrentQuestion
        // starts.
        m_rows.MoveLast();
        LabJiLu->setText(QStringLiteral("/") + QString::number(m_rows.RecordCount()));
        m_rows.MoveFirst();
    } catch (const db::Error& e) {
        // Errors of the moves land here as well as those of opening, so the rows may be open at
        // this point and are closed in either case.
        db::logFault(lcLocalDb(), "FrmKuanPing", e);
        m_rows.close();
        ui::MsgBox(LoadFailedText + QStringLiteral("\r\n") + e.description());
        closeFromLoad();
        return;
    }
    ShowCurrentQuestion();
    MakeQuestionAreaTransparent(m_question);
    MakeWindowTransparent(RichTextBox7);
    setBusy(false);
}

void FrmKuanPing::Form_Unload()
{
    // Closing the window runs this from done(), and the destructor calls it again later; the flag
    // makes the second call empty.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The timer goes first, so that no tick can ask for a next question after the rows are closed.
    TimerMiao->stop();
    m_rows.close();
    ui::setBusyPointer(false);
}

void FrmKuanPing::done(int result)
{
    // Unloads before the base ends the dialog, so the countdown is already still when control
    // returns to whoever opened the window.
    Form_Unload();
    FormBase::done(result);
}

// ---- the recordset's rows on screen -----------------------------------------------------------

void FrmKuanPing::MoveComplete()
{
    const int position = m_rows.AbsolutePosition();
    // Position 0 or below means no current row, as after a step past either end; the fields then
    // keep the former row.
    if (position < 1)
        return;
    const QString text = QString::number(position);
    // One number goes to three places: the position box, the heading of the answer panel and the
    // caption of the number button.
    TextJiLu->setText(text);
    lblLabels[11]->setText(text);
    dcButNum->setCaption(text);
    // The values are fetched by column name through the callback, so the helper needs to know
    // nothing of this window's recordset.
    ShowBoundRow(QuestionWindow::Study, lblLabels, txtFields,
                 [this](const QString& column) { return m_rows.value(column); });
}

// ---- window events ---------------------------------------------------------------------------------

void FrmKuanPing::setBusy(bool busy)
{
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void FrmKuanPing::FocusNextButton()
{
    // isHidden tells only whether the button itself was hidden. isVisible would also be false
    // while the window is not yet on screen, as during Form_Load, and the focus would then go
    // nowhere. With both buttons hidden the focus stays where it is.
    if (!cmdNext->isHidden() && cmdNext->isEnabled())
        cmdNext->setFocus();
    else if (!dcButNum->isHidden())
        dcButNum->setFocus();
}

void FrmKuanPing::VokPicGif1_BrxShowOk()
{
    VokPicGif* picture = m_question.picture;
    // The question's picture and the answer panel are not shown together: a picture that reports
    // itself shown closes the panel.
    if (!FrameDaAn->isHidden())
        FrameDaAn->hide();
    picture->raise();
    const PicturePlace& place = StudyLayout.VokPicGif1;
    // Sizes below Big take the small place of the layout, the others the big one; the move is
    // needed at each report because the two places differ.
    if (picture->Gfd() < VokPicGif::Big)
        ui::moveTwips(picture, place.Left, place.Top);
    else
        ui::moveTwips(picture, place.BigLeft, place.BigTop);
    // Raised after the picture, which would otherwise cover the frame where an answer is still
    // being typed.
    if (!FrameHuiDa->isHidden())
        FrameHuiDa->raise();
    FocusNextButton();
}

void FrmKuanPing::VokPicGif2_BrxShowOk()
{
    const PicturePlace& place = StudyLayout.VokPicGif2;
    VokPicGif2->raise();
    // Back at the small size the countdown may go on; at the big size it stops, so that the next
    // question does not come while the user studies the enlarged picture.
    if (VokPicGif2->Gfd() < VokPicGif::Big) {
        // Only an answered question counts down: a picture shown or resized
        // before the answer must not start the countdown to the next one.
        if (m_questionAnswered)
            TimerMiao->start();
        ui::moveTwips(VokPicGif2, place.Left, place.Top);
    } else {
        TimerMiao->stop();
        ui::moveTwips(VokPicGif2, place.BigLeft, place.BigTop);
    }
    FocusNextButton();
}

// The test below is true when the button's state and the rights disagree: hidden though allowed,
// or shown though not. The queued call then sets it right once. When they agree nothing is queued,
// so the repaint caused by the change does not lead to another.
void FrmKuanPing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintQuestionBackground(painter, rect());
    // The edit button follows the rights again at every repaint; changed
    // after the paint, not inside it.
    if (dcButEdit->isHidden() == editButtonAllowed())
        QMetaObject::invokeMethod(this, &FrmKuanPing::applyEditButtonRule, Qt::QueuedConnection);
}

void FrmKuanPing::mousePressEvent(QMouseEvent* event)
{
    // The window's surface and the labels without a click of their own.
    FormBase::mousePressEvent(event);
    // Keeps the keyboard on the next button after a click on an empty part of the window.
    FocusNextButton();
}

void FrmKuanPing::changeEvent(QEvent* event)
{
    FormBase::changeEvent(event);
    // The event comes on losing activation too; only a window that has become active takes the
    // focus to its button.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FocusNextButton();
}

bool FrmKuanPing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only events of the frame itself count. Its text box and button are watched, if at all,
        // as objects of their own and keep their mouse events.
        if (watched == FrameHuiDa) {
            // A press gives the point inside the frame where it was gripped, so it is taken in the
            // frame's own coordinates. Moves and the release use screen coordinates, which do not
            // depend on where the frame stands. Without a press that began a drag, both do
            // nothing.
            if (event->type() == QEvent::MouseButtonPress)
                beginFrameDrag(mouse->position().toPoint());
            else if (m_dragging && event->type() == QEvent::MouseMove)
                dragFrameOutline(mouse->globalPosition().toPoint());
            else if (m_dragging)
                endFrameDrag(mouse->globalPosition().toPoint());
            // The frame's mouse events end here, dragging or not, so a click on it does not reach
            // mousePressEvent of the window and leaves the focus alone.
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Entering the position box puts the normal pointer back. The event is not consumed: it
        // goes on to the base filter, and the box gets its focus as usual.
        if (watched == TextJiLu)
            setBusy(false);
        break;
    default:
        break;
    }
    return FormBase::eventFilter(watched, event);
}
