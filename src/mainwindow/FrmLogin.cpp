#include "mainwindow/FrmLogin.h"

#include "platform/ui/BusyPointer.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Screen.h"
#include "display/ScreenLayout.h"
#include "platform/ui/Twips.h"
#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "display/VokSetWeiZhi.h"
#include "remote/FrmFar.h"
#include "remote/VokSqlKu.h"
#include "core/VokStudyScope.h"
#include "platform/ui/WindowLauncher.h"
#include "brx_settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>

namespace {

const QString crlf = QStringLiteral("\r\n");

// Colours of the user row: navy while a remote login is active, maroon otherwise.
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

const QString StudySelection = QStringLiteral(
    "Select 用户号,表情号,信誉度,位置,阶段,类别,性质,难度,排序,发表号,试卷号,问题,选A,选B,选C,选D,选E,"
    "图片,答案,解答,图片2,虚拟金,答对数,答题数,得分数 from 总题库");

const QString NoStudyRowsText =
    QStringLiteral("按你当前设定的选择条件，本地数据库中无对应记录，请重新设置你的选择条件！");
const QString MockTestFailedText = QStringLiteral("生成模拟考试试卷时出现异常！");
const QString NoNetworkText = QStringLiteral("无法连接网络，请查看电脑的网络连接是否正常？或其它时间再来测试。");

// The explanation times offered by ComboXS, in seconds.
constexpr std::array<int, 8> AnswerSeconds = {0, 3, 5, 8, 12, 20, 30, 60};

// The fixed study sizes of OptionXS 1 to 7 (index 0 is the automatic choice).
struct FixedSize {
    const char* caption;
    int width;    // twips
    int height;
    std::uint8_t code;
};
constexpr std::array<FixedSize, 8> StudySizes = {{
    {" 自动最大化", 0, 0, 0},
    {" 1024 * 768", 15360, 11520, 1},
    {" 1280 * 720", 19200, 10800, 2},
    {" 1280 * 768", 19200, 11520, 3},
    {" 1366 * 768", 20490, 11520, 6},
    {" 1440 * 810", 21600, 12150, 8},
    {" 1600 * 900", 24000, 13500, 10},
    {" 1920 * 1080", 28800, 16200, 12},
}};

// The options enabled for the automatically chosen layout: the sizes that fit
// within it.
int highestFittingOption(std::uint8_t code)
{
    switch (code) {
    case 12: return 7;
    case 10: return 6;
    case 8: return 5;
    case 6: return 4;
    case 3: return 3;
    default: return 1;
    }
}

// The paper number of the editing commands is compared with two blanks.
bool sortsBeforeTwoBlanks(const QString& s)
{
    return s < QStringLiteral("  ");
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

void setFontOf(QWidget* widget, qreal pointSize, bool bold)
{
    QFont f = widget->font();
    f.setFamily(QStringLiteral("宋体"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    widget->setFont(f);
}

// A long paper name or display title shrinks to fit its label rather than
// being cut off.
void setFittingText(QLabel* label, const QString& text, qreal pointSize, qreal smallest)
{
    QFont f = label->font();
    f.setPointSizeF(pointSize);
    while (f.pointSizeF() > smallest && QFontMetrics(f).horizontalAdvance(text) > label->width() - 4)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
    label->setText(text);
}

} // namespace

using ui::placeTwips;

FrmLogin::FrmLogin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setFixedSize(ui::twipsToPixels(11910), ui::twipsToPixels(8460));
    setFontOf(this, 10.5, false);
    createControls();
    Load();
    Activate();
}

// ---- Controls ------------------------------------------------------------------

QLabel* FrmLogin::addLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                           int width, int height)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    placeTwips(label, left, top, width, height);
    return label;
}

ui::DcButton* FrmLogin::addButton(const QString& name, const QString& caption, const QString& tip, int left,
                                  int top, int width, int height)
{
    auto* button = new ui::DcButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(tip);
    setFontOf(button, 10.5, true);
    placeTwips(button, left, top, width, height);
    return button;
}

void FrmLogin::createControls()
{
    const QString paperTip = QStringLiteral("点击此标题 --- 设置我的当前试卷");

    LabTop01 = addLabel(this, QStringLiteral("LabTop01"), QString(), 240, 120, 9300, 720);
    LabTop01->setAlignment(Qt::AlignCenter);
    LabTop01->setToolTip(QStringLiteral("点击此标题 --- 设置我的默认试卷"));
    setFontOf(LabTop01, 20, true);
    setTextColour(LabTop01, QColor(0, 0, 160));

    Lab版本 = addLabel(this, QStringLiteral("Lab版本"), QString(), 10350, 510, 1350, 300);
    Lab版本->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Lab版本->installEventFilter(this);   // opens the update window

    LabTop02 = addLabel(this, QStringLiteral("LabTop02"), QStringLiteral("设置当前试卷："), 360, 990, 2400, 360);
    LabTop02->setToolTip(paperTip);
    setFontOf(LabTop02, 11, true);

    Lab标题 = addLabel(this, QStringLiteral("Lab标题"), QString(), 360, 1350, 9180, 600);
    Lab标题->setToolTip(paperTip);
    setFontOf(Lab标题, 16, true);
    setTextColour(Lab标题, QColor(160, 0, 0));

    const std::array<QString, 6> lxCaptions = {QStringLiteral("试卷类别："), QString(), QString(),
                                               QString(), QString(), QString()};
    const std::array<std::array<int, 2>, 6> lxPlaces = {{{360, 1260}, {1620, 2940}, {4680, 840},
                                                         {5520, 1500}, {7140, 840}, {7980, 1560}}};
    for (int i = 0; i < 6; ++i) {
        LabelLx[i] = addLabel(this, QStringLiteral("LabelLx0%1").arg(i + 1), lxCaptions[i], lxPlaces[i][0], 2190,
                              lxPlaces[i][1], 360);
        setFontOf(LabelLx[i], 10.5, i % 2 == 1);
    }

    createDisplayBlock();

    // The user row inside its rounded frame.
    FrameUser = new QFrame(this);
    FrameUser->setObjectName(QStringLiteral("FrameUser"));
    FrameUser->setStyleSheet(QStringLiteral("#FrameUser { border: 1px solid #7a8fb8; border-radius: 10px; }"));
    placeTwips(FrameUser, 360, 4890, 9180, 660);
    Lab用户 = addLabel(FrameUser, QStringLiteral("Lab用户"), QStringLiteral("当前用户："), 180, 150, 1260, 360);
    LabUser = addLabel(FrameUser, QStringLiteral("LabUser"), QString(), 1440, 150, 2250, 360);
    Lab信誉 = addLabel(FrameUser, QStringLiteral("Lab信誉"), QStringLiteral("信誉度："), 3900, 150, 1050, 360);
    LabXYD = addLabel(FrameUser, QStringLiteral("LabXYD"), QString(), 4950, 150, 600, 360);
    LabNet = addLabel(FrameUser, QStringLiteral("LabNet"), QString(), 5760, 150, 1650, 360);
    for (QLabel* label : {Lab用户, LabUser, Lab信誉, LabXYD, LabNet}) {
        setFontOf(label, 11, true);
        label->installEventFilter(this);
    }

    createButtons();

    // The paper list covers the window from the title label down.
    ListTop = new QListWidget(this);
    ListTop->setObjectName(QStringLiteral("ListTop"));
    ListTop->setToolTip(QStringLiteral("请选择当前试卷"));
    setFontOf(ListTop, 12, false);
    placeTwips(ListTop, 0, 1770, 11910, 8460 - 1770);
    ListTop->hide();
    connect(ListTop, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_fillingList && row >= 0)
            PickPaper(row);
    });

    for (QLabel* label : {LabTop01, LabTop02, Lab标题})
        label->installEventFilter(this);
}

void FrmLogin::createDisplayBlock()
{
    LabelTiShi = addLabel(this, QStringLiteral("LabelTiShi"), QStringLiteral("设定学习界面的显示参数："), 360, 2820,
                          4800, 360);
    setFontOf(LabelTiShi, 11, true);

    ComboXS = new QComboBox(this);
    ComboXS->setObjectName(QStringLiteral("ComboXS"));
    ComboXS->addItems({QStringLiteral("不显示解答信息"), QStringLiteral("显示解答信息 3秒"),
                       QStringLiteral("显示解答信息 5秒"), QStringLiteral("显示解答信息 8秒"),
                       QStringLiteral("显示解答信息12秒"), QStringLiteral("显示解答信息20秒"),
                       QStringLiteral("显示解答信息30秒"), QStringLiteral("显示解答信息60秒")});
    placeTwips(ComboXS, 600, 3240, 3300, 390);
    connect(ComboXS, &QComboBox::currentIndexChanged, this, &FrmLogin::ComboXSClick);

    // Two rows of four: 0, 1, 3, 4 above; 2, 5, 6, 7 below.
    constexpr std::array<int, 8> row = {0, 0, 1, 0, 0, 1, 1, 1};
    constexpr std::array<int, 8> column = {0, 1, 0, 2, 3, 1, 2, 3};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        const int left = 600 + column[i] * 2250;
        const int top = 3810 + row[i] * 480;
        OptionXS[i] = new QRadioButton(this);
        OptionXS[i]->setObjectName(QStringLiteral("OptionXS(%1)").arg(i));
        placeTwips(OptionXS[i], left, top + 30, 300, 300);
        group->addButton(OptionXS[i], i);
        connect(OptionXS[i], &QRadioButton::clicked, this, &FrmLogin::ApplyLayoutOption);

        LabelXS[i] = addLabel(this, QStringLiteral("LabelXS(%1)").arg(i), QString::fromUtf8(StudySizes[i].caption),
                              left + 300, top, 1920, 360);
        LabelXS[i]->installEventFilter(this);
        const bool enabledAtDesign = i == 0;
        OptionXS[i]->setEnabled(enabledAtDesign);
        LabelXS[i]->setEnabled(enabledAtDesign);
    }
    OptionXS[0]->setChecked(true);
}

void FrmLogin::createButtons()
{
    // The right column, top to bottom; the first six are the network buttons.
    constexpr int colLeft = 9900, colWidth = 1770, colHeight = 570, colTop = 990, colStep = 660;
    int i = 0;
    auto next = [&] { return colTop + colStep * i++; };
    dcBut联机服务 = addButton(QStringLiteral("dcBut联机服务"), QStringLiteral("访问官网"),
                              QStringLiteral("访问【澜舟智苑】官方网站，了解、下载相关信息。"), colLeft, next(), colWidth,
                              colHeight);
    dcBut服务器 = addButton(QStringLiteral("dcBut服务器"), QStringLiteral("指定服务器"),
                            QStringLiteral("指定专用服务器的网络地址。"), colLeft, next(), colWidth, colHeight);
    dcBut注册 = addButton(QStringLiteral("dcBut注册"), QStringLiteral("远程登录"),
                          QStringLiteral("连接到互联网数据库，进行用户远程管理。"), colLeft, next(), colWidth, colHeight);
    dcBut下载试题 = addButton(QStringLiteral("dcBut下载试题"), QStringLiteral("下载试卷"),
                              QStringLiteral("连接网络上的服务器，下载相关试卷。"), colLeft, next(), colWidth, colHeight);
    dcBut上传试题 = addButton(QStringLiteral("dcBut上传试题"), QStringLiteral("上传试卷"),
                              QStringLiteral("连接网络上的服务器，上传相关试卷。"), colLeft, next(), colWidth, colHeight);
    dcBut在线考试 = addButton(QStringLiteral("dcBut在线考试"), QStringLiteral("在线考试"),
                              QStringLiteral("连接网络上的服务器，进行在线考试。"), colLeft, next(), colWidth, colHeight);
    dcBut试卷管理 = addButton(QStringLiteral("dcBut试卷管理"), QStringLiteral("试卷管理"),
                              QStringLiteral("管理本地的试卷名册"), colLeft, next(), colWidth, colHeight);
    dcBut试卷管理->hide();
    dcBut帮助 = addButton(QStringLiteral("dcBut帮助"), QStringLiteral("帮助文档"),
                          QStringLiteral("F1按键 -- 帮助文档"), colLeft, next(), colWidth, colHeight);

    dcButYaSuo = addButton(QStringLiteral("dcButYaSuo"), QStringLiteral("优化数据"), QString(), 360, 5910, 1770, 570);

    // The bottom row, left to right.
    constexpr int rowTop = 7260, rowWidth = 1500, rowHeight = 660, rowStep = 1620;
    int j = 0;
    auto left = [&] { return 360 + rowStep * j++; };
    dcBut设置 = addButton(QStringLiteral("dcBut设置"), QStringLiteral("设置参数"),
                          QStringLiteral("设置本机用户的基本参数"), left(), rowTop, rowWidth, rowHeight);
    dcBut编辑试卷 = addButton(QStringLiteral("dcBut编辑试卷"), QStringLiteral("编辑试卷"),
                              QStringLiteral("多谢您支持，新建、修改试卷与大家分享"), left(), rowTop, rowWidth, rowHeight);
    dcBut录入试题 = addButton(QStringLiteral("dcBut录入试题"), QStringLiteral("编辑试题"),
                              QStringLiteral("多谢您支持，录入、修改试题与大家分享"), left(), rowTop, rowWidth, rowHeight);
    dcBut顺序学习 = addButton(QStringLiteral("dcBut顺序学习"), QStringLiteral("顺序学习"),
                              QStringLiteral("根据系统设置，顺序地出题进行学习"), left(), rowTop, rowWidth, rowHeight);
    dcBut难点学习 = addButton(QStringLiteral("dcBut难点学习"), QStringLiteral("难点学习"),
                              QStringLiteral("根据回答情况，按答错的次数（难度）排序"), left(), rowTop, rowWidth,
                              rowHeight);
    dcBut随机学习 = addButton(QStringLiteral("dcBut随机学习"), QStringLiteral("随机学习"),
                              QStringLiteral("根据系统设置，电脑随机地出题"), left(), rowTop, rowWidth, rowHeight);
    dcBut模拟测试 = addButton(QStringLiteral("dcBut模拟测试"), QStringLiteral("模拟测试"),
                              QStringLiteral("在本机上，进行自我模拟测试。"), left(), rowTop, rowWidth, rowHeight);

    connect(dcBut联机服务, &QPushButton::clicked, this, &FrmLogin::HomePageClick);
    connect(dcBut服务器, &QPushButton::clicked, this, &FrmLogin::ServerAddressClick);
    connect(dcBut注册, &QPushButton::clicked, this, &FrmLogin::RemoteLoginClick);
    connect(dcBut下载试题, &QPushButton::clicked, this, &FrmLogin::DownloadClick);
    connect(dcBut上传试题, &QPushButton::clicked, this, &FrmLogin::UploadClick);
    connect(dcBut在线考试, &QPushButton::clicked, this, &FrmLogin::OnlineExamClick);
    connect(dcBut试卷管理, &QPushButton::clicked, this, &FrmLogin::PaperManagementClick);
    connect(dcBut帮助, &QPushButton::clicked, this, &FrmLogin::HelpClick);
    connect(dcButYaSuo, &QPushButton::clicked, this, &FrmLogin::CompactClick);
    connect(dcBut设置, &QPushButton::clicked, this, &FrmLogin::SettingsClick);
    connect(dcBut编辑试卷, &QPushButton::clicked, this, &FrmLogin::EditPaperClick);
    connect(dcBut录入试题, &QPushButton::clicked, this, &FrmLogin::EditQuestionsClick);
    connect(dcBut顺序学习, &QPushButton::clicked, this, [this] {
        StartStudy(QStringLiteral("顺序"), QStringLiteral("顺序学习  ---  "), false, false);
    });
    connect(dcBut难点学习, &QPushButton::clicked, this, [this] {
        StartStudy(QStringLiteral("难点"), QStringLiteral("难点学习  ---  "), false, true);
    });
    connect(dcBut随机学习, &QPushButton::clicked, this, [this] {
        StartStudy(QStringLiteral("随机"), QStringLiteral("随机学习  ---  "), true, true);
    });
    connect(dcBut模拟测试, &QPushButton::clicked, this, &FrmLogin::MockTestClick);
}

// ---- Lifecycle -------------------------------------------------------------------

void FrmLogin::Load()
{
    ComboXS->setCurrentIndex(0);
    ComboXSClick(0);
    EnableLayoutOptions();
    RemoteMode = false;
    Lab版本->setText(ProgramVersionDigits(QString::fromLatin1(brx::settings::ProgramVersionText)));
    RefreshMainButtons();
    LoadLocalUser(SingleMachineUser);
    dcBut试卷管理->show();
    ui::setBusyPointer(false);
}

void FrmLogin::Activate()
{
    RefreshPaperPanel();
    RefreshMainButtons();
    LabUser->setText(CurrentUser.用户号);
    LabXYD->setText(QString::number(CurrentUser.信誉度));
    const QColor colour = RemoteMode ? Navy : Maroon;
    setTextColour(LabNet, colour);
    setTextColour(LabXYD, colour);
    LabNet->setText(RemoteMode ? QStringLiteral("( 远程 )") : QStringLiteral("( 本地 )"));
    dcBut注册->setCaption(RemoteMode ? QStringLiteral("远程编辑") : QStringLiteral("远程登录"));
}

void FrmLogin::RefreshMainButtons()
{
    const bool connected = IsNetConnected();
    for (ui::DcButton* button : {dcBut联机服务, dcBut服务器, dcBut注册, dcBut下载试题, dcBut上传试题, dcBut在线考试})
        button->setEnabled(connected);
    setWindowTitle(QLatin1Char(' ') + ui::applicationTitle() + QStringLiteral("\u3000----\u3000")
                   + VersionRow.软件显示);
    setFittingText(LabTop01, VersionRow.软件显示, 20, 10);
}

void FrmLogin::RefreshPaperPanel()
{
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
    Activate();
}

void FrmLogin::showEvent(QShowEvent* event)
{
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
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Lab版本) {
            OpenUpdateWindow();
            return true;
        }
        if (watched == LabTop01 || watched == LabTop02 || watched == Lab标题) {
            TogglePaperList();
            return true;
        }
        for (int i = 0; i < 8; ++i) {
            if (watched == LabelXS[i]) {
                LabelXSClick(i);
                return true;
            }
        }
        if (watched == Lab用户 || watched == LabUser || watched == Lab信誉 || watched == LabXYD
            || watched == LabNet) {
            UserLabelClick(watched);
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

void FrmLogin::ComboXSClick(int index)
{
    AnswerShowSeconds = index >= 0 && index < 7 ? AnswerSeconds[std::size_t(index)] : 60;
}

void FrmLogin::EnableLayoutOptions()
{
    AutoPickScreenLayout();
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

void FrmLogin::LabelXSClick(int index)
{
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
    LoadPaperList();
    m_fillingList = true;
    ListTop->clear();
    ListTop->addItem(QString(14, QChar(0x3000)));
    for (int i = 1; i <= PaperChoiceList.Count; ++i) {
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

void FrmLogin::PickPaper(int row)
{
    ListTop->hide();
    QString id;
    if (row > 0 && row <= PaperChoiceList.Count && row < PaperChoiceList.Ids.size())
        id = PaperChoiceList.Ids.at(row);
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

// ---- Administrator shortcuts ----------------------------------------------------

void FrmLogin::UserLabelClick(QObject* label)
{
    if (!IsAdminAccount(CurrentUser.用户号))
        return;
    if (label == Lab用户 || label == LabUser)
        openWindow(QStringLiteral("FrmHelp"));
    else if (label == Lab信誉 || label == LabXYD)
        openWindow(QStringLiteral("FrmYcZhuCe"));
    else if (label == LabNet && CurrentUser.信誉度 >= 8)
        openWindow(QStringLiteral("FrmYcZhuCe"));
}

// ---- Local work -------------------------------------------------------------------

void FrmLogin::PaperManagementClick()
{
    HidePaperList();
    ui::setBusyPointer(true);
    RecountAllPapers();
    openWindow(QStringLiteral("FrmShiJuanBiao"));
    ui::setBusyPointer(false);
}

void FrmLogin::EditPaperClick()
{
    HidePaperList();
    if (sortsBeforeTwoBlanks(CurrentUser.试卷号)) {
        EditPaperMode = QStringLiteral("添加");
        EditPaperId.clear();
    } else {
        EditPaperMode.clear();
        EditPaperId = CurrentUser.试卷号;
        RecountPaper(EditPaperId);
    }
    openWindow(QStringLiteral("FrmShiJuan"));
}

void FrmLogin::EditQuestionsClick()
{
    QSize screen = ui::screenSizeTwips();
    if (!screen.isValid())
        screen = QSize(28800, 16200);
    if (screen.width() < 18600 || screen.height() < 10800) {
        ui::MsgBox(QStringLiteral("编辑试题时，屏幕分辨率需大于1240*720。请调整屏幕分辨率！"), ui::Buttons::Ok,
                   QStringLiteral("注意屏幕分辨率："));
        return;
    }
    HidePaperList();
    if (sortsBeforeTwoBlanks(CurrentUser.试卷号)) {
        ui::MsgBox(PaperRequiredHint, ui::Buttons::Ok, QStringLiteral("没有设置{当前试卷}！"));
        openWindow(QStringLiteral("FrmUserGL"));
    } else {
        EditQuestionId.clear();
        LoadCurrentPaper(CurrentUser.试卷号);
        openWindow(QStringLiteral("FrmTianJia"));
    }
    ui::setBusyPointer(false);
}

QString FrmLogin::StudyScopeText()
{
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
    if (!stage.isEmpty() || !category.isEmpty())
        return stage + category;
    return QStringLiteral("综合学习本地数据库中的所有试题");
}

void FrmLogin::StartStudy(const QString& orderWord, const QString& captionPrefix, bool shuffle,
                          bool arrowBeforeMessage)
{
    HidePaperList();
    ui::setBusyPointer(true);

    const ScopeClause scope = BuildScopeWhere();
    StudySql = StudySelection + scope.whereClause() + BuildStudyOrder(orderWord);
    StudySqlValues = scope.params();

    if (shuffle)
        ShuffleQuestions(scope);

    StudyCaption = captionPrefix + StudyScopeText();

    if (CountRows(StudySql, StudySqlValues) < 1) {
        if (arrowBeforeMessage)
            ui::setBusyPointer(false);
        ui::MsgBox(NoStudyRowsText);
        openWindow(QStringLiteral("FrmUserGL"));
    } else {
        openWindow(QStringLiteral("FrmKuanPing"));
    }
    ui::setBusyPointer(false);
}

void FrmLogin::MockTestClick()
{
    HidePaperList();
    ui::setBusyPointer(true);

    const QString countSql = QStringLiteral("Select 发表号,考试人 from 考题库 Where 考试人=?");
    const QVector<QVariant> user = {CurrentUser.用户号};
    const int stored = CountRows(countSql, user);
    if (stored < 0) {
        // The stored test cannot be read: building a new one would delete it
        // (and the answers given) without asking.
        ui::MsgBox(MockTestFailedText);
        ui::setBusyPointer(false);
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
            ui::setBusyPointer(false);
            return;
        }
    }

    if (!BuildMockTest(BuildScopeWhere(), CurrentUser.考题数)) {
        ui::MsgBox(MockTestFailedText);
        ui::setBusyPointer(false);
        return;
    }
    if (CountRows(countSql, user) > 0) {
        ui::setBusyPointer(false);
        openWindow(QStringLiteral("FrmKaoShi"));
    } else {
        ui::MsgBox(QStringLiteral("按你设定的用户参数，本地数据库中无对应考试数据，请重新设置你的选择范围！"));
        ui::setBusyPointer(false);
        openWindow(QStringLiteral("FrmUserGL"));
    }
}

void FrmLogin::HelpClick()
{
    HidePaperList();
    ui::setBusyPointer(false);
    ui::showHelp();
}

void FrmLogin::SettingsClick()
{
    HidePaperList();
    ui::setBusyPointer(false);
    openWindow(QStringLiteral("FrmUserGL"));
}

void FrmLogin::CompactClick()
{
    HidePaperList();
    ui::setBusyPointer(true);
    openWindow(QStringLiteral("FrmSuoJian"));
    ui::setBusyPointer(false);
}

// ---- Remote work ------------------------------------------------------------------

FrmLogin::Gate FrmLogin::RemoteGate()
{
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
    const Gate gate = RemoteGate();
    if (gate == Gate::Open)
        return true;
    ui::MsgBox(gate == Gate::NoNetwork ? NoNetworkText : RemoteDbErrorText);
    ui::setBusyPointer(false);
    return false;
}

void FrmLogin::RemoteLoginClick()
{
    HidePaperList();
    ui::setBusyPointer(true);
    switch (RemoteGate()) {
    case Gate::NoNetwork:
        ui::MsgBox(NoNetworkText);
        ui::setBusyPointer(false);
        return;
    case Gate::NoServer:
        ui::setBusyPointer(false);
        ui::MsgBox(RemoteDbErrorText);
        return;
    case Gate::Open:
        break;
    }
    openWindow(RemoteMode ? QStringLiteral("FrmYcUser1") : QStringLiteral("FrmYcZhuCe"));
    ui::setBusyPointer(false);
}

void FrmLogin::HomePageClick()
{
    HidePaperList();
    OpenWebPage(VersionRow.链接域名);
}

void FrmLogin::ServerAddressClick()
{
    HidePaperList();
    if (IsNetConnected())
        openWindow(QStringLiteral("FrmCnnLocal"));
    else
        ui::MsgBox(NoNetworkText);
}

void FrmLogin::UploadClick()
{
    HidePaperList();
    ui::setBusyPointer(true);
    if (!RemoteGateOpenBusy())
        return;
    if (!RemoteMode) {
        openWindow(QStringLiteral("FrmYcZhuCe"));
        ui::setBusyPointer(false);
        return;
    }
    const bool allPapers = IsAdminAccount(CurrentUser.用户号) || CurrentUser.信誉度 >= 8;
    const int papers = allPapers
        ? CountRows(QStringLiteral("Select 编号 from 试卷库"))
        : CountRows(QStringLiteral("Select 编号 from 试卷库 Where 用户号=?"), {CurrentUser.用户号});
    if (papers > 0) {
        RecountAllPapers();
        ui::setBusyPointer(false);
        openWindow(QStringLiteral("FrmShiJuanUp"));
    } else {
        ui::MsgBox(QStringLiteral("本地[试卷库]中没有你可上传的试卷，请进行其它操作！"));
        ui::setBusyPointer(false);
    }
}

void FrmLogin::DownloadClick()
{
    HidePaperList();
    ui::setBusyPointer(true);
    if (!RemoteGateOpenBusy())
        return;
    openWindow(RemoteMode ? QStringLiteral("FrmXiaZaiSJ") : QStringLiteral("FrmYcZhuCe"));
    ui::setBusyPointer(false);
}

void FrmLogin::OnlineExamClick()
{
    HidePaperList();
    ui::setBusyPointer(true);
    const Gate gate = RemoteGate();
    ui::setBusyPointer(false);
    if (gate == Gate::NoNetwork)
        ui::MsgBox(NoNetworkText);
    else if (gate == Gate::NoServer)
        ui::MsgBox(RemoteDbErrorText);
    else
        openWindow(QStringLiteral("FrmKsDengLu"));
}
