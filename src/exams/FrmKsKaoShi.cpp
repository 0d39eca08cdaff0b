#include "exams/FrmKsKaoShi.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/VokPicGif.h"
#include "display/VokTouMingR.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/MessageService.h"
#include "exams/VokSqlKuExam.h"
#include "platform/ui/Palette.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

using namespace ui::colour;

namespace {

// The client area; the window fills a 1024 x 768 screen with its frame.
constexpr int FormWidth = 15270;
constexpr int FormHeight = 11025;

constexpr int TimerIntervalMs = 1000;

// The legend, dcButColor(0) … dcButColor(5).
constexpr std::array<unsigned, 6> LegendColours = {16751432, 16761087, 16711680, 65280, 255, 8421504};

const QString NoQuestionsText =
    QStringLiteral("此考生的远程【考题库】中无相关试题，请通知管理员，重新设置考生数据！");

// Controls that show a column of the current row.
struct BoundField {
    int index;
    const char16_t* column;
};
constexpr BoundField BoundLabels[] = {
    {0, u"用户号"},   {1, u"表情号"},   {2, u"信誉度"},   {8, u"主键"},     {9, u"发表号"},   {10, u"试卷号"},
    {11, u"顺序号"},  {12, u"标记人"},  {13, u"考类"},    {14, u"考试回答"}, {15, u"考试人"},  {16, u"考试得分"},
    {17, u"图片"},    {18, u"答案"},    {19, u"考试时间"}, {20, u"图片2"},   {21, u"虚拟金"},  {22, u"得分数"},
};
constexpr BoundField BoundFields[] = {
    {3, u"位置"}, {4, u"阶段"}, {5, u"类别"}, {6, u"性质"}, {7, u"难度"},
};

QString lbl(int i)
{
    return ui::arrayName(QStringLiteral("lblLabels"), i);
}

} // namespace

FrmKsKaoShi::FrmKsKaoShi(QWidget* parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmKsKaoShi"));
    ui::setBusyPointer(true);
    setWindowTitle(QStringLiteral("澜舟智苑--远程考试"));
    setControlBox(false);
    setMovable(false);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(12);
    setFont(f);
    setFixedSizeTwips(FormWidth, FormHeight);
    createControls();
    const Handling handling(this);
    LoadExamQuestions();
    ui::setBusyPointer(false);
}

FrmKsKaoShi::~FrmKsKaoShi()
{
    Unload();
}

// ---- controls ---------------------------------------------------------------------

QLabel* FrmKsKaoShi::addLabel(QWidget* parent, const ui::ControlRow& row)
{
    return ui::addControl<QLabel>(parent, row);
}

ui::DcButton* FrmKsKaoShi::addButton(QWidget* parent, const ui::ControlRow& row, void (FrmKsKaoShi::*handler)())
{
    return ui::addClickable<ui::DcButton>(this, parent, row, handler);
}

void FrmKsKaoShi::createControls()
{
    createHeader();
    m_question = AddQuestionControls(this, {.tickPointSize = 21.75, .optionTip = QStringLiteral("点击选择此条目")});
    for (int i = 0; i < 5; ++i) {
        ui::onClick(m_question.letters[i], [this, i] { OptionClick(i); });
        ui::onClick(m_question.ticks[i], [this, i] { OptionClick(i); });
        connect(m_question.options[i], &RichTextBox::Click, this, [this, i] { OptionClick(i); });
    }
    connect(m_question.question, &RichTextBox::Click, this, &FrmKsKaoShi::FocusNavButton);
    connect(m_question.picture, &VokPicGif::BrxShowOk, this, &FrmKsKaoShi::VokPicGif1_BrxShowOk);
    LineB = new ui::LineShape(this);
    LineB->setObjectName(QStringLiteral("LineB"));
    LineB->setDotted(true);

    createAnswerControls();
    createBottomPanel();
    createHiddenFrame();
    for (int i = 0; i < int(lblLabels.size()); ++i) {
        if (lblLabels[i])
            ui::onClick(lblLabels[i], [this, i] { lblLabels_Click(i); });
    }
}

void FrmKsKaoShi::createHeader()
{
    lblLabels[11] = addLabel(this, {lbl(11), QStringLiteral("0"), {120, 0, 735, 360}, QStringLiteral("顺序号"),
                                    {.size = 18, .bold = true, .fore = Red, .align = Qt::AlignCenter}});
    lblLabels[4] = addLabel(this, {lbl(4), QStringLiteral("阶段:"), {1080, 45, 2055, 255}});
    lblLabels[5] = addLabel(this, {lbl(5), QStringLiteral("类别:"), {3300, 45, 2655, 255}, {}, {.size = 12, .bold = true}});
    lblLabels[6] = addLabel(this, {lbl(6), QStringLiteral("性质:"), {6120, 45, 1455, 255}, {},
                                   {.size = 12, .bold = true, .fore = Red192}});

    const QString scoreTip = QStringLiteral("本题的分数");
    Label本题 = addLabel(this, {QStringLiteral("Label本题"), QStringLiteral("该题："), {10080, 45, 720, 255}, scoreTip});
    lblLabels[22] = addLabel(this, {lbl(22), {}, {10800, 45, 600, 255}, scoreTip,
                                    {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignCenter}});
    Label分数 = addLabel(this, {QStringLiteral("Label分数"), QStringLiteral("分"), {11400, 45, 330, 255}, scoreTip});

    const QString timeTip = QStringLiteral("还剩余分钟数/测试总分钟数");
    LabFen = addLabel(this, {QStringLiteral("LabFen"), QStringLiteral("分钟："), {12960, 45, 675, 255}, timeTip});
    labTime1 = addLabel(this, {QStringLiteral("labTime1"), QStringLiteral("剩余"), {13635, 45, 660, 255}, timeTip,
                               {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignRight | Qt::AlignVCenter}});
    Line3 = new ui::LineShape(this);
    Line3->setObjectName(QStringLiteral("Line3"));
    Line3->setPoints(14425, 0, 14295, 300);
    Line3->setToolTip(timeTip);
    labTime2 = addLabel(this, {QStringLiteral("labTime2"), QStringLiteral("总数"), {14475, 45, 660, 255}, timeTip,
                               {.size = 12, .bold = true}});

    LineA = new ui::LineShape(this);
    LineA->setObjectName(QStringLiteral("LineA"));
    LineA->setDotted(true);
    LineA->setPoints(840, 330, 15075, 330);

    for (QWidget* w : {static_cast<QWidget*>(Label本题), static_cast<QWidget*>(Label分数), static_cast<QWidget*>(LabFen),
                       static_cast<QWidget*>(labTime1), static_cast<QWidget*>(labTime2)})
        ui::onClick(w, [this] { FocusNavButton(); });
}

void FrmKsKaoShi::createAnswerControls()
{
    TextHuiDa = ui::addControl<QLineEdit>(this, {QStringLiteral("TextHuiDa"), {}, {1800, 8280, 3050, 600},
                                                 QStringLiteral("请输入答案"),
                                                 {.size = 18, .bold = true, .fore = Blue128, .back = Lilac}});
    TextHuiDa->setMaxLength(20);
    TextHuiDa->hide();
    ButHuiDa = addButton(this, {QStringLiteral("ButHuiDa"), QStringLiteral(" 回  答 "), {11880, 8280, 3150, 585}, {},
                                {.size = 15.75, .back = Cyan}},
                         &FrmKsKaoShi::ButHuiDa_Click);
    ButHuiDa->hide();
    LabelHuiDa = addLabel(this, {QStringLiteral("LabelHuiDa"), QStringLiteral("你的回答："), {8160, 8880, 1560, 300}});
    lblLabels[14] = addLabel(this, {lbl(14), {}, {9720, 8880, 2100, 300}, QStringLiteral("考生的回答内容"),
                                    {.size = 12, .bold = true, .fore = Blue128}});
    CmdBiaoJi = addButton(this, {QStringLiteral("CmdBiaoJi"), QStringLiteral("临时标记"), {11880, 8880, 1650, 390},
                                 QStringLiteral("给本题做标记，以便下次再检查"), {.back = Cyan}},
                          &FrmKsKaoShi::CmdBiaoJi_Click);
    cmdNext = addButton(this, {QStringLiteral("cmdNext"), QStringLiteral("下一题"), {13680, 8880, 1365, 390},
                               QStringLiteral("下一题 PageDown"), {.back = Cyan}},
                        &FrmKsKaoShi::cmdNext_Click);
}

void FrmKsKaoShi::createBottomPanel()
{
    FrameDaTi = ui::addControl<QWidget>(this, {QStringLiteral("FrameDaTi"), {}, {-60, 9220, 15360, 2040}});
    m_grid = std::make_unique<QuestionGrid>(FrameDaTi, LegendColours, [this](int n) { dcButton1_Click(n); });
    ui::onClick(m_grid->title(), [this] { FocusNavButton(); });

    const ui::Look handIn{.size = 12, .bold = true, .back = Teal192};
    dcButTiJiao = addButton(FrameDaTi, {QStringLiteral("dcButTiJiao"), QStringLiteral("提交 试卷"), {14550, 80, 750, 660},
                                        {}, handIn},
                            &FrmKsKaoShi::dcButTiJiao_Click);
    dcButMyExit = addButton(FrameDaTi, {QStringLiteral("dcButMyExit"), QStringLiteral("封卷 再考"), {14550, 800, 750, 660},
                                        {}, handIn},
                            &FrmKsKaoShi::dcButMyExit_Click);
    dcButTiJiao->setWordWrap(true);
    dcButMyExit->setWordWrap(true);

    const ui::Look small{.size = 9};
    lblLabels[10] = addLabel(FrameDaTi, {lbl(10), QStringLiteral("试卷号："), {11160, 1560, 1980, 255},
                                         QStringLiteral("试卷号"), small});
    lblLabels[9] = addLabel(FrameDaTi, {lbl(9), QStringLiteral("发表号:"), {13200, 1560, 2055, 255},
                                        QStringLiteral("发表号"), small});
    lblLabels[10]->hide();
    lblLabels[9]->hide();
}

void FrmKsKaoShi::createHiddenFrame()
{
    FrameYC = ui::addControl<QGroupBox>(this, {QStringLiteral("FrameYC"), QStringLiteral(" 隐藏信息 "),
                                               {11220, 3840, 3975, 3615}, {}, {.back = Ivory}});
    FrameYC->hide();
    QWidget* p = FrameYC;

    MyTimer = new ui::Timer(this);
    MyTimer->setObjectName(QStringLiteral("MyTimer"));
    MyTimer->setInterval(TimerIntervalMs);
    connect(MyTimer, &ui::Timer::timeout, this, &FrmKsKaoShi::MyTimer_Timer);

    cmdFirst = AddMoveButton(p, MoveButton::First, {QStringLiteral("cmdFirst"), {}, {240, 360, 720, 480}, QStringLiteral("第一题")});
    cmdPrevious = AddMoveButton(p, MoveButton::Previous,
                                {QStringLiteral("cmdPrevious"), {}, {1080, 360, 720, 480}, QStringLiteral("上一题 PageUp")});
    cmdLast = AddMoveButton(p, MoveButton::Last, {QStringLiteral("cmdLast"), {}, {1920, 360, 720, 480}, QStringLiteral("最末题")});
    connect(cmdFirst, &QPushButton::clicked, this, &FrmKsKaoShi::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &FrmKsKaoShi::cmdPrevious_Click);
    connect(cmdLast, &QPushButton::clicked, this, &FrmKsKaoShi::cmdLast_Click);

    LabMyDaAn = addLabel(p, {QStringLiteral("LabMyDaAn"), QStringLiteral("正确答案："), {240, 960, 1500, 300},
                             {}, {.size = 12, .bold = true, .fore = Teal128}});
    lblLabels[18] = addLabel(p, {lbl(18), {}, {1740, 960, 2040, 300}, QStringLiteral("正确答案"),
                                 {.size = 12, .bold = true, .fore = Blue128}});

    // The row's other values, as the window holds them, three to a line.
    struct Hidden {
        int index;
        const char16_t* caption;
        const char16_t* tip;
    };
    constexpr Hidden hidden[] = {
        {0, u"", u"用户号"},   {1, u"", u"表情号"}, {2, u"", u"信誉度"},   {8, u"", u"主键"},    {12, u"", u"标记人"},
        {13, u"", u"考类"},    {15, u"", u"考试人"}, {16, u"", u"考试得分"}, {17, u"", u"图片"},   {19, u"", u"考试时间"},
        {20, u"", u"图片2"},  {21, u"", u"虚拟金"}, {3, u"位置:", u"位置"}, {7, u"难度:", u"难度"},
    };
    for (int i = 0; i < int(std::size(hidden)); ++i) {
        const Hidden& h = hidden[i];
        const int left = 240 + 1200 * (i % 3);
        const int top = 1380 + 330 * (i / 3);
        lblLabels[h.index] = addLabel(p, {lbl(h.index), QString::fromUtf16(h.caption), {left, top, 1140, 270},
                                          QString::fromUtf16(h.tip), {.size = 9}});
    }
    for (int i = 3; i <= 7; ++i) {
        txtFields[i] = ui::addControl<QLineEdit>(p, {ui::arrayName(QStringLiteral("txtFields"), i), {},
                                                     {240 + 720 * (i - 3), 3060, 660, 330},
                                                     QString::fromUtf16(BoundFields[i - 3].column), {.size = 9}});
        txtFields[i]->setReadOnly(true);
        txtFields[i]->setFocusPolicy(Qt::NoFocus);
    }
}

// ---- opening and closing ------------------------------------------------------------------------

void FrmKsKaoShi::SetFormTopmost()
{
    setStayOnTop(true);
}

void FrmKsKaoShi::ClearRequeryFlags()
{
    RequeryFlags.fill(0);
}

void FrmKsKaoShi::LoadExamQuestions()
{
    SetFormTopmost();
    MinuteTicks = 0;
    ClearRequeryFlags();
    if (CurrentExaminee.考毕否) {
        dcButTiJiao->setCaption(QStringLiteral("查看成绩"));
        dcButMyExit->setCaption(QStringLiteral("退出"));
    } else {
        dcButTiJiao->setCaption(QStringLiteral("提交试卷"));
        dcButMyExit->setCaption(QStringLiteral("封卷再考"));
    }
    MyTimer->start();

    const QString examinee = CurrentExaminee.考试人 + QStringLiteral("     姓名：") + CurrentExaminee.姓名;
    if (!CurrentExaminee.LoggedIn) {
        setWindowTitle(ui::applicationTitle() + QStringLiteral(" ---- 考号：") + examinee);
        disableExam();
        return;
    }
    setWindowTitle(ui::applicationTitle() + QStringLiteral(" -- 考号：") + examinee);

    if (!OpenExamQuestions(RsSql)) {
        // The window stays as far as it came, with no question on screen.
        say(RemoteDbErrorText);
        return;
    }
    QuestionCount = RsSql.RecordCount();
    if (QuestionCount == 0) {
        say(NoQuestionsText);
        m_grid->noQuestionsFrom(1);
        disableExam();
        return;
    }
    // The hidden frame's right answers, while the set comes without them:
    // for an administrator the server has proven, nobody else.
    if (examMode() && (IsAdminAccount(CurrentUser.用户号) || CurrentUser.信誉度 > 7))
        m_rightAnswers = ReadRightAnswersAsAdministrator();
    RsSql.onMoveComplete = [this] { MoveComplete(); };
    m_grid->noQuestionsFrom(QuestionCount + 1);
    colourGrid();
    RsSql.MoveFirst();
    showMinutes();
    if (!ShowExamQuestion())
        say(RemoteDbErrorText);
    for (RichTextBox* box : {m_question.question, m_question.options[0], m_question.options[1],
                             m_question.options[2], m_question.options[3], m_question.options[4]})
        MakeWindowTransparent(box);
}

void FrmKsKaoShi::disableExam()
{
    dcButTiJiao->setEnabled(false);
    dcButMyExit->setCaption(QStringLiteral("退出"));
    for (QPushButton* button : {cmdFirst, cmdPrevious, static_cast<QPushButton*>(cmdNext), cmdLast,
                                static_cast<QPushButton*>(CmdBiaoJi), static_cast<QPushButton*>(ButHuiDa)})
        button->setEnabled(false);
    MyTimer->stop();
}

void FrmKsKaoShi::colourGrid()
{
    const bool review = !examMode();
    RsSql.MoveFirst();
    for (int n = 1; n <= QuestionCount; ++n) {
        if (review) {
            m_grid->colour(n, reviewAnswerRight() ? QuestionGrid::Right : QuestionGrid::Wrong);
        } else {
            // A mark wins over an answer.
            if (SortsAfterBlank(RsSql.text(QStringLiteral("考试回答"))))
                m_grid->colour(n, QuestionGrid::Answered);
            if (SortsAfterBlank(RsSql.text(QStringLiteral("标记人"))))
                m_grid->colour(n, QuestionGrid::Marked);
        }
        if (n < QuestionCount)
            RsSql.MoveNext();
    }
}

void FrmKsKaoShi::showMinutes()
{
    labTime1->setText(QString::number(CurrentExaminee.考试分钟 - CurrentExaminee.已用分钟));
    labTime2->setText(QString::number(CurrentExaminee.考试分钟));
}

void FrmKsKaoShi::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    MyTimer->stop();
    RsSql = db::Recordset();
    ui::setBusyPointer(false);
}

void FrmKsKaoShi::leave()
{
    m_leaving = true;
    done(Rejected);
}

void FrmKsKaoShi::done(int result)
{
    Unload();
    FormBase::done(result);
}

void FrmKsKaoShi::closeEvent(QCloseEvent* event)
{
    // No close box, and Alt+F4 does nothing: dcButMyExit closes the window.
    if (!m_leaving)
        event->ignore();
}

// ---- the current row on screen -------------------------------------------------------------------

void FrmKsKaoShi::MoveComplete()
{
    if (RsSql.AbsolutePosition() < 1)
        return;
    for (const BoundField& f : BoundLabels)
        lblLabels[f.index]->setText(BoundText(RsSql.value(QString::fromUtf16(f.column))));
    if (RsSql.isNull(QStringLiteral("答案")))
        lblLabels[18]->setText(m_rightAnswers.value(RsSql.toInt(QStringLiteral("主键"))));
    for (const BoundField& f : BoundFields)
        txtFields[f.index]->setText(BoundText(RsSql.value(QString::fromUtf16(f.column))));
}

// ---- messages and handlers -----------------------------------------------------------------------

ui::Result FrmKsKaoShi::say(const QString& text, ui::Buttons buttons, const QString& title)
{
    ui::setBusyPointer(false);
    return ui::MsgBox(text, buttons, title);
}

FrmKsKaoShi::Handling::Handling(FrmKsKaoShi* window)
    : m_window(window)
{
    ++m_window->m_handlers;
}

FrmKsKaoShi::Handling::~Handling()
{
    if (--m_window->m_handlers > 0)
        return;
    // A minute completed while a message box of the window was open.
    while (m_window->m_minuteDue && !m_window->m_unloaded) {
        m_window->m_minuteDue = false;
        ++m_window->m_handlers;
        m_window->countedMinute();
        --m_window->m_handlers;
    }
}

// ---- window events ---------------------------------------------------------------------------------

void FrmKsKaoShi::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintQuestionBackground(painter, rect(), Backdrop::Exam);
}

void FrmKsKaoShi::mousePressEvent(QMouseEvent* event)
{
    FormBase::mousePressEvent(event);
    FocusNavButton();
}

