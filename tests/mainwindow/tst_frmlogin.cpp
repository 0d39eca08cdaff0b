// The main window on a temporary program folder: its panel, display
// settings, paper chooser and the commands of local and remote work, driven
// by objectName with the window launcher, message boxes, network and screen
// replaced by their test doubles.
#include "BankRows.h"
#include "CentralServer.h"
#include "SharedState.h"
#include "WindowTest.h"
#include "platform/ui/BusyPointer.h"
#include "platform/db/Db.h"
#include "mainwindow/FrmLogin.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/Screen.h"
#include "display/ScreenLayout.h"
#include "TempProgramFolder.h"
#include "core/VokMain.h"
#include "display/VokSetWeiZhi.h"
#include "platform/ui/WebOpener.h"
#include "platform/ui/WindowLauncher.h"
#include "brx_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

using testrows::insertRow;
using testrows::local;

// Port 1 normally has no listener, so connecting fails quickly, and connect_timeout limits the
// wait to about two seconds where no refusal comes back.
const QString DeadServer = QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=2");
const QString NoNetwork = QStringLiteral("无法连接网络，请查看电脑的网络连接是否正常？或其它时间再来测试。");
const QString BothFailed = QStringLiteral("两个【远程数据库连接串】都无法使用? 远程服务器无法应答！ \r\n\r\n"
                                          "如在局域网内部，可安装【微软局域网及互联网数据补丁SQLNCLI.MSI】后再试！");
const QString NoStudyRows =
    QStringLiteral("按你当前设定的选择条件，本地数据库中无对应记录，请重新设置你的选择条件！");
const QString MockFailed = QStringLiteral("生成模拟考试试卷时出现异常！");
const QString NoPaperPrompt = QStringLiteral("* * * * * * * * * * 点击此处设置当前试卷");

// Turns pixels into twips at 15 to the pixel, the unit in which the screen size and the form sizes
// are given. 1920 x 1080 becomes 28800 x 16200.
QSize screenPixels(int width, int height)
{
    return QSize(width * 15, height * 15);
}

// The question count is stored as given and need not match the questions in the bank. Several
// tests pass 0 and add questions, so that a recount shows as a changed number.
void addPaper(const QString& id, const QString& name, const QString& category, int questions, int pictures = 0,
              const QString& owner = QStringLiteral("单机用户"))
{
    testrows::addPaper(id, {{"名称", name}, {"类别", category}, {"用户号", owner}, {"总题数", questions}, {"图片题数", pictures}});
}

// Leaves the count stored with the paper as it is. Stage and category are empty unless given.
void addQuestion(const QString& id, const QString& paper, const QString& stage = {}, const QString& category = {})
{
    testrows::addQuestion(id, {{"试卷号", paper}, {"用户号", "单机用户"}, {"阶段", stage}, {"类别", category}});
}

// Changes the database and not CurrentUser. Call it before open(), which brings the stored paper
// into the shared state.
void setStoredPaper(const QString& id)
{
    local().execute(QStringLiteral("UPDATE 用户表 SET 试卷号 = ? WHERE 用户号 = '单机用户'"), {id});
}

// A missing value reads as 0, just like a count of none. Tests that read a count while a window
// opens therefore start their variable at -1.
int scalarInt(const QString& sql, const QVector<QVariant>& values = {})
{
    return testrows::scalar(sql, values).toInt();
}

} // namespace

// A test prepares rows in a temporary database, opens the window, clicks controls by name, and
// then reads the launcher, the messages, the shared variables and the database. Values meant to
// replace what the window loads are set after open().
class TestFrmLogin : public QObject, public testsupport::WindowTest<FrmLogin> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadShowsTitleVersionAndLocalUser();
    void remoteStateAfterLogin();
    void networkButtonsFollowTheConnection();
    void panelWithCurrentPaper();
    void panelWithoutPaper_data();
    void panelWithoutPaper();

    void screenChoice_data();
    void screenChoice();
    void fixedSizeAndBackToAutomatic();
    void disabledLabelDoesNotReact();
    void answerDisplayTime();

    void paperListRows();
    void pickingPapers();
    void listOpensWithoutChoosingInActiveWindow();
    void failedPickShowsMessage();
    void surfaceClickHidesList();
    void firstKeyOnFreshListPicksItsRow_data();
    void firstKeyOnFreshListPicksItsRow();

    void studyCommands_data();
    void studyCommands();
    void emptyScopeOpensSettings_data();
    void emptyScopeOpensSettings();
    void randomStudyShufflesScope();

    void mockTestWithoutStoredTest();
    void mockTestKeepsStoredTest();
    void mockTestReplacesStoredTest();
    void mockTestWithEmptyScope();
    void mockTestCountFailureKeepsStoredTest();

    void editPaper_data();
    void editPaper();
    void editQuestionsNeedsLargeScreen();
    void editQuestionsNeedsPaper();
    void editQuestionsOpensEditor();
    void paperManagementRecountsFirst();
    void plainLocalCommands();
    void busyPointerOnlyOverMainWindow_data();
    void busyPointerOnlyOverMainWindow();
    void unregisteredWindowOpensNothing();

    void adminShortcuts_data();
    void adminShortcuts();

    void remoteCommandsWithoutNetwork_data();
    void remoteCommandsWithoutNetwork();
    void homePageNeedsNoTest();
    void versionLabelOpensUpdateWindow();
    void remoteCommandsServerUnreachable_data();
    void remoteCommandsServerUnreachable();
    void remoteCommandsOnBackupServer_data();
    void remoteCommandsOnBackupServer();
    void uploadCountsPapersByRights_data();
    void uploadCountsPapersByRights();

    void closingEndsEveryWindow();

private:
    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<ui::NetworkStateOverride> m_network;
    std::unique_ptr<ui::ScreenSizeOverride> m_screen;
    std::unique_ptr<ui::LauncherRecorder> m_launcher;
};

void TestFrmLogin::init()
{
    m_state = std::make_unique<SharedStateGuard>();
    m_folder = std::make_unique<TempProgramFolder>();
    QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
    {
        // Start-up fills the shared state; its main window is not wanted here.
        ui::LauncherRecorder startUp;
        RunStartUp(m_folder->path());
        QCOMPARE(startUp.opened(), QStringList{QStringLiteral("FrmLogin")});
    }
    // The defaults are a working network and a screen large enough for every layout. A test that
    // needs something else changes the double before open(), or after it to imitate a later
    // change.
    m_network = std::make_unique<ui::NetworkStateOverride>(true);
    m_screen = std::make_unique<ui::ScreenSizeOverride>(screenPixels(1920, 1080));
    m_launcher = std::make_unique<ui::LauncherRecorder>();
    m_messages = std::make_unique<ui::MessageRecorder>();
    // The pointer is shared by the whole program, so it is put back here in case an earlier test
    // ended while it was busy.
    ui::setBusyPointer(false);
}

// Takes things down in the reverse order of init, with the window first because it may use all the
// others.
void TestFrmLogin::cleanup()
{
    closeWindow();
    m_messages.reset();
    m_launcher.reset();
    m_screen.reset();
    m_network.reset();
    // Pooled connections would keep the database file open. They are closed before the folder is
    // removed, since an open file cannot be deleted on every platform.
    db::clearPool();
    m_folder.reset();
    m_state.reset();
}

// ---- Lifecycle and panel ------------------------------------------------------

void TestFrmLogin::loadShowsTitleVersionAndLocalUser()
{
    RemoteMode = true;   // a leftover from earlier: Load clears it
    open();

    QCOMPARE(m_window->objectName(), QStringLiteral("FrmLogin"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" 澜舟智苑\u3000----\u3000澜舟智苑综合培训系统"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabTop01"))->text(), QStringLiteral("澜舟智苑综合培训系统"));
    QCOMPARE(control<QLabel>(QStringLiteral("Lab版本"))->text(), QStringLiteral("7.60"));
    QVERIFY(!RemoteMode);
    QCOMPARE(control<QLabel>(QStringLiteral("LabUser"))->text(), QStringLiteral("单机用户"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabXYD"))->text(), QStringLiteral("1"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabNet"))->text(), QStringLiteral("( 本地 )"));
    // Dark red marks local work and dark blue remote work; the remote test below checks the other
    // colour.
    QCOMPARE(control<QLabel>(QStringLiteral("LabNet"))->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(control<QPushButton>(QStringLiteral("dcBut注册"))->text(), QStringLiteral("远程登录"));
    QVERIFY(control(QStringLiteral("dcBut试卷管理"))->isVisible());
    QVERIFY(!control(QStringLiteral("ListTop"))->isVisible());
    QCOMPARE(AnswerShowSeconds, 0);
    QCOMPARE(m_window->size(), QSize(794, 564));
    QCOMPARE(control(QStringLiteral("dcBut上传试题"))->toolTip(), QStringLiteral("连接网络上的服务器，上传相关试卷。"));

    // The display title as stored, blanks included, at the next redraw.
    VersionRow.软件显示 = QStringLiteral(" 新标题 ");
    CurrentUser.信誉度 = 0;
    // Activate redraws the panel from the shared variables, so changes made from outside show
    // after this call. Level 0 must appear as "0" and not as an empty label.
    m_window->Activate();
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" 澜舟智苑\u3000----\u3000 新标题 "));
    QCOMPARE(control<QLabel>(QStringLiteral("LabXYD"))->text(), QStringLiteral("0"));
}

void TestFrmLogin::remoteStateAfterLogin()
{
    open();
    // The credit label opens the remote login for administrator accounts. As the plain local user
    // the click would open nothing, and the hook below would not run.
    CurrentUser.用户号 = AdminAccount1();
    // The remote login window logs a user in; the redraw after it closes
    // shows the remote state.
    m_launcher->setOnOpen([](const QString&) {
        RemoteMode = true;
        CurrentUser.用户号 = QStringLiteral("zhang");
        CurrentUser.信誉度 = 5;
        return QString();
    });
    click(QStringLiteral("LabXYD"));

    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmYcZhuCe")});
    QCOMPARE(control<QLabel>(QStringLiteral("LabUser"))->text(), QStringLiteral("zhang"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabXYD"))->text(), QStringLiteral("5"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabNet"))->text(), QStringLiteral("( 远程 )"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabNet"))->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(control<QLabel>(QStringLiteral("LabXYD"))->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    QCOMPARE(control<QPushButton>(QStringLiteral("dcBut注册"))->text(), QStringLiteral("远程编辑"));
}

void TestFrmLogin::networkButtonsFollowTheConnection()
{
    // Set before open(), so the first drawing of the panel already finds no connection.
    m_network->setConnected(false);
    open();
    const QStringList network = {"dcBut联机服务", "dcBut服务器", "dcBut注册", "dcBut下载试题", "dcBut上传试题",
                                 "dcBut在线考试"};
    // Inside this method the name hides the local() function that gives access to the database.
    const QStringList local = {"dcBut试卷管理", "dcBut帮助", "dcButYaSuo", "dcBut设置", "dcBut编辑试卷",
                               "dcBut录入试题", "dcBut顺序学习", "dcBut难点学习", "dcBut随机学习", "dcBut模拟测试"};
    for (const QString& name : network)
        QVERIFY2(!control(name)->isEnabled(), qPrintable(name));
    for (const QString& name : local)
        QVERIFY2(control(name)->isEnabled(), qPrintable(name));

    m_network->setConnected(true);
    // The buttons take up the connection state at a redraw, so restoring the network has to be
    // followed by Activate.
    m_window->Activate();
    for (const QString& name : network)
        QVERIFY2(control(name)->isEnabled(), qPrintable(name));
}

void TestFrmLogin::panelWithCurrentPaper()
{
    // No questions are added, yet the panel is to show 12 and 3. Opening the window takes the
    // stored counts and does not recount.
    addPaper(QStringLiteral("P1"), QStringLiteral("计算机基础试卷"), QStringLiteral("2001"), 12, 3);
    setStoredPaper(QStringLiteral("P1"));
    open();

    QCOMPARE(control<QLabel>(QStringLiteral("Lab标题"))->text(), QStringLiteral("计算机基础试卷"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx01"))->text(), QStringLiteral("试卷类别："));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx02"))->text(), QStringLiteral("计算机基础"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx03"))->text(), QStringLiteral("题数："));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx04"))->text(), QStringLiteral("12 道"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx05"))->text(), QStringLiteral("图片："));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx06"))->text(), QStringLiteral("3 个"));
}

// There are two ways to have no paper: a stored paper whose name is a single blank, and a paper
// that exists but has not been chosen.
void TestFrmLogin::panelWithoutPaper_data()
{
    QTest::addColumn<QString>("paperName");
    QTest::addColumn<QString>("storedPaper");
    QTest::newRow("blank paper name") << QStringLiteral(" ") << QStringLiteral("P1");
    QTest::newRow("no current paper") << QStringLiteral("试卷") << QString();
}

void TestFrmLogin::panelWithoutPaper()
{
    QFETCH(QString, paperName);
    QFETCH(QString, storedPaper);
    addPaper(QStringLiteral("P1"), paperName, QStringLiteral("2001"), 12);
    setStoredPaper(storedPaper);
    // With no usable paper the panel falls back to the user's study settings. The codes 20 and 10
    // appear as the names 初中 and 综合, and the empty position leaves its label empty.
    local().execute(QStringLiteral("UPDATE 用户表 SET 位置 = '', 阶段 = '20', 类别 = '10' WHERE 用户号 = '单机用户'"));
    open();

    QCOMPARE(control<QLabel>(QStringLiteral("Lab标题"))->text(), NoPaperPrompt);
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx02"))->text(), QStringLiteral("综合"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx03"))->text(), QStringLiteral("阶段："));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx04"))->text(), QStringLiteral("初中"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx05"))->text(), QStringLiteral("位置："));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx06"))->text(), QString());
}

// ---- Display settings ---------------------------------------------------------

void TestFrmLogin::screenChoice_data()
{
    QTest::addColumn<QSize>("screenTwips");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("enabled");   // options enabled, by index

    QTest::newRow("1920x1080") << screenPixels(1920, 1080) << 12 << 28800 << 16200 << "01234567";
    // The extra height changes nothing: the form stays at 16200 twips, which is 1080 pixels at 15
    // to the pixel.
    QTest::newRow("1920x1200") << screenPixels(1920, 1200) << 12 << 28800 << 16200 << "01234567";
    QTest::newRow("2560x1440") << screenPixels(2560, 1440) << 12 << 28800 << 16200 << "01234567";
    // Between two sizes the smaller width is taken: 1680 pixels get a form of 24000 twips, which
    // is 1600 pixels.
    QTest::newRow("1680x1050") << screenPixels(1680, 1050) << 10 << 24000 << 13500 << "0123456";
    QTest::newRow("1600x1200") << screenPixels(1600, 1200) << 10 << 24000 << 13500 << "0123456";
    QTest::newRow("1440x900") << screenPixels(1440, 900) << 8 << 21600 << 12150 << "012345";
    QTest::newRow("1400x1050") << screenPixels(1400, 1050) << 6 << 20490 << 11520 << "01234";
    QTest::newRow("1366x768") << screenPixels(1366, 768) << 6 << 20490 << 11520 << "01234";
    // The screen is 6 pixels narrower than the form it gets, since 20490 twips are 1366 pixels.
    // The limit for this layout lies at 1350, not at the form's own width.
    QTest::newRow("1360x768") << screenPixels(1360, 768) << 6 << 20490 << 11520 << "01234";
    QTest::newRow("1280x1024") << screenPixels(1280, 1024) << 3 << 19200 << 11520 << "0123";
    QTest::newRow("1280x800") << screenPixels(1280, 800) << 3 << 19200 << 11520 << "0123";
    // Option 1 is off here while option 2 is on, so the enabled options are not always an unbroken
    // run from 0.
    QTest::newRow("1280x720") << screenPixels(1280, 720) << 2 << 19200 << 10800 << "02";
    QTest::newRow("1152x864") << screenPixels(1152, 864) << 1 << 15360 << 11520 << "01";
    QTest::newRow("1024x768") << screenPixels(1024, 768) << 1 << 15360 << 11520 << "01";
    // Screens smaller than the smallest layout still get it, with a form of 1024 x 768 pixels.
    QTest::newRow("800x600") << screenPixels(800, 600) << 1 << 15360 << 11520 << "01";
    // 12 twips to a pixel: a 1920 x 1080 screen measures 1536 x 864.
    QTest::newRow("1920x1080 at 12 twips") << QSize(1920 * 12, 1080 * 12) << 8 << 21600 << 12150 << "012345";
    // The measure rounds to the nearest pixel: 1350.47 is not above 1350,
    // 1350.53 is.
    QTest::newRow("1350.47 pixels wide") << QSize(20257, 11520) << 3 << 19200 << 11520 << "0123";
    QTest::newRow("1350.53 pixels wide") << QSize(20258, 11520) << 6 << 20490 << 11520 << "01234";
    // A default QSize is invalid, with -1 for both sides. It must lead to the largest layout and
    // not pass for a very small screen.
    QTest::newRow("no screen") << QSize() << 12 << 28800 << 16200 << "01234567";
}

void TestFrmLogin::screenChoice()
{
    QFETCH(QSize, screenTwips);
    QFETCH(int, code);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, enabled);
    // The size has to be in place before open(), because the window measures the screen as it
    // loads.
    m_screen->setSize(screenTwips);
    open();

    QCOMPARE(int(LayoutCode), code);
    QCOMPARE(StudyFormWidth, width);
    QCOMPARE(StudyFormHeight, height);
    // Option 0 is the automatic size and is the one selected after loading, whatever the screen.
    QVERIFY(control<QRadioButton>(QStringLiteral("OptionXS(0)"))->isChecked());
    for (int i = 0; i < 8; ++i) {
        // A label and its option must agree, since a click on the label works like one on the
        // option.
        const bool on = enabled.contains(QString::number(i));
        QCOMPARE(control(QStringLiteral("OptionXS(%1)").arg(i))->isEnabled(), on);
        QCOMPARE(control(QStringLiteral("LabelXS(%1)").arg(i))->isEnabled(), on);
    }
}

void TestFrmLogin::fixedSizeAndBackToAutomatic()
{
    // The 1920 x 1080 screen from init enables all eight options, so each one clicked below can
    // react.
    open();
    QCOMPARE(control<QLabel>(QStringLiteral("LabelXS(4)"))->text(), QStringLiteral(" 1366 * 768"));

    click(QStringLiteral("LabelXS(4)"));
    QVERIFY(control<QRadioButton>(QStringLiteral("OptionXS(4)"))->isChecked());
    QCOMPARE(int(LayoutCode), 6);
    QCOMPARE(StudyFormWidth, 20490);
    QCOMPARE(StudyFormHeight, 11520);

    click(QStringLiteral("OptionXS(7)"));
    QCOMPARE(int(LayoutCode), 12);
    QCOMPARE(StudyFormWidth, 28800);

    click(QStringLiteral("LabelXS(2)"));
    QCOMPARE(int(LayoutCode), 2);
    QCOMPARE(StudyFormHeight, 10800);

    // The automatic size measures the screen again.
    m_screen->setSize(screenPixels(1600, 900));
    // Choosing option 0 measures again instead of returning to the result from loading: the screen
    // is now 1600 x 900, which gives code 10 and no longer 12.
    click(QStringLiteral("LabelXS(0)"));
    QCOMPARE(int(LayoutCode), 10);
    QCOMPARE(StudyFormWidth, 24000);
    QCOMPARE(StudyFormHeight, 13500);
}

void TestFrmLogin::disabledLabelDoesNotReact()
{
    // This screen enables options 0 and 1, which leaves label 7 disabled. A click on it must
    // change neither the selection nor the layout.
    m_screen->setSize(screenPixels(1024, 768));
    open();
    click(QStringLiteral("LabelXS(7)"));
    QVERIFY(control<QRadioButton>(QStringLiteral("OptionXS(0)"))->isChecked());
    QCOMPARE(int(LayoutCode), 1);
    QCOMPARE(StudyFormWidth, 15360);
}

void TestFrmLogin::answerDisplayTime()
{
    open();
    auto* combo = control<QComboBox>(QStringLiteral("ComboXS"));
    QCOMPARE(combo->count(), 8);
    QCOMPARE(combo->itemText(4), QStringLiteral("显示解答信息12秒"));
    const int code = LayoutCode;

    const QList<int> seconds = {0, 3, 5, 8, 12, 20, 30, 60};
    // Runs downwards because a combo box sends no signal when it is given the index it already
    // has. Starting with entry 0 could pass without the handler being called.
    for (int i = 7; i >= 0; --i) {
        combo->setCurrentIndex(i);
        QCOMPARE(AnswerShowSeconds, seconds.at(i));
    }
    // The answer time is set beside the layout options but must leave the layout code as it was.
    QCOMPARE(int(LayoutCode), code);
}

// ---- Paper chooser ------------------------------------------------------------

void TestFrmLogin::paperListRows()
{
    addPaper(QStringLiteral("P1"), QStringLiteral("七题"), QStringLiteral("10"), 7);
    addPaper(QStringLiteral("P2"), QStringLiteral("大卷"), QStringLiteral("10"), 1500);
    open();
    auto* list = control<QListWidget>(QStringLiteral("ListTop"));

    click(QStringLiteral("Lab标题"));
    QVERIFY(list->isVisible());
    // Two papers make three rows, because row 0 is a blank entry that stands for no paper.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QString(14, QChar(0x3000)));
    // Counts are padded to three digits, so 7 becomes 007. Larger ones are kept whole, as 1500 is
    // in the next row.
    QCOMPARE(list->item(1)->text(), QStringLiteral("007道 - 七题"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("1500道 - 大卷"));
    // No row is selected when the list opens. As a change of row is what picks a paper, a
    // preselected row would make choosing that row impossible.
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(list->toolTip(), QStringLiteral("请选择当前试卷"));

    // A second click closes it without choosing.
    click(QStringLiteral("LabTop02"));
    QVERIFY(!list->isVisible());
    QVERIFY(CurrentUser.试卷号.isEmpty());
    click(QStringLiteral("LabTop01"));
    QVERIFY(list->isVisible());
}

void TestFrmLogin::pickingPapers()
{
    // The stored count is 0 while two questions exist, so the "2 道" expected later can come from
    // nothing but a recount.
    addPaper(QStringLiteral("P1"), QStringLiteral("七题"), QStringLiteral("10"), 0);
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P1"));
    addQuestion(QStringLiteral("Q2"), QStringLiteral("P1"));
    open();
    auto* list = control<QListWidget>(QStringLiteral("ListTop"));

    click(QStringLiteral("Lab标题"));
    // Changing the current row is the choice itself; no click or Enter has to follow, and the list
    // closes at once.
    list->setCurrentRow(1);
    QVERIFY(!list->isVisible());
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));
    QCOMPARE(local().scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = '单机用户'")).toString(),
             QStringLiteral("P1"));
    // The pick recounts the paper, so the panel shows its real count.
    QCOMPARE(control<QLabel>(QStringLiteral("Lab标题"))->text(), QStringLiteral("七题"));
    QCOMPARE(control<QLabel>(QStringLiteral("LabelLx04"))->text(), QStringLiteral("2 道"));

    // Row 0, chosen with the keyboard, clears the current paper.
    click(QStringLiteral("Lab标题"));
    // From no row, the Down key goes to row 0. This is the keyboard's way to the blank entry.
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(!list->isVisible());
    QVERIFY(CurrentUser.试卷号.isEmpty());
    QVERIFY(CurrentPaper.编号.isEmpty());
    QCOMPARE(local().scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = '单机用户'")).toString(), QString());
    QCOMPARE(control<QLabel>(QStringLiteral("Lab标题"))->text(), NoPaperPrompt);
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmLogin::listOpensWithoutChoosingInActiveWindow()
{
    addPaper(QStringLiteral("P1"), QStringLiteral("旧卷"), QStringLiteral("10"), 1);
    // With a current paper stored, an unwanted choice of row 0 would be noticed, because it would
    // clear that paper.
    setStoredPaper(QStringLiteral("P1"));
    open();
    m_window->activateWindow();
    // A window that is not active gives its controls no keyboard focus, so the focus checks below
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* list = control<QListWidget>(QStringLiteral("ListTop"));

    // The list takes the focus as it opens, and again when the window comes
    // back to the front: neither chooses a row.
    click(QStringLiteral("Lab标题"));
    QVERIFY(list->hasFocus());
    list->clearFocus();
    list->setFocus(Qt::ActiveWindowFocusReason);
    QVERIFY(list->isVisible());
    QCOMPARE(list->currentRow(), -1);
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));
    QCOMPARE(control<QLabel>(QStringLiteral("Lab标题"))->text(), QStringLiteral("旧卷"));

    // The first arrow key then chooses the first row.
    QTest::keyClick(list, Qt::Key_Down);
    QVERIFY(!list->isVisible());
    QVERIFY(CurrentUser.试卷号.isEmpty());
}

void TestFrmLogin::failedPickShowsMessage()
{
    addPaper(QStringLiteral("P1"), QStringLiteral("旧卷"), QStringLiteral("10"), 1);
    addPaper(QStringLiteral("P2"), QStringLiteral("新卷"), QStringLiteral("10"), 1);
    setStoredPaper(QStringLiteral("P1"));
    open();
    // Without the user's row the choice cannot be stored.
    local().execute(QStringLiteral("DELETE FROM 用户表"));

    click(QStringLiteral("Lab标题"));
    // Row 2 is the second paper, after the blank row and P1.
    control<QListWidget>(QStringLiteral("ListTop"))->setCurrentRow(2);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("[设置当前试卷]时出错了，请联系程序员！")});
    QVERIFY(m_messages->last().title.isEmpty());
    // The failed choice must not reach the user's value, which keeps P1, while the title goes back
    // to the prompt.
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));
    QCOMPARE(control<QLabel>(QStringLiteral("Lab标题"))->text(), NoPaperPrompt);
}

void TestFrmLogin::surfaceClickHidesList()
{
    open();
    auto* list = control<QListWidget>(QStringLiteral("ListTop"));
    click(QStringLiteral("Lab标题"));
    QVERIFY(list->isVisible());
    // The user-row labels leave it open; the window's free surface hides it.
    click(QStringLiteral("LabUser"));
    QVERIFY(list->isVisible());
    // The point lies near the corner of the window, outside its controls, so the click reaches the
    // window itself.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(!list->isVisible());

    click(QStringLiteral("Lab标题"));
    // A command button closes an open list as well, before or while its own work is done.
    click(QStringLiteral("dcBut设置"));
    QVERIFY(!list->isVisible());
}

// The page row gives no paper number, because how many rows a page has depends on the height of
// the list and the font.
void TestFrmLogin::firstKeyOnFreshListPicksItsRow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("paper");   // "page" for the row a page down
    QTest::newRow("End picks the last paper") << int(Qt::Key_End) << "P30";
    QTest::newRow("PgDn picks the row a page down") << int(Qt::Key_PageDown) << "page";
    QTest::newRow("Down picks row 0") << int(Qt::Key_Down) << "";
    QTest::newRow("Home picks row 0") << int(Qt::Key_Home) << "";
}

void TestFrmLogin::firstKeyOnFreshListPicksItsRow()
{
    QFETCH(int, key);
    QFETCH(QString, paper);
    // Paper n gets n questions and stands in row n below the blank row 0, so a row number can be
    // turned directly into a paper number.
    for (int i = 1; i <= 30; ++i)
        addPaper(QStringLiteral("P%1").arg(i), QStringLiteral("卷%1").arg(i), QStringLiteral("10"), i);
    // The current paper is in the middle of the list. The first key must still count from the top
    // and not from this paper's row.
    setStoredPaper(QStringLiteral("P5"));
    open();
    auto* list = control<QListWidget>(QStringLiteral("ListTop"));

    click(QStringLiteral("Lab标题"));
    QCOMPARE(list->currentRow(), -1);
    QTest::keyClick(list, Qt::Key(key));
    QVERIFY(!list->isVisible());
    if (paper == u"page") {
        // A page of rows below the top, as the same key moves from row 0.
        const int row = list->currentRow();
        // The bounds rule out the other keys' results: 0 and 1 would be a step near the top, and
        // 30 is what End gives.
        QVERIFY2(row > 1 && row < 30, qPrintable(QString::number(row)));
        QCOMPARE(CurrentUser.试卷号, QStringLiteral("P%1").arg(row));
    } else {
        QCOMPARE(CurrentUser.试卷号, paper);
    }
    QCOMPARE(local().scalar(QStringLiteral("SELECT 试卷号 FROM 用户表 WHERE 用户号 = '单机用户'")).toString(),
             CurrentUser.试卷号);
}

// ---- Study -------------------------------------------------------------------

void TestFrmLogin::studyCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("rows");   // rows the handed-over query selects

    // Neither question of P1 has stage 20 or category 10, and both are still selected. With a
    // current paper the two codes are ignored.
    QTest::newRow("in order, current paper")
        << "dcBut顺序学习" << "P1" << "20" << "10" << QStringLiteral("顺序学习  ---  计算机基础试卷") << 2;
    // Codes match by their beginning and both have to fit. Q3 has stage 2001, which begins with
    // 20, and category 10, so one question remains.
    QTest::newRow("difficult first, stage and category")
        << "dcBut难点学习" << "" << "20" << "10" << QStringLiteral("难点学习  ---  学习阶段为：[初中] + 专业类别为：[综合]")
        << 1;
    // Q1 has category 2001 and Q2 has 2002. Both fall under 20, while 10 and 30 do not.
    QTest::newRow("random, category only")
        << "dcBut随机学习" << "" << "" << "20" << QStringLiteral("随机学习  ---  专业类别为：[信息技术]") << 2;
    // A single blank counts as no paper. With no codes either, nothing limits the query and all
    // four questions are selected.
    QTest::newRow("in order, single blank paper, no codes")
        << "dcBut顺序学习" << " " << "" << "" << QStringLiteral("顺序学习  ---  综合学习本地数据库中的所有试题") << 4;
    // Stage 77 has no name to show, so the caption carries the code itself. The query still finds
    // Q4, whose stage is 7701.
    QTest::newRow("stage code no longer listed")
        << "dcBut难点学习" << "" << "77" << "" << QStringLiteral("难点学习  ---  学习阶段为：[77]") << 1;
}

void TestFrmLogin::studyCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, paper);
    QFETCH(QString, stage);
    QFETCH(QString, category);
    QFETCH(QString, caption);
    QFETCH(int, rows);
    addPaper(QStringLiteral("P1"), QStringLiteral("计算机基础试卷"), QStringLiteral("2001"), 2);
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P1"), QStringLiteral("10"), QStringLiteral("2001"));
    addQuestion(QStringLiteral("Q2"), QStringLiteral("P1"), QStringLiteral("10"), QStringLiteral("2002"));
    addQuestion(QStringLiteral("Q3"), QStringLiteral("P2"), QStringLiteral("2001"), QStringLiteral("10"));
    addQuestion(QStringLiteral("Q4"), QStringLiteral("P2"), QStringLiteral("7701"), QStringLiteral("30"));
    open();
    // These are set after open(), so that loading the window cannot replace them with the stored
    // values.
    CurrentUser.试卷号 = paper;
    CurrentUser.阶段 = stage;
    CurrentUser.类别 = category;
    bool busyWhileOpen = false;
    m_launcher->setOnOpen([&](const QString&) {
        busyWhileOpen = ui::busyPointerOn(m_window.get());
        return QString();
    });

    click(button);
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmKuanPing")});
    QCOMPARE(StudyCaption, caption);
    // The study window receives its query as text, and this fixes the columns and their order.
    // Adding or moving a column in the command has to be matched here.
    QVERIFY(StudySql.startsWith(QStringLiteral("Select 用户号,表情号,信誉度,位置,阶段,类别,性质,难度,排序,发表号,试卷号,问题,"
                                               "选A,选B,选C,选D,选E,图片,答案,解答,图片2,虚拟金,答对数,答题数,得分数 from 总题库")));
    // The text and its values are handed over separately. Running them together shows that they
    // fit each other and select the intended questions.
    QCOMPARE(local().query(StudySql, StudySqlValues).RecordCount(), rows);
    QVERIFY(busyWhileOpen);
    QVERIFY(!ui::busyPointerOn());
}

// The three commands end in the same message but not in the same state: the one for study in order
// still has the busy pointer on while it is shown.
void TestFrmLogin::emptyScopeOpensSettings_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("busyDuringMessage");
    QTest::newRow("in order") << "dcBut顺序学习" << true;
    QTest::newRow("difficult first") << "dcBut难点学习" << false;
    QTest::newRow("random") << "dcBut随机学习" << false;
}

void TestFrmLogin::emptyScopeOpensSettings()
{
    QFETCH(QString, button);
    QFETCH(bool, busyDuringMessage);
    open();   // an empty bank

    click(button);
    QCOMPARE(m_messages->texts(), QStringList{NoStudyRows});
    QCOMPARE(m_messages->messages().first().busyPointerOn, busyDuringMessage);
    QVERIFY(m_messages->last().title.isEmpty());
    // After the message the user's settings window opens, where the conditions can be changed.
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmUserGL")});
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmLogin::randomStudyShufflesScope()
{
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P1"), QString(), QStringLiteral("20"));
    addQuestion(QStringLiteral("Q2"), QStringLiteral("P1"), QString(), QStringLiteral("20"));
    addQuestion(QStringLiteral("Q3"), QStringLiteral("P1"), QString(), QStringLiteral("30"));
    open();
    CurrentUser.类别 = QStringLiteral("20");

    click(QStringLiteral("dcBut随机学习"));
    // Questions in scope receive a new random number and the others keep 0. Here that means Q1 and
    // Q2, but not Q3 with category 30.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 随机数 <> 0 AND 类别 = '20'")), 2);
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 随机数 <> 0 AND 类别 = '30'")), 0);
    QVERIFY(StudySql.contains(QStringLiteral("随机数")));
}

// ---- Mock test ----------------------------------------------------------------

void TestFrmLogin::mockTestWithoutStoredTest()
{
    for (int i = 1; i <= 20; ++i)
        addQuestion(QStringLiteral("Q%1").arg(i), QStringLiteral("P1"));
    open();
    // Starts at the opposite of what is expected, so the check also fails if the window is not
    // opened at all. Other tests here set their variables in the same way.
    bool busyWhileOpen = true;
    m_launcher->setOnOpen([&](const QString&) {
        busyWhileOpen = ui::busyPointerOn(m_window.get());
        return QString();
    });

    click(QStringLiteral("dcBut模拟测试"));
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmKaoShi")});
    QVERIFY(!busyWhileOpen);
    // The bank holds 20 questions and the whole scope goes into the new test.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试人 = '单机用户'")), 20);
    QCOMPARE(CurrentUser.考题号, QStringLiteral("模拟考试"));
}

void TestFrmLogin::mockTestKeepsStoredTest()
{
    for (int i = 1; i <= 20; ++i)
        addQuestion(QStringLiteral("Q%1").arg(i), QStringLiteral("P1"));
    // One row for this user is enough to count as a stored test. Its answer B serves as a mark by
    // which the tests recognise the old row.
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), QStringLiteral("单机用户")},
                                         {QStringLiteral("发表号"), QStringLiteral("Q1")},
                                         {QStringLiteral("考试回答"), QStringLiteral("B")}});
    open();
    // Answers are queued before the click, because the question is asked and answered while the
    // click is being handled.
    m_messages->queueAnswer(ui::Result::Yes);
    bool busyWhileOpen = false;
    m_launcher->setOnOpen([&](const QString&) {
        busyWhileOpen = ui::busyPointerOn(m_window.get());
        return QString();
    });

    click(QStringLiteral("dcBut模拟测试"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY(busyWhileOpen);   // the stored test opens before the arrow returns
    const ui::MessageRequest& ask = m_messages->last();
    QCOMPARE(ask.text, QStringLiteral("本机数据库中，有上次留下的模拟考题。\r\n\r\n点击【是】，保留原有考题，继续进行模拟考试；"
                                      "\r\n\r\n点击【否】，删除原有模拟考题，新建一套模拟考试题。"));
    QCOMPARE(ask.buttons, ui::Buttons::YesNo);
    QCOMPARE(ask.title, QStringLiteral("是否--继续上次的模拟考试？"));
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmKaoShi")});
    // The stored test and its answer are untouched.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 考题库")), 1);
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 = 'B'")), 1);
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmLogin::mockTestReplacesStoredTest()
{
    for (int i = 1; i <= 16; ++i)
        addQuestion(QStringLiteral("Q%1").arg(i), QStringLiteral("P1"));
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), QStringLiteral("单机用户")},
                                         {QStringLiteral("发表号"), QStringLiteral("Q1")},
                                         {QStringLiteral("考试回答"), QStringLiteral("B")}});
    open();
    m_messages->queueAnswer(ui::Result::No);

    click(QStringLiteral("dcBut模拟测试"));
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmKaoShi")});
    // The count is 16 and not 17: the old row has been removed and not merely added to. The
    // missing answer B below confirms it.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试人 = '单机用户'")), 16);
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 = 'B'")), 0);
}

void TestFrmLogin::mockTestWithEmptyScope()
{
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P1"));
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), QStringLiteral("单机用户")},
                                         {QStringLiteral("发表号"), QStringLiteral("Q1")}});
    open();
    // No question belongs to this paper, so a new test cannot be drawn although the bank is not
    // empty.
    CurrentUser.试卷号 = QStringLiteral("NONE");   // a paper without questions
    m_messages->queueAnswer(ui::Result::No);

    click(QStringLiteral("dcBut模拟测试"));
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->texts().at(1),
             QStringLiteral("按你设定的用户参数，本地数据库中无对应考试数据，请重新设置你的选择范围！"));
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmUserGL")});
    // Answering No gives up the stored test even when nothing can be drawn in its place, so the
    // table ends up empty.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 考题库")), 0);
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmLogin::mockTestCountFailureKeepsStoredTest()
{
    for (int i = 1; i <= 20; ++i)
        addQuestion(QStringLiteral("Q%1").arg(i), QStringLiteral("P1"));
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), QStringLiteral("单机用户")},
                                         {QStringLiteral("发表号"), QStringLiteral("Q1")},
                                         {QStringLiteral("考试回答"), QStringLiteral("B")}});
    open();
    // The stored test cannot be counted: nothing is rebuilt, nothing deleted.
    local().execute(QStringLiteral("ALTER TABLE 考题库 RENAME TO 考题库_旧"));

    click(QStringLiteral("dcBut模拟测试"));
    // The one message is the error and not the question about continuing. A failed count must not
    // be taken for 0, which would mean that there is nothing to keep.
    QCOMPARE(m_messages->texts(), QStringList{MockFailed});
    QVERIFY(m_launcher->opened().isEmpty());
    QVERIFY(!ui::busyPointerOn());
    // No new test was drawn: the questions kept their random keys.
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 随机数 <> 0")), 0);
    local().execute(QStringLiteral("ALTER TABLE 考题库_旧 RENAME TO 考题库"));
    QCOMPARE(scalarInt(QStringLiteral("SELECT COUNT(*) FROM 考题库 WHERE 考试回答 = 'B'")), 1);
}

// ---- Editing and the other local commands -----------------------------------

void TestFrmLogin::editPaper_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("id");
    QTest::newRow("no paper") << "" << QStringLiteral("添加") << "";
    QTest::newRow("single blank") << " " << QStringLiteral("添加") << "";
    QTest::newRow("current paper") << "P1" << "" << "P1";
}

void TestFrmLogin::editPaper()
{
    QFETCH(QString, paper);
    QFETCH(QString, mode);
    QFETCH(QString, id);
    addPaper(QStringLiteral("P1"), QStringLiteral("卷"), QStringLiteral("10"), 0);
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P1"));
    open();
    CurrentUser.试卷号 = paper;
    // Leftovers from an earlier use. Both have to be overwritten by the click, or the paper window
    // would work on the wrong paper.
    EditPaperId = QStringLiteral("old");
    EditPaperMode = QStringLiteral("old");

    click(QStringLiteral("dcBut编辑试卷"));
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmShiJuan")});
    QCOMPARE(EditPaperMode, mode);
    QCOMPARE(EditPaperId, id);
    // The paper window shows current counts.
    if (!id.isEmpty())
        QCOMPARE(scalarInt(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'P1'")), 1);
}

void TestFrmLogin::editQuestionsNeedsLargeScreen()
{
    m_screen->setSize(screenPixels(1024, 768));
    open();
    // The list is opened first to show that the refusal comes before anything else: unlike a
    // command that goes ahead, it leaves the list open.
    click(QStringLiteral("Lab标题"));

    click(QStringLiteral("dcBut录入试题"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("编辑试题时，屏幕分辨率需大于1240*720。请调整屏幕分辨率！")});
    QCOMPARE(m_messages->last().title, QStringLiteral("注意屏幕分辨率："));
    QVERIFY(m_launcher->opened().isEmpty());
    QVERIFY(control(QStringLiteral("ListTop"))->isVisible());
}

void TestFrmLogin::editQuestionsNeedsPaper()
{
    open();
    click(QStringLiteral("dcBut录入试题"));
    QCOMPARE(m_messages->texts(), QStringList{PaperRequiredHint});
    QVERIFY(PaperRequiredHint.startsWith(QStringLiteral("管理试题前，必须设置{当前试卷}")));
    QCOMPARE(m_messages->last().title, QStringLiteral("没有设置{当前试卷}！"));
    // The hint is followed by the settings window, where a current paper can be chosen, and the
    // question editor does not open.
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmUserGL")});
}

void TestFrmLogin::editQuestionsOpensEditor()
{
    addPaper(QStringLiteral("P1"), QStringLiteral("卷"), QStringLiteral("10"), 0);
    setStoredPaper(QStringLiteral("P1"));
    open();
    // Empties the paper record while the user's paper number stays. The command has to read the
    // record again before it opens the editor.
    ClearCurrentPaper();
    // A leftover question number must be cleared by the click, so that the editor does not begin
    // with that question.
    EditQuestionId = QStringLiteral("Q9");

    click(QStringLiteral("dcBut录入试题"));
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmTianJia")});
    QVERIFY(EditQuestionId.isEmpty());
    QCOMPARE(CurrentPaper.名称, QStringLiteral("卷"));
}

void TestFrmLogin::paperManagementRecountsFirst()
{
    addPaper(QStringLiteral("P1"), QStringLiteral("卷"), QStringLiteral("10"), 0);
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P1"));
    addQuestion(QStringLiteral("Q2"), QStringLiteral("P1"));
    open();
    int countWhenOpened = -1;
    bool busyWhileOpen = false;
    m_launcher->setOnOpen([&](const QString&) {
        // Read while the window is being opened. After the click the count would be 2 as well if
        // the recount came too late.
        countWhenOpened = scalarInt(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'P1'"));
        busyWhileOpen = ui::busyPointerOn(m_window.get());
        return QString();
    });

    click(QStringLiteral("dcBut试卷管理"));
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmShiJuanBiao")});
    QCOMPARE(countWhenOpened, 2);
    QVERIFY(busyWhileOpen);
    QVERIFY(!ui::busyPointerOn());
}

// Both windows open in the order of the clicks, and the pointer is normal again afterwards.
void TestFrmLogin::plainLocalCommands()
{
    open();
    click(QStringLiteral("dcBut设置"));
    click(QStringLiteral("dcButYaSuo"));
    QCOMPARE(m_launcher->opened(), (QStringList{QStringLiteral("FrmUserGL"), QStringLiteral("FrmSuoJian")}));
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmLogin::busyPointerOnlyOverMainWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("paper management") << "dcBut试卷管理";
    QTest::newRow("optimise") << "dcButYaSuo";
    // With an empty bank this command goes on to the settings window, so that path is covered as
    // well as the direct ones.
    QTest::newRow("in order, no rows: settings window") << "dcBut顺序学习";
}

void TestFrmLogin::busyPointerOnlyOverMainWindow()
{
    QFETCH(QString, button);
    open();
    // Both variables start at the value that would fail, so a hook that does not run cannot pass
    // unnoticed.
    bool programWide = true;
    Qt::CursorShape overMain = Qt::ArrowCursor;
    m_launcher->setOnOpen([&](const QString&) {
        // An override cursor applies to every window of the program. The busy pointer is therefore
        // to be set on the main window alone.
        programWide = QGuiApplication::overrideCursor() != nullptr;
        overMain = m_window->cursor().shape();
        return QString();
    });

    click(button);
    QCOMPARE(m_launcher->opened().size(), 1);
    // The window opened meanwhile keeps its normal pointer.
    QVERIFY(!programWide);
    QCOMPARE(overMain, Qt::BusyCursor);
    // The main window's own cursor must be the arrow again once the opened window has returned.
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

void TestFrmLogin::unregisteredWindowOpensNothing()
{
    m_launcher.reset();   // the real launcher: nothing is registered in this test
    open();
    // Expecting the warning also makes it compulsory: Qt Test fails the test if the message does
    // not appear. It must be announced before the click.
    QTest::ignoreMessage(QtWarningMsg, "ui::createWindow: no window registered as FrmUserGL");
    click(QStringLiteral("dcBut设置"));
    QVERIFY(m_window->isVisible());
    // With nothing to show, no modal window may be left behind that would block the main window.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// The user labels open the help and the credit labels the remote login for an administrator at any
// level, even 0. The network label also asks for level 8. For other users nothing opens, even at
// level 9.
void TestFrmLogin::adminShortcuts_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("opens");

    const QString admin1 = QString::fromUtf8(brx::settings::AdminAccount1);
    const QString admin2 = QString::fromUtf8(brx::settings::AdminAccount2);
    QTest::newRow("user label, admin 1") << admin1 << 1 << "Lab用户" << "FrmHelp";
    QTest::newRow("user name, admin 2") << admin2 << 7 << "LabUser" << "FrmHelp";
    QTest::newRow("credit label, admin level 7") << admin2 << 7 << "Lab信誉" << "FrmYcZhuCe";
    QTest::newRow("credit value, admin level 0") << admin1 << 0 << "LabXYD" << "FrmYcZhuCe";
    QTest::newRow("network label, admin level 7") << admin1 << 7 << "LabNet" << "";
    QTest::newRow("network label, admin level 8") << admin1 << 8 << "LabNet" << "FrmYcZhuCe";
    QTest::newRow("ordinary user, level 9, user") << "zhang" << 9 << "LabUser" << "";
    QTest::newRow("ordinary user, level 9, credit") << "zhang" << 9 << "LabXYD" << "";
    QTest::newRow("ordinary user, level 9, network") << "zhang" << 9 << "LabNet" << "";
}

void TestFrmLogin::adminShortcuts()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(QString, label);
    QFETCH(QString, opens);
    m_network->setConnected(false);   // the shortcuts do not test the network
    open();
    // Set after open(), which loads the local user and would overwrite both values.
    CurrentUser.用户号 = user;
    CurrentUser.信誉度 = std::uint8_t(level);

    click(label);
    // An empty name stands for no window. It has to become an empty list, because a list holding
    // one empty string would not be equal to it.
    QCOMPARE(m_launcher->opened(), opens.isEmpty() ? QStringList() : QStringList{opens});
    QCOMPARE(m_messages->count(), 0);
}

// ---- Remote work ----------------------------------------------------------------

void TestFrmLogin::remoteCommandsWithoutNetwork_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("busyDuringMessage");
    QTest::newRow("remote login") << "dcBut注册" << true;
    QTest::newRow("upload") << "dcBut上传试题" << true;
    QTest::newRow("download") << "dcBut下载试题" << true;
    QTest::newRow("online exam") << "dcBut在线考试" << false;
    QTest::newRow("server address") << "dcBut服务器" << false;
}

void TestFrmLogin::remoteCommandsWithoutNetwork()
{
    QFETCH(QString, button);
    QFETCH(bool, busyDuringMessage);
    open();
    // The connection drops after the last redraw: the buttons are enabled.
    m_network->setConnected(false);
    // All three connection strings lead nowhere, so a command that went on in spite of the missing
    // network would give itself away with a second message.
    RemoteConnStr = RemoteConnStrMain = RemoteConnStrBackup = DeadServer;
    // An arbitrary date, set so that any attempt to read or clear the server's clock would show.
    ServerToday = QDateTime(QDate(2024, 3, 1), QTime(8, 0));

    click(button);
    QCOMPARE(m_messages->texts(), QStringList{NoNetwork});
    QCOMPARE(m_messages->messages().last().busyPointerOn, busyDuringMessage);
    QVERIFY(m_launcher->opened().isEmpty());
    QVERIFY(!ui::busyPointerOn());
    // No server was contacted.
    QCOMPARE(ServerToday, QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
}

void TestFrmLogin::homePageNeedsNoTest()
{
    ui::WebOpenerRecorder web;
    open();
    VersionRow.链接域名 = QStringLiteral("https://www.example.com/");
    // The connection goes after open(), so the button is still enabled. The address is passed on
    // without a network test, and no message appears.
    m_network->setConnected(false);

    click(QStringLiteral("dcBut联机服务"));
    QCOMPARE(web.opened(), QStringList{QStringLiteral("https://www.example.com/")});
    QCOMPARE(m_messages->count(), 0);
}

// Without network the update window opens all the same, with the server's
// versions at 0.
void TestFrmLogin::versionLabelOpensUpdateWindow()
{
    open();
    m_network->setConnected(false);
    // A leftover from an earlier check. It must be set back to 0, or the update window would show
    // a version nobody has just read.
    RemoteProgramVersion = 7;
    click(QStringLiteral("Lab版本"));
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmFar")});
    QCOMPARE(RemoteProgramVersion, 0.0f);
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!ui::busyPointerOn());
}

// Two messages follow one another here. The column concerns the second: upload and download keep
// the busy pointer on, the others have already turned it off.
void TestFrmLogin::remoteCommandsServerUnreachable_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("busyDuringServerMessage");
    QTest::newRow("remote login") << "dcBut注册" << false;
    QTest::newRow("upload") << "dcBut上传试题" << true;
    QTest::newRow("download") << "dcBut下载试题" << true;
    QTest::newRow("online exam") << "dcBut在线考试" << false;
}

void TestFrmLogin::remoteCommandsServerUnreachable()
{
    QFETCH(QString, button);
    QFETCH(bool, busyDuringServerMessage);
    open();
    RemoteConnStr = RemoteConnStrMain = DeadServer;
    // Leads to the same dead address but is a different text, so the check further down can tell
    // which of the two strings was tried last.
    RemoteConnStrBackup = DeadServer + QStringLiteral(" application_name=backup");
    RemoteMode = true;

    click(button);
    // The order is fixed: first the connection attempt reports that both strings failed, then the
    // command reports that it cannot go on.
    QCOMPARE(m_messages->texts(), (QStringList{BothFailed, RemoteDbErrorText}));
    QVERIFY(m_messages->messages().at(0).busyPointerOn);
    QCOMPARE(m_messages->messages().at(1).busyPointerOn, busyDuringServerMessage);
    QVERIFY(m_launcher->opened().isEmpty());
    QVERIFY(!ui::busyPointerOn());
    QCOMPARE(RemoteConnStr, RemoteConnStrBackup);
    // The server's date is emptied after a failed attempt, so no earlier value can pass for the
    // current one.
    QCOMPARE(ServerToday, EmptyDate());
}

// A user who is not logged in remotely is sent to the login window by the first three commands and
// reaches the real window once logged in. The online exam has its own login.
void TestFrmLogin::remoteCommandsOnBackupServer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("remoteMode");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<bool>("busyWhileOpen");
    QTest::newRow("remote login, local") << "dcBut注册" << false << "FrmYcZhuCe" << true;
    QTest::newRow("remote login, logged in") << "dcBut注册" << true << "FrmYcUser1" << true;
    QTest::newRow("upload, local") << "dcBut上传试题" << false << "FrmYcZhuCe" << true;
    QTest::newRow("upload, logged in") << "dcBut上传试题" << true << "FrmShiJuanUp" << false;
    QTest::newRow("download, local") << "dcBut下载试题" << false << "FrmYcZhuCe" << true;
    QTest::newRow("download, logged in") << "dcBut下载试题" << true << "FrmXiaZaiSJ" << true;
    QTest::newRow("online exam, local") << "dcBut在线考试" << false << "FrmKsDengLu" << false;
    QTest::newRow("server address") << "dcBut服务器" << false << "FrmCnnLocal" << false;
}

void TestFrmLogin::remoteCommandsOnBackupServer()
{
    QFETCH(QString, button);
    QFETCH(bool, remoteMode);
    QFETCH(QString, opens);
    QFETCH(bool, busyWhileOpen);
    CentralServer server;
    BRX_REQUIRE_CENTRAL(server);
    // The paper belongs to the current user. Without one he may upload, the upload command would
    // stop with a message.
    addPaper(QStringLiteral("P1"), QStringLiteral("卷"), QStringLiteral("10"), 0);
    open();
    // The main server is dead and the backup works, so every command that contacts a server has to
    // go through the switch.
    RemoteConnStr = RemoteConnStrMain = DeadServer;
    RemoteConnStrBackup = server.conninfo();
    RemoteMode = remoteMode;
    ServerToday = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    bool busy = !busyWhileOpen;
    m_launcher->setOnOpen([&](const QString&) {
        busy = ui::busyPointerOn(m_window.get());
        return QString();
    });

    click(button);
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_launcher->opened(), QStringList{opens});
    QCOMPARE(busy, busyWhileOpen);
    QVERIFY(!ui::busyPointerOn());
    // The server address command opens its window without contacting a server, so neither the
    // switch nor the clock can be expected of it.
    if (button != QStringLiteral("dcBut服务器")) {
        // Switched silently to the backup, which answered with its clock.
        QCOMPARE(RemoteConnStr, server.conninfo());
        // Yesterday is accepted too, so a server clock in another time zone, or midnight passing
        // during the run, does not fail the test.
        QVERIFY(ServerToday.date() >= QDate::currentDate().addDays(-1));
    }
}

// The one paper belongs to "wang". Level 8 or an administrator account counts all papers, other
// users their own, so "zhang" finds one at level 8 and none at 7.
void TestFrmLogin::uploadCountsPapersByRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("opens");
    const QString admin2 = QString::fromUtf8(brx::settings::AdminAccount2);
    QTest::newRow("level 8 counts every paper") << "zhang" << 8 << true;
    QTest::newRow("level 7 counts own papers") << "zhang" << 7 << false;
    QTest::newRow("administrator at level 1") << admin2 << 1 << true;
    QTest::newRow("owner") << "wang" << 1 << true;
}

void TestFrmLogin::uploadCountsPapersByRights()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(bool, opens);
    CentralServer server;
    BRX_REQUIRE_CENTRAL(server);
    // Stored with a count of 0 and given one question below, so the test can see whether the
    // recount has run.
    addPaper(QStringLiteral("P1"), QStringLiteral("王的卷"), QStringLiteral("10"), 0, 0, QStringLiteral("wang"));
    addQuestion(QStringLiteral("Q1"), QStringLiteral("P1"));
    open();
    RemoteConnStr = RemoteConnStrMain = RemoteConnStrBackup = server.conninfo();
    RemoteMode = true;
    // Set after open(), as loading the window resets the shared user to the local one.
    CurrentUser.用户号 = user;
    CurrentUser.信誉度 = std::uint8_t(level);
    int countWhenOpened = -1;
    m_launcher->setOnOpen([&](const QString&) {
        // Read while the upload window opens, because the recount has to be finished by then.
        countWhenOpened = scalarInt(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'P1'"));
        return QString();
    });

    click(QStringLiteral("dcBut上传试题"));
    if (opens) {
        QCOMPARE(m_messages->count(), 0);
        QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmShiJuanUp")});
        QCOMPARE(countWhenOpened, 1);   // every paper recounted first
    } else {
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("本地[试卷库]中没有你可上传的试卷，请进行其它操作！")});
        QVERIFY(m_launcher->opened().isEmpty());
    }
    QVERIFY(!ui::busyPointerOn());
}

// ---- Unload ------------------------------------------------------------------------

void TestFrmLogin::closingEndsEveryWindow()
{
    open();
    auto* other = new QDialog;
    // Deleting on close lets the test see from outside that the dialog was closed. It also
    // requires the dialog to be created with new.
    other->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> watch(other);
    other->show();

    m_window->close();
    QVERIFY(!m_window->isVisible());
    // The deletion is carried out by the event loop after the close, so the check is repeated
    // while events are processed. The QPointer turns null as soon as the dialog is gone.
    QTRY_VERIFY(watch.isNull());
}

QTEST_MAIN(TestFrmLogin)
#include "tst_frmlogin.moc"
