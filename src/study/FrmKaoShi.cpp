#include "study/FrmKaoShi.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "display/VokTouMingR.h"
#include "platform/db/DbLog.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLauncher.h"
#include "platform/ui/Palette.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using namespace ui::colour;

namespace {

// The client area; the window fills a 1024 x 768 screen with its frame.
constexpr int FormWidth = 15270;
constexpr int FormHeight = 11025;
// Windows on screens up to these heights go to the top, or above it.
constexpr int LowScreen = 11520;     // 768 pixels
constexpr int LowerScreen = 10800;   // 720 pixels
constexpr int AboveTop = -360;

constexpr int TimerIntervalMs = 1000;

// The legend, in the order of dcButColor(0) … dcButColor(5).
constexpr std::array<unsigned, 6> LegendColours = {16751432, 16744703, 16711680, 65280, 255, 8421504};

const QString EmptyTestText = QStringLiteral("根据您设置的条件，【考题库】中无相关试题，请重新设置测试条件！");
const QString LoadFailedText = QStringLiteral("读取模拟考试试题时出错，无法进行测试！");

struct BoundField {
    int index;
    const char16_t* column;
};
constexpr BoundField BoundLabels[] = {
    {0, u"用户号"}, {1, u"表情号"}, {2, u"信誉度"}, {8, u"主键"},   {9, u"发表号"},  {10, u"试卷号"}, {12, u"得分数"},
    {14, u"考试回答"}, {15, u"考试人"}, {17, u"图片"}, {18, u"答案"}, {20, u"图片2"}, {21, u"虚拟金"},
};
constexpr BoundField BoundFields[] = {
    {3, u"位置"}, {4, u"阶段"}, {5, u"类别"}, {6, u"性质"}, {7, u"难度"},
};

QString lbl(int i)
{
    return ui::arrayName(QStringLiteral("lblLabels"), i);
}

} // namespace

FrmKaoShi::FrmKaoShi(QWidget* parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmKaoShi"));
    setBusy(true);
    setControlBox(false);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(12);
    setFont(f);
    setFixedSizeTwips(FormWidth, FormHeight);
    createControls();
    Load();
}

FrmKaoShi::~FrmKaoShi()
{
    Unload();
}

// ---- controls ---------------------------------------------------------------------

QLabel* FrmKaoShi::addLabel(QWidget* parent, const ui::ControlRow& row)
{
    return ui::addControl<QLabel>(parent, row);
}

ui::DcButton* FrmKaoShi::addButton(QWidget* parent, const ui::ControlRow& row, void (FrmKaoShi::*handler)())
{
    return ui::addClickable<ui::DcButton>(this, parent, row, handler);
}

void FrmKaoShi::createControls()
{
    createHeader();
    m_question = AddQuestionControls(this, {.tickPointSize = 21.75, .optionTip = QStringLiteral("点击选择此条目")});
    for (int i = 0; i < 5; ++i) {
        ui::onClick(m_question.letters[i], [this, i] { OptionClick(i); });
        ui::onClick(m_question.ticks[i], [this, i] { OptionClick(i); });
        connect(m_question.options[i], &RichTextBox::Click, this, [this, i] { OptionClick(i); });
    }
    connect(m_question.question, &RichTextBox::Click, this, &FrmKaoShi::FocusTestButton);
    connect(m_question.picture, &VokPicGif::BrxShowOk, this, &FrmKaoShi::VokPicGif1_BrxShowOk);
    LineB = new ui::LineShape(this);
    LineB->setObjectName(QStringLiteral("LineB"));
    LineB->setDotted(true);

    createAnswerControls();
    createBottomPanel();
    createHiddenFrame();
}

void FrmKaoShi::createHeader()
{
    lblLabels[11] = addLabel(this, {lbl(11), {}, {120, 0, 735, 360}, QStringLiteral("顺序号"),
                                    {.size = 18, .bold = true, .fore = Red, .align = Qt::AlignCenter}});
    lblLabels[4] = addLabel(this, {lbl(4), {}, {1080, 45, 2055, 255}, QStringLiteral("阶段")});
    lblLabels[5] = addLabel(this, {lbl(5), {}, {3300, 45, 2655, 255}, QStringLiteral("类别"), {.size = 12, .bold = true}});
    lblLabels[6] = addLabel(this, {lbl(6), {}, {6120, 45, 1455, 255}, QStringLiteral("题型"),
                                   {.size = 12, .bold = true, .fore = Red192}});

    const QString scoreTip = QStringLiteral("此题的分数");
    Label本题 = addLabel(this, {QStringLiteral("Label本题"), QStringLiteral("该题："), {10080, 45, 720, 255}, scoreTip});
    lblLabels[12] = addLabel(this, {lbl(12), {}, {10800, 45, 600, 255}, scoreTip,
                                    {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignCenter}});
    Label分数 = addLabel(this, {QStringLiteral("Label分数"), QStringLiteral("分"), {11400, 45, 330, 255}, scoreTip});

    const QString timeTip = QStringLiteral("还剩余分钟数/测试总分钟数");
    LabFen = addLabel(this, {QStringLiteral("LabFen"), QStringLiteral("时间："), {12960, 45, 675, 255}, timeTip});
    labTime1 = addLabel(this, {QStringLiteral("labTime1"), {}, {13635, 45, 660, 255}, timeTip,
                               {.size = 12, .bold = true, .fore = Red192, .align = Qt::AlignRight | Qt::AlignVCenter}});
    Line3 = new ui::LineShape(this);
    Line3->setObjectName(QStringLiteral("Line3"));
    Line3->setPoints(14425, 0, 14295, 300);
    Line3->setToolTip(timeTip);
    labTime2 = addLabel(this, {QStringLiteral("labTime2"), {}, {14475, 45, 660, 255}, timeTip, {.size = 12, .bold = true}});

    LineA = new ui::LineShape(this);
    LineA->setObjectName(QStringLiteral("LineA"));
    LineA->setDotted(true);
    LineA->setPoints(840, 330, 15075, 330);
}

void FrmKaoShi::createAnswerControls()
{
    TextHuiDa = ui::addControl<QLineEdit>(this, {QStringLiteral("TextHuiDa"), {}, {1800, 8280, 3050, 600},
                                                 QStringLiteral("请输入答案"),
                                                 {.size = 18, .bold = true, .fore = Blue128, .back = Lilac}});
    TextHuiDa->setMaxLength(20);
    TextHuiDa->hide();
    ButHuiDa = addButton(this, {QStringLiteral("ButHuiDa"), {}, {11880, 8280, 3150, 585}, {}, {.size = 15.75, .back = Cyan}},
                         &FrmKaoShi::ButHuiDa_Click);
    LabelHuiDa = addLabel(this, {QStringLiteral("LabelHuiDa"), QStringLiteral("你的回答："), {8160, 8880, 1560, 300}});
    lblLabels[14] = addLabel(this, {lbl(14), {}, {9720, 8880, 2100, 300}, QStringLiteral("你的回答"),
                                    {.size = 12, .bold = true, .fore = Blue128}});
    CmdBiaoJi = addButton(this, {QStringLiteral("CmdBiaoJi"), QStringLiteral("标记 "), {11880, 8880, 1650, 390},
                                 QStringLiteral("给本题做标记，以便下次再检查"), {.back = Cyan}},
                          &FrmKaoShi::CmdBiaoJi_Click);
    cmdNext = addButton(this, {QStringLiteral("cmdNext"), QStringLiteral("下一题"), {13680, 8880, 1365, 390},
                               QStringLiteral("下一题 PageDown"), {.back = Cyan}},
                        &FrmKaoShi::cmdNext_Click);
}

void FrmKaoShi::createBottomPanel()
{
    FrameDaTi = ui::addControl<QWidget>(this, {QStringLiteral("FrameDaTi"), {}, {-60, 9220, 15360, 2040}});
    QWidget* p = FrameDaTi;

    m_grid = std::make_unique<QuestionGrid>(p, LegendColours, [this](int n) { dcButton1_Click(n); });
    for (int n = 1; n <= MockTestRows::MaxRows; ++n)
        dcButton1[n] = m_grid->button(n);
    for (int k = 0; k < 6; ++k)
        dcButColor[k] = m_grid->sample(QuestionGrid::Legend(k));

    const ui::Look handIn{.size = 12, .bold = true, .back = Teal192};
    dcButTiJiao = addButton(p, {QStringLiteral("dcButTiJiao"), QStringLiteral("提交试卷"), {14550, 80, 750, 660}, {}, handIn},
                            &FrmKaoShi::dcButTiJiao_Click);
    dcButMyExit = addButton(p, {QStringLiteral("dcButMyExit"), QStringLiteral("封卷再考"), {14550, 800, 750, 660}, {}, handIn},
                            &FrmKaoShi::dcButMyExit_Click);
    dcButTiJiao->setWordWrap(true);
    dcButMyExit->setWordWrap(true);
    dcButEdit = addButton(p, {QStringLiteral("dcButEdit"), QStringLiteral("修改"), {10080, 1500, 975, 315},
                              QStringLiteral("编辑此题"), {.back = Lavender}},
                          &FrmKaoShi::dcButEdit_Click);

    const ui::Look small{.size = 9};
    lblLabels[10] = addLabel(p, {lbl(10), {}, {11160, 1560, 1980, 255}, QStringLiteral("试卷号"), small});
    lblLabels[9] = addLabel(p, {lbl(9), {}, {13200, 1560, 2055, 255}, QStringLiteral("发表号"), small});
    lblLabels[10]->hide();
    lblLabels[9]->hide();
    ui::onClick(lblLabels[9], [this] { lblLabels9_Click(); });
}

void FrmKaoShi::createHiddenFrame()
{
    FrameYC = ui::addControl<QGroupBox>(this, {QStringLiteral("FrameYC"), QStringLiteral(" 隐藏信息 "),
                                               {11220, 3840, 3975, 3615}, {}, {.back = Ivory}});
    FrameYC->hide();
    QWidget* p = FrameYC;

    MyTimer = new ui::Timer(FrameYC);
    MyTimer->setObjectName(QStringLiteral("MyTimer"));
    MyTimer->setInterval(TimerIntervalMs);
    connect(MyTimer, &ui::Timer::timeout, this, &FrmKaoShi::MyTimer_Timer);

    struct Move {
        const char* name;
        const char16_t* tip;
        MoveButton picture;
        void (FrmKaoShi::*handler)();
        QPushButton** button;
        int left;
    };
    const Move moves[] = {
        {"cmdFirst", u"第一题", MoveButton::First, &FrmKaoShi::cmdFirst_Click, &cmdFirst, 240},
        {"cmdPrevious", u"上一题 PageUp", MoveButton::Previous, &FrmKaoShi::cmdPrevious_Click, &cmdPrevious, 1080},
        {"cmdLast", u"最末题", MoveButton::Last, &FrmKaoShi::cmdLast_Click, &cmdLast, 1920},
    };
    for (const Move& m : moves) {
        auto* button = ui::addControl<QPushButton>(
            p, {QString::fromLatin1(m.name), {}, {m.left, 360, 720, 480}, QString::fromUtf16(m.tip)});
        button->setIcon(MoveButtonIcon(m.picture));
        button->setIconSize(QSize(40, 24));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, m.handler);
        *m.button = button;
    }

    LabMyDaAn = addLabel(p, {QStringLiteral("LabMyDaAn"), QStringLiteral("正确答案："), {240, 960, 1500, 300},
                             {}, {.size = 12, .bold = true, .fore = Teal128}});
    lblLabels[18] = addLabel(p, {lbl(18), {}, {1740, 960, 2040, 300}, QStringLiteral("正确答案"),
                                 {.size = 12, .bold = true, .fore = Blue128}});

    // The row's other values, as the window holds them.
    struct Hidden {
        int index;
        const char16_t* tip;
        int left;
        int top;
    };
    constexpr Hidden hidden[] = {
        {0, u"用户号", 240, 1440},  {15, u"考试人", 240, 1740}, {1, u"表情号", 240, 2040}, {2, u"信誉度", 240, 2340},
        {8, u"主键", 240, 2640},    {17, u"图片", 2040, 1440},  {20, u"图片2", 2040, 1740}, {21, u"虚拟金", 2040, 2040},
        {3, u"位置", 2040, 2340},   {7, u"难度", 2040, 2640},
    };
    for (const Hidden& h : hidden)
        lblLabels[h.index] = addLabel(p, {lbl(h.index), {}, {h.left, h.top, 1700, 270}, QString::fromUtf16(h.tip), {.size = 9}});
    for (int i = 3; i <= 7; ++i) {
        txtFields[i] = ui::addControl<QLineEdit>(p, {ui::arrayName(QStringLiteral("txtFields"), i), {},
                                                     {240 + 720 * (i - 3), 3060, 660, 330},
                                                     QString::fromUtf16(BoundFields[i - 3].column), {.size = 9}});
        txtFields[i]->setReadOnly(true);
        txtFields[i]->setFocusPolicy(Qt::NoFocus);
    }
}

// ---- opening and closing ------------------------------------------------------------------------

void FrmKaoShi::Load()
{
    TestTickCount = 0;
    m_mode = SortsAfterBlank(CurrentUser.考题号) ? Mode::Test : Mode::Review;
    if (m_mode == Mode::Review) {
        dcButTiJiao->setCaption(QStringLiteral("查看成绩"));
        dcButMyExit->setCaption(QStringLiteral("退出"));
    } else {
        dcButTiJiao->setCaption(QStringLiteral("提交试卷"));
    }
    if (SortsAfterBlank(CurrentUser.试卷号))
        setWindowTitle(ui::applicationTitle() + QStringLiteral(" --- 当前试卷集 ：《 ") + CurrentPaper.名称
                       + QStringLiteral(" 》"));
    else
        setWindowTitle(ui::applicationTitle() + QStringLiteral(" --- 根据用户自定义的选择条件进行模拟测试"));

    MyTimer->start();
    try {
        m_test.open(LocalConnStr, CurrentUser.用户号);
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmKaoShi", e);
        ui::MsgBox(LoadFailedText + QStringLiteral("\r\n") + e.description());
        loadEmptyTest();
        setBusy(false);
        return;
    }
    TestRowCount = m_test.records().RecordCount();
    if (TestRowCount < 1) {
        ui::MsgBox(EmptyTestText);
        loadEmptyTest();
        setBusy(false);
        return;
    }
    m_test.records().onMoveComplete = [this] { MoveComplete(); };
    colourGrid();
    showMinutes();
    ShowTestQuestion();
    for (RichTextBox* box : {m_question.question, m_question.options[0], m_question.options[1],
                             m_question.options[2], m_question.options[3], m_question.options[4]})
        MakeWindowTransparent(box);
    setBusy(false);
}

void FrmKaoShi::loadEmptyTest()
{
    TestRowCount = 0;
    for (int n = 1; n <= MockTestRows::MaxRows; ++n)
        colourQuestionButton(n, NoQuestion);
    dcButTiJiao->setEnabled(false);
    dcButMyExit->setCaption(QStringLiteral("退出"));
    cmdNext->hide();
    CmdBiaoJi->hide();
    ButHuiDa->setEnabled(false);
    MyTimer->stop();
    dcButEdit->setEnabled(false);
}

void FrmKaoShi::showMinutes()
{
    labTime1->setText(QString::number(CurrentUser.考试分钟 - CurrentUser.已用分钟));
    labTime2->setText(QString::number(CurrentUser.考试分钟));
}

void FrmKaoShi::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    MyTimer->stop();
    m_test.close();
    setBusy(false);
    ui::setBusyPointer(false);
    storeHandInAgain();
}

void FrmKaoShi::leave(const QString& nextWindow)
{
    m_leaving = true;
    if (!nextWindow.isEmpty())
        ui::requestNextWindow(this, nextWindow);
    done(Rejected);
}

void FrmKaoShi::done(int result)
{
    Unload();
    FormBase::done(result);
}

void FrmKaoShi::closeEvent(QCloseEvent* event)
{
    // No close box, and Alt+F4 does nothing: the window's buttons close it.
    if (!m_leaving)
        event->ignore();
}

// ---- the recordset's rows on screen -----------------------------------------------------------

void FrmKaoShi::MoveComplete()
{
    const int position = m_test.records().AbsolutePosition();
    if (position < 1)
        return;
    lblLabels[11]->setText(QString::number(position));
    for (const BoundField& f : BoundLabels)
        lblLabels[f.index]->setText(m_test.text(QString::fromUtf16(f.column)));
    for (const BoundField& f : BoundFields)
        txtFields[f.index]->setText(m_test.text(QString::fromUtf16(f.column)));
}

// ---- window events ---------------------------------------------------------------------------------

void FrmKaoShi::setBusy(bool busy)
{
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void FrmKaoShi::FocusTestButton()
{
    if (!cmdNext->isHidden() && cmdNext->isEnabled())
        cmdNext->setFocus();
    else if (!ButHuiDa->isHidden() && ButHuiDa->isEnabled())
        ButHuiDa->setFocus();
}

void FrmKaoShi::Activate()
{
    const QSize screen = ui::screenSizeTwips();
    if (!screen.isValid())
        return;
    if (screen.height() <= LowScreen)
        QWidget::move(x(), 0);
    if (screen.height() <= LowerScreen)
        QWidget::move(x(), ui::twipsToPixels(AboveTop));
}

void FrmKaoShi::VokPicGif1_BrxShowOk()
{
    PlaceShownPicture(m_question.picture);
    FocusTestButton();
}

void FrmKaoShi::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintQuestionBackground(painter, rect(), Backdrop::MockTest);
}

void FrmKaoShi::mousePressEvent(QMouseEvent* event)
{
    // The window's surface and the labels without a click of their own.
    FormBase::mousePressEvent(event);
    FocusTestButton();
}

void FrmKaoShi::changeEvent(QEvent* event)
{
    FormBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

