/*
 * Runs the program's main window: the choice of the current paper, the display settings for study,
 * and the buttons that start local study, mock tests and remote work. The constructor creates the
 * controls, then Form_Load sets local mode and loads the local user, then Activate shows that
 * state. Commands prepare shared globals such as StudySql or EditPaperId and open a window by name
 * through openWindow, which refreshes this window afterwards. Remote login, upload, download and
 * online exam first pass RemoteGate. In the paper list, m_fillingList keeps row changes made by
 * code from counting as a pick.
 */
#include "mainwindow/FrmLogin.h"

#include "brx_settings.h"
#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "core/VokStudyScope.h"
#include "display/ScreenLayout.h"
#include "display/VokSetWeiZhi.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowLauncher.h"
#include "remote/VokSqlKu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>

using namespace ui::colour;

namespace {

const QString crlf = QStringLiteral("\r\n");

const QString NoStudyRowsText =
    QStringLiteral("按你当前设定的选择条件，本地数据库中无对应记录，请重新设置你的选择条件！");
const QString MockTestFailedText = QStringLiteral("生成模拟考试试卷时出现异常！");
const QString NoNetworkText = QStringLiteral("无法连接网络，请查看电脑的网络连接是否正常？或其它时间再来测试。");

// The explanation times offered by ComboXS, in seconds.
constexpr std::array<int, 8> AnswerSeconds = {0, 3, 5, 8, 12, 20, 30, 60};

// The fixed study sizes of OptionXS 1 to 7 (index 0 is the automatic choice).
struct FixedSize {
    int width;    // twips
    int height;
    std::uint8_t code;
};
// Sizes are in twips at 15 to the pixel: option 4, 1366 * 768, gives 20490 by 11520. The index is
// the option number, so these rows, OptionXS and LabelXS must keep the same order; the code is a
// separate number that LayoutCode carries.
constexpr std::array<FixedSize, 8> StudySizes = {{
    {0, 0, 0},
    {15360, 11520, 1},
    {19200, 10800, 2},
    {19200, 11520, 3},
    {20490, 11520, 6},
    {21600, 12150, 8},
    {24000, 13500, 10},
    {28800, 16200, 12},
}};

// The options enabled for the automatically chosen layout: the sizes that fit
// within it.
int highestFittingOption(std::uint8_t code)
{
    // Gives the largest option index to enable, e.g. code 8 gives option 5, 1440 * 810, so options
    // 1 to 5 open. Code 2 has its own branch in EnableLayoutOptions, since here it would fall to
    // the default and give option 1.
    switch (code) {
    case 12: return 7;
    case 10: return 6;
    case 8: return 5;
    case 6: return 4;
    case 3: return 3;
    default: return 1;
    }
}

// A long paper name or display title shrinks to fit its label rather than
// being cut off.
void setFittingText(QLabel* label, const QString& text, qreal pointSize, qreal smallest)
{
    QFont f = label->font();
    // Each call starts from the full size, so a short text after a long one grows back. The size
    // drops by half a point until the text fits with 4 pixels to spare or the smallest size is
    // reached; a text still too wide is then set anyway. The label must already have its final
    // width.
    f.setPointSizeF(pointSize);
    while (f.pointSizeF() > smallest && QFontMetrics(f).horizontalAdvance(text) > label->width() - 4)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
    label->setText(text);
}

} // namespace

FrmLogin::FrmLogin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setFixedSize(ui::twipsToPixels(11910), ui::twipsToPixels(8460));
    ui::applyLook(this, {.size = 10.5, .family = QStringLiteral("宋体")});
    createControls();
    Form_Load();
    Activate();
}

// ---- Controls ------------------------------------------------------------------

void FrmLogin::createControls()
{
    const QString paperTip = QStringLiteral("点击此标题 --- 设置我的当前试卷");
    const ui::Look bold11 = {.size = 11, .bold = true};
    const ui::FormRow<FrmLogin, QLabel> labels[] = {
        {&FrmLogin::LabTop01,
         {"LabTop01", "", {240, 120, 9300, 720}, "点击此标题 --- 设置我的默认试卷",
          {.size = 20, .bold = true, .fore = Blue160, .align = Qt::AlignCenter}},
         &FrmLogin::LabTop01_Click},
        {&FrmLogin::Lab版本, {"Lab版本", "", {10350, 510, 1350, 300}, {}, {.align = Qt::AlignRight | Qt::AlignVCenter}},
         &FrmLogin::Lab版本_Click},
        {&FrmLogin::LabTop02, {"LabTop02", "设置当前试卷：", {360, 990, 2400, 360}, paperTip, bold11},
         &FrmLogin::LabTop02_Click},
        {&FrmLogin::Lab标题, {"Lab标题", "", {360, 1350, 9180, 600}, paperTip, {.size = 16, .bold = true, .fore = Red160}},
         &FrmLogin::Lab标题_Click},
    };
    ui::addFormControls(this, this, labels);

    // The panel row: the paper's category, counts, or the user's scope.
    const auto lx = ui::addControls<QLabel>(this, {
        {"LabelLx01", "试卷类别：", {360, 2190, 1260, 360}},
        {"LabelLx02", "", {1620, 2190, 2940, 360}, {}, {.bold = true}},
        {"LabelLx03", "", {4680, 2190, 840, 360}},
        {"LabelLx04", "", {5520, 2190, 1500, 360}, {}, {.bold = true}},
        {"LabelLx05", "", {7140, 2190, 840, 360}},
        {"LabelLx06", "", {7980, 2190, 1560, 360}, {}, {.bold = true}},
    });
    // RefreshPaperPanel addresses these by position: 1, 3 and 5 hold values, 2 and 4 their
    // captions, and 0 keeps its caption throughout. The list above must stay in that order.
    std::copy(lx.cbegin(), lx.cend(), LabelLx.begin());

    createDisplayBlock();

    // The user row inside its rounded frame; its labels are the
    // administrators' shortcuts. They name their family: under the frame's
    // style sheet an inherited one would give way to the application's.
    FrameUser = ui::addControl<QFrame>(this, {"FrameUser", "", {360, 4890, 9180, 660}});
    FrameUser->setStyleSheet(QStringLiteral("#FrameUser { border: 1px solid #7a8fb8; border-radius: 10px; }"));
    const ui::Look user = {.size = 11, .bold = true, .family = QStringLiteral("宋体")};
    // These labels are children of the frame, so their positions count from the frame's corner,
    // not the window's.
    const ui::FormRow<FrmLogin, QLabel> userRow[] = {
        {&FrmLogin::Lab用户, {"Lab用户", "当前用户：", {180, 150, 1260, 360}, {}, user}, &FrmLogin::Lab用户_Click},
        {&FrmLogin::LabUser, {"LabUser", "", {1440, 150, 2250, 360}, {}, user}, &FrmLogin::LabUser_Click},
        {&FrmLogin::Lab信誉, {"Lab信誉", "信誉度：", {3900, 150, 1050, 360}, {}, user}, &FrmLogin::Lab信誉_Click},
        {&FrmLogin::LabXYD, {"LabXYD", "", {4950, 150, 600, 360}, {}, user}, &FrmLogin::LabXYD_Click},
        {&FrmLogin::LabNet, {"LabNet", "", {5760, 150, 1650, 360}, {}, user}, &FrmLogin::LabNet_Click},
    };
    ui::addFormControls(this, FrameUser, userRow);

    createButtons();

    // The paper list covers the window from the title label down.
    ListTop = ui::addControl<QListWidget>(this, {"ListTop", "", {0, 1770, 11910, 8460 - 1770}, "请选择当前试卷", {.size = 12}});
    ListTop->hide();
    // The filter sees a key press before the list does, which the first key after opening needs.
    ListTop->installEventFilter(this);
    // Fires when the current row changes, whether by mouse, key or code, so code that moves the
    // row must set m_fillingList first.
    connect(ListTop, &QListWidget::currentRowChanged, this, &FrmLogin::ListTop_Click);
}

void FrmLogin::createDisplayBlock()
{
    LabelTiShi = ui::addControl<QLabel>(this, {"LabelTiShi", "设定学习界面的显示参数：", {360, 2820, 4800, 360}, {},
                                               {.size = 11, .bold = true}});
    ComboXS = ui::addControl<QComboBox>(this, {"ComboXS", "", {600, 3240, 3300, 390}});
    ComboXS->addItems({QStringLiteral("不显示解答信息"), QStringLiteral("显示解答信息 3秒"),
                       QStringLiteral("显示解答信息 5秒"), QStringLiteral("显示解答信息 8秒"),
                       QStringLiteral("显示解答信息12秒"), QStringLiteral("显示解答信息20秒"),
                       QStringLiteral("显示解答信息30秒"), QStringLiteral("显示解答信息60秒")});
    // Connected after the items are added, so the move to item 0 that filling causes calls no
    // handler.
    connect(ComboXS, &QComboBox::currentIndexChanged, this, &FrmLogin::ComboXS_Click);

    // Two rows of four: 0, 1, 3, 4 above; 2, 5, 6, 7 below. Each option has
    // its caption in a label of its own beside it.
    ui::addControlArray(this, OptionXS, this, QStringLiteral("OptionXS"), {
        {0, "", {600, 3840, 300, 300}},
        {1, "", {2850, 3840, 300, 300}},
        {2, "", {600, 4320, 300, 300}},
        {3, "", {5100, 3840, 300, 300}},
        {4, "", {7350, 3840, 300, 300}},
        {5, "", {2850, 4320, 300, 300}},
        {6, "", {5100, 4320, 300, 300}},
        {7, "", {7350, 4320, 300, 300}},
    }, &FrmLogin::OptionXS_Click);
    ui::addControlArray(this, LabelXS, this, QStringLiteral("LabelXS"), {
        {0, " 自动最大化", {900, 3810, 1920, 360}},
        {1, " 1024 * 768", {3150, 3810, 1920, 360}},
        {2, " 1280 * 720", {900, 4290, 1920, 360}},
        {3, " 1280 * 768", {5400, 3810, 1920, 360}},
        {4, " 1366 * 768", {7650, 3810, 1920, 360}},
        {5, " 1440 * 810", {3150, 4290, 1920, 360}},
        {6, " 1600 * 900", {5400, 4290, 1920, 360}},
        {7, " 1920 * 1080", {7650, 4290, 1920, 360}},
    }, &FrmLogin::LabelXS_Click);
    // One group makes the eight options exclusive, with ids equal to the option indexes.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        group->addButton(OptionXS[i], i);
        // Only the automatic choice is enabled at design.
        OptionXS[i]->setEnabled(i == 0);
        LabelXS[i]->setEnabled(i == 0);
    }
    OptionXS[0]->setChecked(true);
}

void FrmLogin::createButtons()
{
    // The right column, top to bottom (the first six are the network
    // buttons), the optimise button, and the bottom row, left to right.
    const ui::Look bold = {.size = 10.5, .bold = true};
    const ui::FormRow<FrmLogin, ui::DcButton> buttons[] = {
        {&FrmLogin::dcBut联机服务,
         {"dcBut联机服务", "访问官网", {9900, 990, 1770, 570}, "访问【澜舟智苑】官方网站，了解、下载相关信息。", bold},
         &FrmLogin::dcBut联机服务_Click},
        {&FrmLogin::dcBut服务器, {"dcBut服务器", "指定服务器", {9900, 1650, 1770, 570}, "指定专用服务器的网络地址。", bold},
         &FrmLogin::dcBut服务器_Click},
        {&FrmLogin::dcBut注册,
         {"dcBut注册", "远程登录", {9900, 2310, 1770, 570}, "连接到互联网数据库，进行用户远程管理。", bold},
         &FrmLogin::dcBut注册_Click},
        {&FrmLogin::dcBut下载试题,
         {"dcBut下载试题", "下载试卷", {9900, 2970, 1770, 570}, "连接网络上的服务器，下载相关试卷。", bold},
         &FrmLogin::dcBut下载试题_Click},
        {&FrmLogin::dcBut上传试题,
         {"dcBut上传试题", "上传试卷", {9900, 3630, 1770, 570}, "连接网络上的服务器，上传相关试卷。", bold},
         &FrmLogin::dcBut上传试题_Click},
        {&FrmLogin::dcBut在线考试,
         {"dcBut在线考试", "在线考试", {9900, 4290, 1770, 570}, "连接网络上的服务器，进行在线考试。", bold},
         &FrmLogin::dcBut在线考试_Click},
        {&FrmLogin::dcBut试卷管理, {"dcBut试卷管理", "试卷管理", {9900, 4950, 1770, 570}, "管理本地的试卷名册", bold},
         &FrmLogin::dcBut试卷管理_Click},
        {&FrmLogin::dcBut帮助, {"dcBut帮助", "帮助文档", {9900, 5610, 1770, 570}, "F1按键 -- 帮助文档", bold},
         &FrmLogin::dcBut帮助_Click},
        {&FrmLogin::dcButYaSuo, {"dcButYaSuo", "优化数据", {360, 5910, 1770, 570}, {}, bold}, &FrmLogin::dcButYaSuo_Click},
        {&FrmLogin::dcBut设置, {"dcBut设置", "设置参数", {360, 7260, 1500, 660}, "设置本机用户的基本参数", bold},
         &FrmLogin::dcBut设置_Click},
        {&FrmLogin::dcBut编辑试卷,
         {"dcBut编辑试卷", "编辑试卷", {1980, 7260, 1500, 660}, "多谢您支持，新建、修改试卷与大家分享", bold},
         &FrmLogin::dcBut编辑试卷_Click},
        {&FrmLogin::dcBut录入试题,
         {"dcBut录入试题", "编辑试题", {3600, 7260, 1500, 660}, "多谢您支持，录入、修改试题与大家分享", bold},
         &FrmLogin::dcBut录入试题_Click},
        {&FrmLogin::dcBut顺序学习,
         {"dcBut顺序学习", "顺序学习", {5220, 7260, 1500, 660}, "根据系统设置，顺序地出题进行学习", bold},
         &FrmLogin::dcBut顺序学习_Click},
        {&FrmLogin::dcBut难点学习,
         {"dcBut难点学习", "难点学习", {6840, 7260, 1500, 660}, "根据回答情况，按答错的次数（难度）排序", bold},
         &FrmLogin::dcBut难点学习_Click},
        {&FrmLogin::dcBut随机学习,
         {"dcBut随机学习", "随机学习", {8460, 7260, 1500, 660}, "根据系统设置，电脑随机地出题", bold},
         &FrmLogin::dcBut随机学习_Click},
        {&FrmLogin::dcBut模拟测试,
         {"dcBut模拟测试", "模拟测试", {10080, 7260, 1500, 660}, "在本机上，进行自我模拟测试。", bold},
         &FrmLogin::dcBut模拟测试_Click},
    };
    ui::addFormControls(this, this, buttons);
    // Form_Load shows the button again once the local user is loaded.
    dcBut试卷管理->hide();
}

// ---- Lifecycle -------------------------------------------------------------------

void FrmLogin::Form_Load()
{
    ComboXS->setCurrentIndex(0);
    // Setting index 0 on a box already at 0 sends no signal; without this direct call
    // AnswerShowSeconds would not be set from the box.
    ComboXS_Click(0);
    EnableLayoutOptions();
    RemoteMode = false;
    Lab版本->setText(ProgramVersionDigits(QString::fromLatin1(brx::settings::ProgramVersionText)));
    RefreshMainButtons();
    // Must precede Activate, which copies the number and level of CurrentUser into the user row.
    LoadLocalUser(SingleMachineUser);
    dcBut试卷管理->show();
    ui::setBusyPointer(this, false);
}

// Brings the window in line with the paper, the user, the network and RemoteMode. It runs at the
// start and after each window opened through openWindow, since such a window may have changed
// them.
void FrmLogin::Activate()
{
    RefreshPaperPanel();
    RefreshMainButtons();
    LabUser->setText(CurrentUser.用户号);
    LabXYD->setText(QString::number(CurrentUser.信誉度));
    // Navy while a remote login is active, maroon otherwise.
    ui::setForeColour(LabNet, RemoteMode ? Blue128 : Red128);
    ui::setForeColour(LabXYD, RemoteMode ? Blue128 : Red128);
    LabNet->setText(RemoteMode ? QStringLiteral("( 远程 )") : QStringLiteral("( 本地 )"));
    dcBut注册->setCaption(RemoteMode ? QStringLiteral("远程编辑") : QStringLiteral("远程登录"));
}

void FrmLogin::RefreshMainButtons()
{
    // Tested anew on each refresh, not the moment a connection drops, so an enabled button is no
    // proof of a network; RemoteGate therefore tests again.
    const bool connected = IsNetConnected();
    for (ui::DcButton* button : {dcBut联机服务, dcBut服务器, dcBut注册, dcBut下载试题, dcBut上传试题, dcBut在线考试})
        button->setEnabled(connected);
    setWindowTitle(QLatin1Char(' ') + ui::applicationTitle() + QStringLiteral("\u3000----\u3000")
                   + VersionRow.软件显示);
    setFittingText(LabTop01, VersionRow.软件显示, 20, 10);
}

void FrmLogin::RefreshPaperPanel()
{
    // A current paper needs both a number and a name; with either blank the panel falls back to
    // the user's category, stage and position.
    if (SortsAfterBlank(CurrentPaper.编号) && SortsAfterBlank(CurrentPaper.名称)) {
        setFittingText(Lab标题, CurrentPaper.名称, 16, 9);
        LabelLx[1]->setText(GetLeiBieName(CurrentPaper.类别).trimmed());
        LabelLx[2]->setText(QStringLiteral("题数："));
        LabelLx[3]->setText(QString::number(CurrentPaper.总题数) + QStringLiteral(" 道"));
        LabelLx[4]->setText(QStringLiteral("图片："));
        LabelLx[5]->setText(QString::number(CurrentPaper.图片题数) + QStringLiteral(" 个"));
    } else {
        setFittingText(Lab标题, QStringLiteral("* * * * * * * * * * 点击此处设置当前试卷"), 16, 9);
        LabelLx[1]->setText(CurrentUser.LeiBieName.trimmed());
        LabelLx[2]->setText(QStringLiteral("阶段："));
        LabelLx[3]->setText(CurrentUser.JieDuanName.trimmed());
        LabelLx[4]->setText(QStringLiteral("位置："));
        LabelLx[5]->setText(CurrentUser.WeiZhiName.trimmed());
    }
}

void FrmLogin::openWindow(const QString& name)
{
    // A window that is not part of this build opens nothing: the launcher
    // notes the name and the command goes on as if it had closed at once.
    ui::showModalChain(name, this);
    // Reached once the window chain has closed, so the code after an openWindow call already works
    // with what the user did there.
    Activate();
}

void FrmLogin::showEvent(QShowEvent* event)
{
    // Centres on the first showing only, so a window the user has moved keeps its place when shown
    // again. On an area 1920 wide, a frame of 800 lands 560 from the left edge.
    if (!m_centred) {
        m_centred = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - frameGeometry().width()) / 2,
                 area.y() + (area.height() - frameGeometry().height()) / 2);
        }
    }
    QWidget::showEvent(event);
}

void FrmLogin::closeEvent(QCloseEvent* event)
{
    // Closing the main window unloads every other window and ends the run;
    // nothing is saved on the way out.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // The result of close() is not looked at, so a window that refuses to close does not keep
        // the program running.
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
    QCoreApplication::quit();
}

void FrmLogin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(224, 236, 250));
    background.setColorAt(1, QColor(246, 240, 226));
    painter.fillRect(rect(), background);
}

bool FrmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // A freshly opened list has no current row, and the view would take any
    // first key to row 0. End and PgDn go on as from row 0, so they pick the
    // last paper or the row a page down; every other key picks row 0.
    if (watched == ListTop && event->type() == QEvent::KeyPress && !ListTop->currentIndex().isValid()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_End || key == Qt::Key_PageDown) {
            {
                // The flag keeps this step to row 0 from picking "no paper" and is restored at the
                // end of the block, so the key sent next can pick. That key passes this filter
                // again, but the list now has a current row, so it goes on to the view.
                const QScopedValueRollback filling(m_fillingList, true);
                ListTop->setCurrentRow(0);
            }
            QCoreApplication::sendEvent(ListTop, event);
            if (ListTop->isVisible())   // the key stayed on row 0
                PickPaper(0);
            // The key has been delivered above; passing it on would move the row a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmLogin::mousePressEvent(QMouseEvent* event)
{
    // Only the window's own surface hides the list; the labels on it do not.
    if (!childAt(event->position().toPoint()))
        HidePaperList();
    QWidget::mousePressEvent(event);
}

// ---- Display settings -----------------------------------------------------------

void FrmLogin::ComboXS_Click(int index)
{
    // Item 3 gives 8 seconds. Item 7 takes its 60 from the fallback, as does an index out of
    // range, such as the -1 of an empty box.
    AnswerShowSeconds = index >= 0 && index < 7 ? AnswerSeconds[std::size_t(index)] : 60;
}

void FrmLogin::EnableLayoutOptions()
{
    // Sets LayoutCode for the screen itself. It must come first, because ApplyLayoutOption leaves
    // the code of a chosen size there, and the enabling below would then follow that choice
    // instead of the screen.
    AutoPickScreenLayout();
    // Code 2 is 1280 * 720, too low for the 768 lines of option 1, so only option 2 opens beside
    // the automatic choice.
    if (LayoutCode == 2) {
        OptionXS[2]->setEnabled(true);
        LabelXS[2]->setEnabled(true);
    } else {
        const int highest = highestFittingOption(LayoutCode);
        for (int i = 1; i <= highest; ++i) {
            OptionXS[i]->setEnabled(true);
            LabelXS[i]->setEnabled(true);
        }
    }
    OptionXS[0]->setEnabled(true);
    LabelXS[0]->setEnabled(true);
    ApplyLayoutOption();
}

void FrmLogin::ApplyLayoutOption()
{
    // Option 0, the automatic choice, is not in the loop and so ends in AutoPickScreenLayout, as
    // does a checked option that is disabled. With option 5 checked and enabled, the study window
    // gets 21600 by 12150 twips and code 8.
    for (int i = 7; i >= 1; --i) {
        if (OptionXS[i]->isChecked() && OptionXS[i]->isEnabled()) {
            StudyFormWidth = StudySizes[i].width;
            StudyFormHeight = StudySizes[i].height;
            LayoutCode = StudySizes[i].code;
            return;
        }
    }
    AutoPickScreenLayout();
}

void FrmLogin::LabelXS_Click(int index)
{
    // Clicks the option rather than just checking it, so a click on the caption takes the same
    // path as one on the button.
    if (LabelXS[index]->isEnabled() && OptionXS[index]->isEnabled())
        OptionXS[index]->click();
}

// ---- Paper chooser --------------------------------------------------------------

void FrmLogin::TogglePaperList()
{
    if (ListTop->isVisible()) {
        ListTop->hide();
        return;
    }
    // Loaded at each opening, so the list does not show papers as they stood at an earlier one.
    LoadPaperList();
    // Clearing and filling can move the current row, which would reach ListTop_Click; the flag
    // blocks that until the list is ready.
    m_fillingList = true;
    ListTop->clear();
    // Row 0 stands for no paper, so the other rows match the lists of PaperChoiceList, which are
    // read from index 1.
    ListTop->addItem(QString(14, QChar(0x3000)));
    for (int i = 1; i <= PaperChoiceList.Count; ++i) {
        // The count is padded to three digits, 7 as 007, while 1200 stays whole. An entry for
        // which the lists are too short shows 000 and no name.
        const int count = i < PaperChoiceList.QuestionCounts.size() ? PaperChoiceList.QuestionCounts.at(i) : 0;
        const QString name = i < PaperChoiceList.Names.size() ? PaperChoiceList.Names.at(i) : QString();
        ListTop->addItem(QStringLiteral("%1").arg(count, 3, 10, QLatin1Char('0')) + QStringLiteral("道 - ") + name);
    }
    // Set through the view, not setCurrentRow(-1): a view with no current
    // row of its own making takes the first row when it gains focus, and
    // that would pick "no paper" as soon as the list opened.
    ListTop->setCurrentIndex(QModelIndex());
    m_fillingList = false;
    ListTop->raise();
    ListTop->show();
    ListTop->setFocus();
}

void FrmLogin::ListTop_Click(int row)
{
    if (!m_fillingList && row >= 0)
        PickPaper(row);
}

void FrmLogin::PickPaper(int row)
{
    ListTop->hide();
    QString id;
    // Row 0 leaves the id empty, which is stored as the choice of no paper.
    if (row > 0 && row <= PaperChoiceList.Count && row < PaperChoiceList.Ids.size())
        id = PaperChoiceList.Ids.at(row);
    // CurrentUser follows only after the choice has been stored. On failure it keeps its old paper
    // number, while CurrentPaper is emptied, so the panel shows the user's scope instead of a
    // paper.
    if (SetUserPaper(LocalDbPath, LocalDbPassword, CurrentUser.用户号, id)) {
        CurrentUser.试卷号 = id;
        if (SortsAfterBlank(id))
            RecountPaper(id);
        LoadCurrentPaper(id);
    } else {
        CurrentPaper.编号.clear();
        CurrentPaper.名称.clear();
        ui::MsgBox(QStringLiteral("[设置当前试卷]时出错了，请联系程序员！"));
    }
    RefreshPaperPanel();
}

void FrmLogin::HidePaperList()
{
    ListTop->hide();
}

// The version label opens the update window.
void FrmLogin::Lab版本_Click()
{
    OpenUpdateWindow();
}

// ---- Administrator shortcuts ----------------------------------------------------

void FrmLogin::Lab用户_Click()
{
    if (IsAdminAccount(CurrentUser.用户号))
        openWindow(QStringLiteral("FrmHelp"));
}

void FrmLogin::Lab信誉_Click()
{
    if (IsAdminAccount(CurrentUser.用户号))
        openWindow(QStringLiteral("FrmYcZhuCe"));
}

void FrmLogin::LabNet_Click()
{
    // Unlike the two labels above, this one needs level 8 as well as an administrator account.
    if (IsAdminAccount(CurrentUser.用户号) && CurrentUser.信誉度 >= 8)
        openWindow(QStringLiteral("FrmYcZhuCe"));
}

// ---- Local work -------------------------------------------------------------------

void FrmLogin::dcBut试卷管理_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, true);
    RecountAllPapers();
    openWindow(QStringLiteral("FrmShiJuanBiao"));
    ui::setBusyPointer(this, false);
}

void FrmLogin::dcBut编辑试卷_Click()
{
    HidePaperList();
    // The editor gets its task through two globals, as openWindow passes only a name: mode 添加 with
    // an empty id for a new paper, an empty mode with the id for the current one.
    if (SortsBeforeTwoBlanks(CurrentUser.试卷号)) {
        EditPaperMode = QStringLiteral("添加");
        EditPaperId.clear();
    } else {
        EditPaperMode.clear();
        EditPaperId = CurrentUser.试卷号;
        RecountPaper(EditPaperId);
    }
    openWindow(QStringLiteral("FrmShiJuan"));
}

void FrmLogin::dcBut录入试题_Click()
{
    QSize screen = ui::screenSizeTwips();
    // An unknown screen size counts as 1920 * 1080, which passes the test below.
    if (!screen.isValid())
        screen = QSize(28800, 16200);
    // At 15 twips to the pixel the limits are 1240 * 720, and exactly that is accepted. A 1024 *
    // 768 screen measures 15360 by 11520 and is refused for its width.
    if (screen.width() < 18600 || screen.height() < 10800) {
        ui::MsgBox(QStringLiteral("编辑试题时，屏幕分辨率需大于1240*720。请调整屏幕分辨率！"), ui::Buttons::Ok,
                   QStringLiteral("注意屏幕分辨率："));
        return;
    }
    HidePaperList();
    if (SortsBeforeTwoBlanks(CurrentUser.试卷号)) {
        ui::MsgBox(PaperRequiredHint, ui::Buttons::Ok, QStringLiteral("没有设置{当前试卷}！"));
        openWindow(QStringLiteral("FrmUserGL"));
    } else {
        EditQuestionId.clear();
        LoadCurrentPaper(CurrentUser.试卷号);
        openWindow(QStringLiteral("FrmTianJia"));
    }
    ui::setBusyPointer(this, false);
}

void FrmLogin::dcBut顺序学习_Click()
{
    StartStudy(QStringLiteral("顺序"), QStringLiteral("顺序学习  ---  "), false, false);
}

void FrmLogin::dcBut难点学习_Click()
{
    StartStudy(QStringLiteral("难点"), QStringLiteral("难点学习  ---  "), false, true);
}

void FrmLogin::dcBut随机学习_Click()
{
    StartStudy(QStringLiteral("随机"), QStringLiteral("随机学习  ---  "), true, true);
}

QString FrmLogin::StudyScopeText()
{
    // With a paper set, the call also loads it into CurrentPaper, a side effect beyond the caption
    // text.
    if (SortsAfterBlank(CurrentUser.试卷号)) {
        LoadCurrentPaper(CurrentUser.试卷号);
        return CurrentPaper.名称;
    }
    // A code that the lists no longer hold is shown as it is stored.
    auto nameOf = [](const ClassList& list, const QString& code) {
        const int i = IndexOfCode(list, code);
        return i >= 0 && i < list.Names.size() ? list.Names.at(i) : code;
    };
    QString stage;
    if (SortsAfterBlank(CurrentUser.阶段))
        stage = QStringLiteral("学习阶段为：[") + nameOf(JieDuanList, CurrentUser.阶段) + QLatin1Char(']');
    QString category;
    if (SortsAfterBlank(CurrentUser.类别))
        category = QStringLiteral("专业类别为：[") + nameOf(LeiBieList, CurrentUser.类别) + QLatin1Char(']');
    if (!stage.isEmpty() && !category.isEmpty())
        return stage + QStringLiteral(" + ") + category;
    // At most one of the two is filled here, so joining them yields just that one.
    if (!stage.isEmpty() || !category.isEmpty())
        return stage + category;
    return QStringLiteral("综合学习本地数据库中的所有试题");
}

void FrmLogin::StartStudy(const QString& orderWord, const QString& captionPrefix, bool shuffle,
                          bool arrowBeforeMessage)
{
    HidePaperList();
    ui::setBusyPointer(this, true);

    const ScopeClause scope = BuildScopeWhere();
    const QueryText study = BuildStudyQuery(scope, orderWord);
    // The study window gets its query through these two globals. They must be set together,
    // because the values belong to the placeholders of this statement.
    StudySql = study.sql;
    StudySqlValues = study.values;

    // The shuffle covers the same scope as the query and comes before the query is run, so the
    // study window opens after the reordering.
    if (shuffle)
        ShuffleQuestions(scope);

    StudyCaption = captionPrefix + StudyScopeText();

    if (!HasRows(study)) {
        // Sequential study keeps the busy pointer while the message shows; the difficulty and
        // random orders clear it first.
        if (arrowBeforeMessage)
            ui::setBusyPointer(this, false);
        ui::MsgBox(NoStudyRowsText);
        openWindow(QStringLiteral("FrmUserGL"));
    } else {
        openWindow(QStringLiteral("FrmKuanPing"));
    }
    ui::setBusyPointer(this, false);
}

void FrmLogin::dcBut模拟测试_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, true);

    // The query depends only on the user, so the same one serves to look for an old test and,
    // after the build, to count the new one.
    const QueryText storedTest = BuildStoredMockTestQuery(CurrentUser.用户号);
    const int stored = CountRows(storedTest);
    if (stored < 0) {
        // The stored test cannot be read: building a new one would delete it
        // (and the answers given) without asking.
        ui::MsgBox(MockTestFailedText);
        ui::setBusyPointer(this, false);
        return;
    }
    if (stored > 0) {
        const ui::Result answer = ui::MsgBox(
            QStringLiteral("本机数据库中，有上次留下的模拟考题。") + crlf + crlf
                + QStringLiteral("点击【是】，保留原有考题，继续进行模拟考试；") + crlf + crlf
                + QStringLiteral("点击【否】，删除原有模拟考题，新建一套模拟考试题。"),
            ui::Buttons::YesNo, QStringLiteral("是否--继续上次的模拟考试？"));
        if (answer == ui::Result::Yes) {
            openWindow(QStringLiteral("FrmKaoShi"));
            ui::setBusyPointer(this, false);
            return;
        }
    }

    // Reached when there is no stored test or after the user declined to continue it. A successful
    // build can still hold no questions, when the scope matches nothing, which is why the rows are
    // counted again below.
    if (!BuildMockTest(BuildScopeWhere(), CurrentUser.考题数)) {
        ui::MsgBox(MockTestFailedText);
        ui::setBusyPointer(this, false);
        return;
    }
    if (CountRows(storedTest) > 0) {
        ui::setBusyPointer(this, false);
        openWindow(QStringLiteral("FrmKaoShi"));
    } else {
        ui::MsgBox(QStringLiteral("按你设定的用户参数，本地数据库中无对应考试数据，请重新设置你的选择范围！"));
        ui::setBusyPointer(this, false);
        openWindow(QStringLiteral("FrmUserGL"));
    }
}

void FrmLogin::dcBut帮助_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, false);
    ui::showHelp();
}

void FrmLogin::dcBut设置_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, false);
    openWindow(QStringLiteral("FrmUserGL"));
}

void FrmLogin::dcButYaSuo_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, true);
    openWindow(QStringLiteral("FrmSuoJian"));
    ui::setBusyPointer(this, false);
}

// ---- Remote work ------------------------------------------------------------------

FrmLogin::Gate FrmLogin::RemoteGate()
{
    // The network test comes first, so no connection is tried while offline and the caller can
    // tell the two causes apart.
    if (!IsNetConnected())
        return Gate::NoNetwork;
    if (!EnsureRemoteConnection())
        return Gate::NoServer;
    return Gate::Open;
}

// With the busy pointer on: tells why remote work cannot start (the message
// shows while the pointer is still busy) and clears the pointer; true when
// the network and the server answer.
bool FrmLogin::RemoteGateOpenBusy()
{
    // After false the pointer is already cleared and the caller just returns; after true it is
    // still busy and the caller must clear it.
    const Gate gate = RemoteGate();
    if (gate == Gate::Open)
        return true;
    ui::MsgBox(gate == Gate::NoNetwork ? NoNetworkText : RemoteDbErrorText);
    ui::setBusyPointer(this, false);
    return false;
}

void FrmLogin::dcBut注册_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, true);
    // Differs from RemoteGateOpenBusy in one case: a server failure is shown after the pointer is
    // cleared, not before.
    switch (RemoteGate()) {
    case Gate::NoNetwork:
        ui::MsgBox(NoNetworkText);
        ui::setBusyPointer(this, false);
        return;
    case Gate::NoServer:
        ui::setBusyPointer(this, false);
        ui::MsgBox(RemoteDbErrorText);
        return;
    case Gate::Open:
        break;
    }
    openWindow(RemoteMode ? QStringLiteral("FrmYcUser1") : QStringLiteral("FrmYcZhuCe"));
    ui::setBusyPointer(this, false);
}

void FrmLogin::dcBut联机服务_Click()
{
    HidePaperList();
    OpenWebPage(VersionRow.链接域名);
}

void FrmLogin::dcBut服务器_Click()
{
    HidePaperList();
    // Only the network is tested, not the server: this window sets the server's address, so an
    // unreachable server must not bar the way to changing it.
    if (IsNetConnected())
        openWindow(QStringLiteral("FrmCnnLocal"));
    else
        ui::MsgBox(NoNetworkText);
}

void FrmLogin::dcBut上传试题_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, true);
    if (!RemoteGateOpenBusy())
        return;
    // Without a remote login the command ends with the login window; the user presses the button
    // again to upload.
    if (!RemoteMode) {
        openWindow(QStringLiteral("FrmYcZhuCe"));
        ui::setBusyPointer(this, false);
        return;
    }
    // Either condition is enough here, whereas IsRemoteAdministrator asks for both: an ordinary
    // account at level 8 is offered all papers.
    const bool allPapers = IsAdminAccount(CurrentUser.用户号) || CurrentUser.信誉度 >= 8;
    if (CountRows(BuildUploadablePapersQuery(CurrentUser.用户号, allPapers)) > 0) {
        RecountAllPapers();
        ui::setBusyPointer(this, false);
        openWindow(QStringLiteral("FrmShiJuanUp"));
    } else {
        ui::MsgBox(QStringLiteral("本地[试卷库]中没有你可上传的试卷，请进行其它操作！"));
        ui::setBusyPointer(this, false);
    }
}

void FrmLogin::dcBut下载试题_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, true);
    if (!RemoteGateOpenBusy())
        return;
    openWindow(RemoteMode ? QStringLiteral("FrmXiaZaiSJ") : QStringLiteral("FrmYcZhuCe"));
    ui::setBusyPointer(this, false);
}

void FrmLogin::dcBut在线考试_Click()
{
    HidePaperList();
    ui::setBusyPointer(this, true);
    const Gate gate = RemoteGate();
    // Cleared before either message shows. RemoteMode is not asked for, since the online exam has
    // a login of its own.
    ui::setBusyPointer(this, false);
    if (gate == Gate::NoNetwork)
        ui::MsgBox(NoNetworkText);
    else if (gate == Gate::NoServer)
        ui::MsgBox(RemoteDbErrorText);
    else
        openWindow(QStringLiteral("FrmKsDengLu"));
}
