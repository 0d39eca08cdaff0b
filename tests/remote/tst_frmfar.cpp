// The remote update window: versions and verdicts, the maintainer's buttons,
// and the update of the base parameters from a central bank of the test's own.
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "core/VokJiaMiStr.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/WebOpener.h"
#include "remote/FrmFar.h"
#include "remote/VokSqlKu.h"
#include "remote/RemoteWindows.h"
#include "brx_settings.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Used by the texts below, so it must stay above them: these objects are built in the order they
// are written.
const QString crlf = QStringLiteral("\r\n");
const QString LatestProgram = QStringLiteral("本地主程序已是最新的版本了， OK！");
const QString NewerLocalProgram = QStringLiteral("请留意：本地主程序版本比远程的还要新！！！");
const QString ProgramDesign = QStringLiteral("下载新程序包后，卸载本机澜舟智苑程序，再安装最新的程序包。当程序版本前面数字相同时，可选择保留原数据库，否则必须覆盖旧数据库。");
const QString NoProgramVersion = QStringLiteral("未能连接远程服务器，无法获知主程序的最新版本！");
// Shown whenever the two program versions differ, in either direction. It takes precedence over
// the comparison of the base versions.
const QString ProgramFirst = QStringLiteral("无法升级本地基础数据库。请先升级主程序文件，再升级本地数据库！");
const QString UpdateOffered = QStringLiteral("远程数据库中有较新版本了，可以升级本地基础参数数据库。");
const QString TooFarApart = QStringLiteral("无法升级：因本地数据库版本与远程版本相差太大了！数据库格式不同？") + crlf
    + QStringLiteral("请先升级主程序文件，必须覆盖旧的数据库文件后，再来升级本地数据库！");
const QString BaseLatest = QStringLiteral("本地基础数据库已经是最新的版本了，OK！");
const QString NoBaseVersion = QStringLiteral("未能连接远程服务器，无法升级本地基础参数数据库！");
const QString Question = QStringLiteral(" 是否要连接远程服务器，来同步本地的基础参数数据库？") + crlf + crlf
    + QStringLiteral(" 参数同步后，如本地试卷运行出错，需删除此试卷后重新下载。") + crlf + crlf
    + QStringLiteral(" 这需花费几分钟时间，请耐心等待，期间不要操作或中断程序！");
const QString Done = QStringLiteral("已顺利完成【同步公用参数】任务！（包括五个列表及版本表数据）") + crlf + crlf
    + QStringLiteral("如本地某试卷运行出错，需删除此试卷后，重新下载此试卷。");
// Ends the message of either failed update step, so the expected texts in updateStops_data are put
// together the same way.
const QString Later = crlf + crlf + QStringLiteral("-- 请过会儿再进行该项操作？");

// Both the visibility test and the test of the rights at each click walk this list, so a button
// added here is covered by both.
const QStringList MaintainerButtons = {"dcButTest0", "dcButTest1", "dcButTest2", "dcButTest3",
                                       "dcButTest4", "dcButTest5", "dcButTest6", "dcBut初始化版本表"};

// Makes the form in which the server's version row carries its connection strings; the update has
// to decipher them with the same key.
QString enciphered(const QString& plain)
{
    return SeededXorEncipher(plain, brx::settings::CipherKey);
}

// A password in a connection string; the certificate login ignores it.
const QString ShownPassword = QStringLiteral("Sekr3tPassw0rd");

} // namespace

// Covers two stages of the window. On opening it compares the remembered remote versions with the
// local ones and sets verdicts and buttons from them, so tests set the version globals before
// open. A click then does the real work against the fixture's server, with messages recorded and
// the network state decided by the test. Tests change rights, network or server after opening to
// prove that a click checks again.
class TestFrmFar : public QObject, public testsupport::WindowTest<FrmFar> {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first init. openUpdateWindow relies on it when it asks whether FrmFar
    // is registered.
    void initTestCase() { RegisterRemoteWindows(); }
    void init();
    void cleanup();

    void load_data();
    void load();
    void openUpdateWindow_data();
    void openUpdateWindow();
    void webButtonsAndContactLine();
    void maintainerButtons_data();
    void maintainerButtons();
    void maintainerChecksAtTheClick();
    void everyMaintainerButtonChecksAtTheClick_data();
    void everyMaintainerButtonChecksAtTheClick();
    void connectionTestsMaskThePassword();
    void updateDerivesTheStringsAnew();
    void updateStops_data();
    void updateStops();

private:
    QString label(const QString& name) const { return control<QLabel>(name)->text(); }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    // The server publishes base version 1.5; the bank has 1.
    void publishNewBase();

    RemoteUserFixture m_fx;
    // Decides whether the program believes it is online, whatever the real machine's state is.
    std::unique_ptr<ui::NetworkStateOverride> m_network;
};

void TestFrmFar::init()
{
    m_fx.setUp();
    // Checks that fail inside setUp leave only setUp, so the failure has to be asked for here.
    if (QTest::currentTestFailed())
        return;
    m_messages = std::make_unique<ui::MessageRecorder>();
    // Starts every test online; only the rows about a missing network switch it off.
    m_network = std::make_unique<ui::NetworkStateOverride>(true);
    VersionRow.备注 = QStringLiteral("联系管理员：admin@example.com");
    VersionRow.链接域名 = QStringLiteral("https://www.example.com/");
    VersionRow.升级地址 = QStringLiteral("https://www.example.com/download");
}

// The window closes while the recorder and the network override are still there, so nothing it
// does on the way out reaches a real message box or the real network state.
void TestFrmFar::cleanup()
{
    closeWindow();
    m_messages.reset();
    m_network.reset();
    m_fx.tearDown();
}

// Sets both sides: the server's row, which the update reads, and the globals, which the window
// reads on opening. The program versions are made equal because any difference would block the
// base update. From 1 to 1.5 the whole number stays the same, so the update is offered.
void TestFrmFar::publishNewBase()
{
    m_fx.admin(QStringLiteral("UPDATE 版本表 SET 新版号 = 1.5"));
    RemoteProgramVersion = ProgramVersion;
    RemoteBaseVersion = 1.5f;
}

// The program versions are judged first and the base versions only when those match. A version of
// 0 means it could not be learned.
void TestFrmFar::load_data()
{
    QTest::addColumn<float>("remoteProgram");
    QTest::addColumn<float>("remoteBase");
    QTest::addColumn<float>("localBase");
    QTest::addColumn<QString>("programVerdict");
    QTest::addColumn<QString>("baseVerdict");
    QTest::addColumn<bool>("downloadPage");
    QTest::addColumn<bool>("update");

    const float same = 7.6f;
    // Both base versions have the whole number 1 and the remote one is higher, so this is the one
    // row that enables the update button.
    QTest::newRow("same generation, newer base") << same << 1.25f << 1.2f << LatestProgram << UpdateOffered << false << true;
    // The gap is only 0.1, yet the whole number goes from 1 to 2, and that is what makes the
    // databases too far apart.
    QTest::newRow("later generation") << same << 2.0f << 1.9f << LatestProgram << TooFarApart << false << false;
    QTest::newRow("same base") << same << 1.0f << 1.0f << LatestProgram << BaseLatest << false << false;
    // A remote base older than the local one is treated like an equal one: nothing to do and no
    // warning.
    QTest::newRow("older remote base") << same << 0.9f << 1.0f << LatestProgram << BaseLatest << false << false;
    // The base alone would qualify, 1.25 against 1.2, but the newer program must come first. Only
    // the download button is enabled.
    QTest::newRow("newer remote program") << 7.7f << 1.25f << 1.2f << ProgramDesign << ProgramFirst << true << false;
    QTest::newRow("older remote program") << 7.5f << 1.25f << 1.2f << NewerLocalProgram << ProgramFirst << false << false;
    // With the remote program version unknown the download page stays available, so the user can
    // still look for a newer package.
    QTest::newRow("server off") << 0.0f << 0.0f << 1.0f << NoProgramVersion << NoBaseVersion << true << false;
    // The program version arrived but the base version did not, so the base verdict needs its own
    // test for 0.
    QTest::newRow("base version missing") << same << 0.0f << 1.0f << LatestProgram << NoBaseVersion << false << false;
}

void TestFrmFar::load()
{
    QFETCH(float, remoteProgram);
    QFETCH(float, remoteBase);
    QFETCH(float, localBase);
    QFETCH(QString, programVerdict);
    QFETCH(QString, baseVerdict);
    QFETCH(bool, downloadPage);
    QFETCH(bool, update);
    // All three values are set before open, because the labels, verdicts and buttons are worked
    // out from them when the window opens.
    RemoteProgramVersion = remoteProgram;
    RemoteBaseVersion = remoteBase;
    VersionRow.新版号 = localBase;

    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("澜舟智苑  ---  远程连接服务器  ---  更新本地程序软件及基础参数数据库"));
    QCOMPARE(label(QStringLiteral("LabPrgVer")), QStringLiteral("7.600"));
    // Three decimals are shown, so 1.25 reads 1.250 and a missing version reads 0.000.
    QCOMPARE(label(QStringLiteral("LabFarPrgVer")), QString::number(remoteProgram, 'f', 3));
    QCOMPARE(label(QStringLiteral("LabSqlVer")), QString::number(localBase, 'f', 3));
    QCOMPARE(label(QStringLiteral("LabFarSqlVer")), QString::number(remoteBase, 'f', 3));
    QCOMPARE(label(QStringLiteral("LabelRead1")), programVerdict);
    QCOMPARE(label(QStringLiteral("LabelRead2")), baseVerdict);
    QCOMPARE(label(QStringLiteral("LabelRead3")), VersionRow.备注);
    QVERIFY(button(QStringLiteral("dcButWwwBaiDu"))->isEnabled());
    QCOMPARE(button(QStringLiteral("dcButWwwTarn"))->isEnabled(), downloadPage);
    QCOMPARE(button(QStringLiteral("dcButUpdate"))->isEnabled(), update);
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!ui::busyPointerOn());
    // One picture is enough; this row is the one with the update button enabled.
    if (QByteArray(QTest::currentDataTag()) == "same generation, newer base")
        saveScreenshot(m_window.get(), QStringLiteral("FrmFar.png"));
}

void TestFrmFar::openUpdateWindow_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<float>("program");
    QTest::addColumn<int>("messages");

    QTest::newRow("server answers") << true << true << 7.6f << 0;
    QTest::newRow("server down") << true << false << 0.0f << 1;
    // The server could answer here, yet the versions end at 0 and no message appears: without a
    // network the user is not told about the server.
    QTest::newRow("no network") << false << true << 0.0f << 0;
}

void TestFrmFar::openUpdateWindow()
{
    QFETCH(bool, network);
    QFETCH(bool, serverUp);
    QFETCH(float, program);
    QFETCH(int, messages);
    m_network->setConnected(network);
    if (!serverUp)
        RemoteUserFixture::useServer(DeadServer);
    // Neither side has version 9, so a value left over from before the call cannot pass for a
    // fresh one.
    RemoteProgramVersion = 9;
    RemoteBaseVersion = 9;
    ui::LauncherRecorder launcher;
    // Starts as true so that the check below fails if the callback never runs. The pointer must be
    // back to normal by the time the window is asked for.
    bool busyWhileOpening = true;
    launcher.setOnOpen([&](const QString&) {
        busyWhileOpening = ui::busyPointerOn();
        return QString();
    });

    OpenUpdateWindow();
    QCOMPARE(launcher.opened(), QStringList{QStringLiteral("FrmFar")});
    QVERIFY(!busyWhileOpening);
    QCOMPARE(RemoteProgramVersion, program);
    QCOMPARE(RemoteBaseVersion, program > 0 ? 1.0f : 0.0f);
    // The server's date is empty exactly when no version came back, so date and versions are set
    // or cleared together.
    QCOMPARE(ServerToday == EmptyDate(), program == 0);
    QCOMPARE(m_messages->count(), messages);
    QVERIFY(ui::isWindowRegistered(QStringLiteral("FrmFar")));
}

void TestFrmFar::webButtonsAndContactLine()
{
    // Any newer remote program will do. It enables the download button, which would ignore the
    // click otherwise.
    RemoteProgramVersion = 7.7f;
    open();
    ui::WebOpenerRecorder web;
    click(QStringLiteral("dcButWwwBaiDu"));
    click(QStringLiteral("dcButWwwTarn"));
    click(QStringLiteral("LabelRead3"));
    // The order of the list is the order of the clicks: search page, download address, then the
    // contact line's link.
    QCOMPARE(web.opened(), (QStringList{ui::webAddressUrl(QString::fromUtf8(brx::settings::NewVersionSearchAddress)),
                                        ui::webAddressUrl(VersionRow.升级地址), ui::webAddressUrl(VersionRow.链接域名)}));
}

// The account and the level must both fit: the first administrator fails at level 8, and the
// second fails even at level 9.
void TestFrmFar::maintainerButtons_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");

    QTest::newRow("first administrator, level 9") << AdminAccount1() << 9 << true;
    QTest::newRow("first administrator, level 8") << AdminAccount1() << 8 << false;
    QTest::newRow("second administrator, level 9") << AdminAccount2() << 9 << false;
    QTest::newRow("other user, level 9") << "Zhang01" << 9 << false;
}

void TestFrmFar::maintainerButtons()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(bool, shown);
    // Logging in comes before open, since the window decides on opening whether to show the
    // buttons.
    RemoteUserFixture::logInAs(user, QStringLiteral("pw"), level);
    open();
    for (const QString& name : MaintainerButtons)
        QCOMPARE(button(name)->isVisible(), shown);
    QCOMPARE(button(QStringLiteral("dcBut初始化版本表"))->toolTip(), QStringLiteral("管理员专用---初始化版本表"));
    if (shown)
        saveScreenshot(m_window.get(), QStringLiteral("FrmFar-maintainer.png"));
}

void TestFrmFar::maintainerChecksAtTheClick()
{
    RemoteUserFixture::logInAs(AdminAccount1(), QStringLiteral("pw"), 9);
    // Memory and table both get an address, so that the reset has something to clear.
    VersionRow.原版说明 = QStringLiteral("10.0.0.8");
    SavePrivateServerAddress(VersionRow.原版说明);
    open();

    // Writing the four parameters has nothing behind it.
    click(QStringLiteral("dcButTest5"));
    // No answer was queued, and the question goes through as a yes. The result reads False because
    // no parameter was written, which is the expected outcome.
    QCOMPARE(m_messages->texts(), (QStringList{QStringLiteral("是否将几个参数（程序代码中单独定制）写入本地版本表中？"),
                                                  QStringLiteral("已写入本地版本表几个参数： False")}));
    QCOMPARE(m_messages->messages().first().request.title, QStringLiteral("程序员：写入本地版本表?"));
    // Emptied after each step, so that every comparison sees the messages of its own click and no
    // earlier ones.
    m_messages->clear();

    click(QStringLiteral("dcBut初始化版本表"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("已经初始化！")});
    // The reset also drops the private server's address held in memory, without a restart.
    QCOMPARE(VersionRow.原版说明, QString());
    m_messages->clear();

    // The level is checked again at each click.
    CurrentUser.信誉度 = 8;
    for (const char* name : {"dcButTest5", "dcButTest6", "dcBut初始化版本表"})
        click(QString::fromUtf8(name));
    // Three clicks give the refusal three times, and no question is asked before it.
    QCOMPARE(m_messages->texts(), QStringList(3, QStringLiteral("需要特殊权限！")));
    m_messages->clear();

    // A reset that fails is not reported as done.
    CurrentUser.信誉度 = 9;
    // Takes away the row that the reset works on. The level is back at 9, so the failure comes
    // from the table and not from the rights.
    db::Connection::open(LocalConnStr).execute(QStringLiteral("DELETE FROM 版本表"));
    click(QStringLiteral("dcBut初始化版本表"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("未能初始化版本表！")});
}

// The window may outlive the rights it was opened with: each of the eight
// buttons asks again, and does nothing for anyone but the first administrator
// account at level 9.
void TestFrmFar::everyMaintainerButtonChecksAtTheClick_data()
{
    QTest::addColumn<QString>("name");
    // One row for each button, so a failure names the button that let the click through.
    for (const QString& name : MaintainerButtons)
        QTest::newRow(qPrintable(name)) << name;
}

void TestFrmFar::everyMaintainerButtonChecksAtTheClick()
{
    QFETCH(QString, name);
    // Full rights at first, so the buttons are visible and can be clicked; the level drops only
    // after the window is open.
    RemoteUserFixture::logInAs(AdminAccount1(), QStringLiteral("pw"), 9);
    open();
    const QString contact = label(QStringLiteral("LabelRead3"));
    CurrentUser.信誉度 = 8;
    const float version = RemoteProgramVersion;
    RemoteProgramVersion = -1;   // a connection test would set it
    m_messages->clear();
    click(name);

    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("需要特殊权限！")});
    // One of the buttons writes into this line, so unchanged text shows that its work was not done
    // either.
    QCOMPARE(label(QStringLiteral("LabelRead3")), contact);
    QCOMPARE(RemoteProgramVersion, -1.0f);
    // The global outlives the test, so the marker value is taken out again.
    RemoteProgramVersion = version;
}

void TestFrmFar::connectionTestsMaskThePassword()
{
    RemoteUserFixture::logInAs(AdminAccount1(), QStringLiteral("pw"), 9);
    const QString& password = ShownPassword;
    // The password within the first 30 characters.
    RemoteConnStrMain = QStringLiteral("password='") + password + QStringLiteral("' ") + m_fx.server->conninfo();
    // One live and one dead string, so a single run shows both the good and the bad result.
    RemoteConnStrBackup = DeadServer;
    RemoteConnStr = RemoteConnStrMain;
    open();

    click(QStringLiteral("dcButTest0"));
    click(QStringLiteral("dcButTest1"));
    click(QStringLiteral("dcButTest4"));
    const QStringList texts = m_messages->texts();
    // Three clicks but two messages: dcButTest4 writes to the contact line instead.
    QCOMPARE(texts.size(), 2);
    // The display is limited to 30 characters, counted after masking: "password=*** " takes 13 and
    // leaves 17 for the rest. Cutting first would leave only 4, since the unmasked beginning is 26
    // characters long.
    QCOMPARE(texts.at(0), QStringLiteral("password=*** ") + m_fx.server->conninfo().left(17) + crlf + crlf
                              + QStringLiteral("OK OK OK OK"));
    QCOMPARE(texts.at(1), DeadServer.left(30) + crlf + crlf + QStringLiteral("Error  Error"));
    const QString shown = label(QStringLiteral("LabelRead3"));
    QCOMPARE(shown, QStringLiteral("前导字串为：password=*** ") + m_fx.server->conninfo().left(17));
    // Looks for the first four letters only, so a password cut off part-way would be caught as
    // well.
    for (const QString& text : texts + QStringList{shown})
        QVERIFY(!text.contains(password.left(4)));
    // The test of a string not in use moves the server values all the same.
    QCOMPARE(RemoteProgramVersion, 0.0f);
    // The dead string was tried last, but a test must not change which string the program uses.
    QCOMPARE(RemoteConnStr, RemoteConnStrMain);
}

void TestFrmFar::updateDerivesTheStringsAnew()
{
    const QString main = m_fx.server->conninfo();
    // Leads to the same server but differs as text, so the two derived strings cannot be mistaken
    // for each other.
    const QString backup = main + QStringLiteral(" application_name=backup");
    QVERIFY(!enciphered(main).isEmpty() && !enciphered(backup).isEmpty());
    // The server's row brings new strings and a new contact line. All of them must reach
    // VersionRow and the connection strings without a restart.
    m_fx.admin(QStringLiteral("UPDATE 版本表 SET SQL数据库 = ?, SQL串地址 = ?, 备注 = '新的联系方式'"),
               {enciphered(main), enciphered(backup)});
    // A difficulty that the local bank lacks; finding it there at the end proves that the lists
    // were copied.
    m_fx.admin(QStringLiteral("INSERT INTO 列难度 (排序, 编号, 名称) VALUES (99, '9', '极难')"));
    publishNewBase();
    // A private server in use beforehand.
    RemoteUserFixture::useServer(main + QStringLiteral(" application_name=private"));
    open();
    QVERIFY(button(QStringLiteral("dcButUpdate"))->isEnabled());
    // Collected over every message, so one moment without the busy pointer, even during the
    // question, turns it false for good.
    bool busyThroughout = true;
    m_messages->setOnShow([&](const ui::MessageRequest&) { busyThroughout = busyThroughout && ui::busyPointerOn(); });

    click(QStringLiteral("dcButUpdate"));
    // No answer is queued, so the question passes as a yes and the update runs to its end.
    QCOMPARE(m_messages->texts(), (QStringList{Question, Done}));
    QCOMPARE(m_messages->messages().at(0).request.title, QStringLiteral("同步公用参数？"));
    QCOMPARE(m_messages->messages().at(1).request.title, QStringLiteral("提示："));
    QVERIFY(busyThroughout);
    QVERIFY(!ui::busyPointerOn());
    QCOMPARE(RemoteConnStrMain, main);
    QCOMPARE(RemoteConnStrBackup, backup);
    // The private string used before the click has gone: after an update the main string from the
    // new row is in use.
    QCOMPARE(RemoteConnStr, main);
    QCOMPARE(VersionRow.新版号, 1.5f);
    QCOMPARE(VersionRow.备注, QStringLiteral("新的联系方式"));
    QCOMPARE(label(QStringLiteral("LabSqlVer")), QStringLiteral("1.500"));
    QCOMPARE(label(QStringLiteral("LabelRead2")), QStringLiteral("OK OK OK !"));
    // Local and remote are now equal, so the button is switched off at once and the same update
    // cannot be started twice.
    QVERIFY(!button(QStringLiteral("dcButUpdate"))->isEnabled());
    // Reads the local bank through a connection of its own, so it sees what was stored and not
    // what the window holds.
    db::Connection local = db::Connection::open(LocalConnStr);
    QCOMPARE(local.scalar(QStringLiteral("SELECT 名称 FROM 列难度 WHERE 编号 = '9'")).toString(), QStringLiteral("极难"));
}

void TestFrmFar::updateStops_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("texts");   // "*" stands for the server link's own message

    // The network is checked before the question, so this row shows no question at all.
    QTest::newRow("no network") << "network" << QStringList{QStringLiteral("请检查网络连接是否正常？等网络恢复正常后再操作！")};
    // Two messages: the link reports for itself first, then the window adds its general text. The
    // question is not reached.
    QTest::newRow("server down") << "server" << QStringList{QStringLiteral("*"), RemoteDbErrorText};
    QTest::newRow("answered No") << "no" << QStringList{Question};
    // Either failing step gives its own text and ends the run, so no second error and no success
    // message follows.
    QTest::newRow("lists fail") << "lists"
                                << QStringList{Question, QStringLiteral("进行【同步五个列表参数】过程中出现错误？") + Later};
    QTest::newRow("row fails") << "row" << QStringList{Question, QStringLiteral("进行【同步版本参数】过程中出现错误？") + Later};
}

void TestFrmFar::updateStops()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, texts);
    // Must come before open, or the update button would be disabled and the click would do
    // nothing.
    publishNewBase();
    open();
    const QString inUse = RemoteConnStr;
    // Every fault is put in after the window has opened, so the update is on offer and the trouble
    // is first met at the click.
    if (failure == QLatin1String("network"))
        m_network->setConnected(false);
    if (failure == QLatin1String("server"))
        RemoteUserFixture::useServer(DeadServer);
    if (failure == QLatin1String("no"))
        m_messages->queueAnswer(ui::Result::No);
    if (failure == QLatin1String("lists"))
        m_fx.admin(QStringLiteral("DELETE FROM 列类别"));
    if (failure == QLatin1String("row")) {
        // The column refuses NULL until the constraint is dropped, so these two statements cannot
        // change places.
        m_fx.admin(QStringLiteral("ALTER TABLE 版本表 ALTER 备注 DROP NOT NULL"));
        m_fx.admin(QStringLiteral("UPDATE 版本表 SET 备注 = NULL"));
    }

    click(QStringLiteral("dcButUpdate"));
    QStringList shown = m_messages->texts();
    // The link's own message is not compared word for word here; only its place in front of the
    // general text counts.
    if (texts.first() == QLatin1String("*"))
        shown.first() = QStringLiteral("*");
    QCOMPARE(shown, texts);
    QVERIFY(!ui::busyPointerOn());
    // The version stays at 1 on every path that stops, so an unfinished update is never taken for
    // a finished one and can be offered again.
    QCOMPARE(VersionRow.新版号, 1.0f);
    QCOMPARE(label(QStringLiteral("LabelRead2")), UpdateOffered);
    // The server row replaced the string itself, so the comparison would say nothing there.
    if (failure != QLatin1String("server"))
        QCOMPARE(RemoteConnStr, inUse);
}

QTEST_MAIN(TestFrmFar)
#include "tst_frmfar.moc"
