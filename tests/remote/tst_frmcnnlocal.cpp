// The private server window: which connection strings are left in use and
// which address is stored. The private server is the throwaway server's bank
// behind a loopback forwarder on port 3873 (skipped when the port is taken).
#include "LoopbackForwarder.h"
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "core/VokJiaMiStr.h"
#include "platform/ui/WebOpener.h"
#include "platform/ui/Controls.h"
#include "remote/FrmCnnLocal.h"
#include "remote/VokSqlKu.h"
#include "brx_settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Objects at namespace scope in one file are built from top to bottom, and the texts below are
// joined from crlf and NextSteps, so these two must stay above their users.
const QString crlf = QStringLiteral("\r\n");
const QString NextSteps = crlf + crlf + QStringLiteral("请进行其他网络操作......");
const QString Stored = QStringLiteral("专用网络连接正常，专用服务器运行正常，已存储该网址。") + NextSteps;
const QString NotStored = QStringLiteral("专用网络连接正常，专用服务器运行正常，但未能存储该网址。") + NextSteps;
const QString PrivateFailed = QStringLiteral("专用网络连接出现异常，无法登陆专用服务器？请修改网络地址！");
const QString Empty = QStringLiteral("服务器地址不能为空，请正确设置！");
const QString BadFormat = QStringLiteral("服务器地址格式不正确，请正确设置！");
const QString DefaultOk = QStringLiteral("默认网络连接正常，互联网默认服务器运行正常！") + NextSteps;
const QString DefaultFailed = QStringLiteral("默认网络连接出现异常，无法登陆互联网默认服务器？");
// When neither default answers, this text comes first and DefaultFailed follows as a second
// message. The two blocks are split by one empty line.
const QString BothFailed = QStringLiteral("两个【远程数据库连接串】都无法使用? 远程服务器无法应答！ ") + crlf + crlf
    + QStringLiteral("如在局域网内部，可安装【微软局域网及互联网数据补丁SQLNCLI.MSI】后再试！");

const QString OldAddress = QStringLiteral("10.1.2.3");
// The application_name is there only to make the string differ from the main and backup ones,
// which point at the same dead server. A test can then tell "left alone" from "set back to the
// defaults".
const QString Previous = DeadServer + QStringLiteral(" application_name=previous");

// Produces text in the form the configuration row holds. SeededXorCipher with the same key turns
// it back, and the checks below use that for their expected values.
QString enciphered(const QString& plain)
{
    return SeededXorEncipher(plain, brx::settings::CipherKey);
}

// Reads the row over its own connection instead of looking at VersionRow, so a test sees what
// reached the database and not just what the program holds in memory.
QString storedAddress()
{
    return db::Connection::open(LocalConnStr).scalar(QStringLiteral("SELECT 原版说明 FROM 版本表")).toString();
}

} // namespace

// Drives the window from a known start: two dead default strings, an old stored address and a
// third string in use. A test opens the window, picks an option or types an address and saves,
// then compares the messages, the three connection strings and the stored address. Tests of the
// private server call startPrivateServer first; the others need no forwarder.
class TestFrmCnnLocal : public QObject, public testsupport::WindowTest<FrmCnnLocal> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void load();
    void optionsSwapTheBox();
    void privateServer_data();
    void privateServer();
    void failingPrivateServerRestoresTheDefaults();
    void privateServerNeedsTheInstallationsAuthority();
    void addressNotStored();
    void defaultServer_data();
    void defaultServer();

private:
    QLineEdit* box() const { return control<QLineEdit>(QStringLiteral("TextFwq")); }
    QRadioButton* option(int i) const { return control<QRadioButton>(QStringLiteral("OptionFwq"), i); }
    void save() const { click(QStringLiteral("dcButSave")); }
    // On the indicator: the caption is narrower than the control.
    void pick(int i) const { QTest::mouseClick(option(i), Qt::LeftButton, {}, QPoint(8, option(i)->height() / 2)); }
    // A hidden window is not enough: the result must be Accepted as well, so a window that was
    // rejected does not count as closed after a save.
    bool closed() const { return !m_window->isVisible() && m_window->result() == QDialog::Accepted; }
    // The forwarder standing in for the private server; skips without it.
    void startPrivateServer();
    // Sets the default strings of the configuration row.
    void configureDefaults(const QString& main, const QString& backup);
    void requireDefaultsInUse() const;

    RemoteUserFixture m_fx;
    // Empty in tests that never start a private server. It is held by pointer so that cleanup can
    // give the port back before the next test wants it.
    std::unique_ptr<LoopbackForwarder> m_forwarder;
};

void TestFrmCnnLocal::init()
{
    m_fx.setUp();
    // A failed check inside a helper returns from that helper only, so init has to ask before it
    // goes on with a fixture that is half set up.
    if (QTest::currentTestFailed())
        return;
    m_messages = std::make_unique<ui::MessageRecorder>();
    // The installation's certificates beside the program: a typed private
    // server is reached over TLS with them, its certificate verified.
    QVERIFY(CentralServer::installCertificates(AppFolder));
    // The certificate login ignores the password the string carries.
    VersionRow.新版说明 = enciphered(QStringLiteral("Sekr3t"));
    VersionRow.备注 = QStringLiteral("联系管理员：admin@example.com");
    VersionRow.链接域名 = QStringLiteral("https://www.example.com/");
    // Both strings lead to the dead server but carry different names, so a mix-up of main and
    // backup shows in the comparisons.
    configureDefaults(DeadServer + QStringLiteral(" application_name=main"),
                      DeadServer + QStringLiteral(" application_name=backup"));
    // Gives every test a stored address to start from, which must survive each save that fails or
    // is refused.
    QVERIFY(SavePrivateServerAddress(OldAddress));
    RemoteUserFixture::useServer(Previous);
}

// Takes things down in the reverse order of use. The window goes first, pooled connections are
// dropped before the forwarder they may run through, and the fixture goes last.
void TestFrmCnnLocal::cleanup()
{
    closeWindow();
    m_messages.reset();
    db::clearPool();
    m_forwarder.reset();
    m_fx.tearDown();
}

void TestFrmCnnLocal::startPrivateServer()
{
    // The port is fixed because PrivateServerConnStr writes 3873 into the string it builds; a free
    // port picked at random would never be tried.
    m_forwarder = std::make_unique<LoopbackForwarder>(3873);
    if (!m_forwarder->isListening())
        QSKIP(qPrintable(m_forwarder->error()));
}

void TestFrmCnnLocal::configureDefaults(const QString& main, const QString& backup)
{
    VersionRow.SQL数据库 = enciphered(main);
    VersionRow.SQL串地址 = enciphered(backup);
    // Empty cipher text would otherwise turn up much later as a connection string that matches
    // nothing.
    QVERIFY(!VersionRow.SQL数据库.isEmpty() && !VersionRow.SQL串地址.isEmpty());
}

// Works out the expected strings from the configuration row, so it serves whatever
// configureDefaults put there. The main string must be the one in use even though it points at a
// dead server: falling back does not depend on an answer.
void TestFrmCnnLocal::requireDefaultsInUse() const
{
    QCOMPARE(RemoteConnStrMain, SeededXorCipher(VersionRow.SQL数据库, brx::settings::CipherKey));
    QCOMPARE(RemoteConnStrBackup, SeededXorCipher(VersionRow.SQL串地址, brx::settings::CipherKey));
    QCOMPARE(RemoteConnStr, RemoteConnStrMain);
}

void TestFrmCnnLocal::load()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" 澜舟智苑  ---  设置专用服务器的网络地址"));
    QVERIFY(option(0)->isChecked());
    QCOMPARE(option(0)->text(), QStringLiteral("采用考试或下载专用服务器"));
    QCOMPARE(option(1)->text(), QStringLiteral("使用互联网上默认服务器"));
    QCOMPARE(box()->text(), OldAddress);
    QVERIFY(box()->isEnabled());
    // The limit also cuts text set by a test, which matters for the longest row of
    // privateServer_data.
    QCOMPARE(box()->maxLength(), 16);
    QCOMPARE(control<QPushButton>(QStringLiteral("dcButSave"))->text(),
             QStringLiteral("按指定网址测试成功后，存储参数以备下次调用"));
    QStringList labels;
    for (const char* name : {"Lab标题", "Label1", "Label2", "Label3", "Label4", "LabelRead"})
        labels << control<QLabel>(QString::fromUtf8(name))->text();
    QCOMPARE(labels, (QStringList{QStringLiteral("设置正规考试或下载时所用的网络地址"), QStringLiteral("在此输入服务器的网络地址："),
                                  QStringLiteral("为提高网络运行速度，正式考试时，一般采用局域网架设考试专用服务器。"),
                                  QStringLiteral("从监考老师处获知专用服务器的网络地址，测试后，自动存入本地数据库。"),
                                  QStringLiteral("请注意：每次重新启动程序后，自动采用默认值，需人工再次指定此地址。"),
                                  VersionRow.备注}));
    saveScreenshot(m_window.get(), QStringLiteral("FrmCnnLocal.png"));

    // The recorder must exist before the click, since it takes the address that the label opens.
    ui::WebOpenerRecorder web;
    click(QStringLiteral("LabelRead"));
    QCOMPARE(web.opened(), QStringList{ui::webAddressUrl(VersionRow.链接域名)});
    // Closing without saving changes nothing.
    m_window->reject();
    QCOMPARE(RemoteConnStr, Previous);
    QCOMPARE(m_messages->count(), 0);
}

void TestFrmCnnLocal::optionsSwapTheBox()
{
    open();
    // The notice takes the place of the address in the same box. Disabling the box keeps it from
    // being edited, and going back to option 0 must bring the address back.
    pick(1);
    QCOMPARE(box()->text(), QStringLiteral("使用互联网默认服务器网址"));
    QVERIFY(!box()->isEnabled());
    pick(0);
    QCOMPARE(box()->text(), OldAddress);
    QVERIFY(box()->isEnabled());
}

void TestFrmCnnLocal::privateServer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("inUse");     // "private", "defaults" or "previous"
    QTest::addColumn<QString>("stored");

    QTest::newRow("blanks around") << " 127.0.0.1 " << Stored << "private" << "127.0.0.1";
    QTest::newRow("IPv6") << "::1" << Stored << "private" << "::1";
    QTest::newRow("host name") << "localhost" << Stored << "private" << "localhost";
    // Empty input is refused before anything is tried, so the string in use stays Previous and is
    // not reset to the defaults.
    QTest::newRow("empty") << "" << Empty << "previous" << OldAddress;
    QTest::newRow("blanks only") << "   " << Empty << "previous" << OldAddress;
    // A semicolon, blank or quote inside the address could end the server value and begin another
    // key of the connection string, so these three rows must be refused whole.
    QTest::newRow("a key after a semicolon") << "h;database=x" << BadFormat << "previous" << OldAddress;
    // These 17 characters exceed the box's limit of 16, so it holds "h sslmode=disabl". The blank
    // after the h is still inside and still decides the result.
    QTest::newRow("a key after a blank") << "h sslmode=disable" << BadFormat << "previous" << OldAddress;
    QTest::newRow("a quote") << "h'x" << BadFormat << "previous" << OldAddress;
    // The address is well formed, so a connection is tried. After that failure the defaults are in
    // use, unlike in the refused rows, where nothing moves.
    QTest::newRow("nobody listens") << "127.0.0.2" << PrivateFailed << "defaults" << OldAddress;
}

void TestFrmCnnLocal::privateServer()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, inUse);
    QFETCH(QString, stored);
    startPrivateServer();
    open();
    box()->setText(typed);
    save();

    QCOMPARE(m_messages->texts(), QStringList{message});
    const QString title = m_messages->last().title;
    if (inUse == QLatin1String("private")) {
        QCOMPARE(title, QStringLiteral("OK.OK.OK"));
        const QString connStr = PrivateServerConnStr(stored);
        QCOMPARE(connStr, QStringLiteral("Provider=sqloledb;Server=") + stored + QStringLiteral("\\")
                              + QString::fromUtf8(brx::settings::PrivateServerInstance)
                              + QStringLiteral(",3873;database=BrxTiKu100;Uid=brx;Pwd=")
                              + SeededXorCipher(VersionRow.新版说明, brx::settings::CipherKey)
                              + QStringLiteral(";Max Pool Size=512"));
        // The backup gets the private string too, so falling back from main to backup cannot lead
        // to a default server.
        QCOMPARE(RemoteConnStrMain, connStr);
        QCOMPARE(RemoteConnStrBackup, connStr);
        QCOMPARE(RemoteConnStr, connStr);
        QVERIFY(closed());
        // The private server serves what follows.
        QVERIFY(EnsureRemoteConnection());
        // Asking for a connection again must keep the private string and not slip back to a
        // default.
        QCOMPARE(RemoteConnStr, connStr);
    } else if (inUse == QLatin1String("defaults")) {
        QCOMPARE(title, QStringLiteral("Error!"));
        requireDefaultsInUse();
        // A failed attempt also clears the server's date, so no date from an earlier connection is
        // left standing.
        QCOMPARE(ServerToday, EmptyDate());
        QVERIFY(m_window->isVisible());
    } else {
        QCOMPARE(RemoteConnStr, Previous);
        QVERIFY(m_window->isVisible());
    }
    // The address lives in two places, in memory and in the table, and they must agree after
    // success, failure and refusal alike.
    QCOMPARE(VersionRow.原版说明, stored);
    QCOMPARE(storedAddress(), stored);
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmCnnLocal::failingPrivateServerRestoresTheDefaults()
{
    startPrivateServer();
    open();
    box()->setText(QStringLiteral("127.0.0.1"));
    save();
    QCOMPARE(RemoteConnStr, PrivateServerConnStr(QStringLiteral("127.0.0.1")));

    // The second window starts from the address the first one stored, so this failure follows a
    // working private server and not the initial state.
    open();
    QCOMPARE(box()->text(), QStringLiteral("127.0.0.1"));
    box()->setText(QStringLiteral("127.0.0.2"));
    save();
    QCOMPARE(m_messages->texts().last(), PrivateFailed);
    requireDefaultsInUse();
    QCOMPARE(storedAddress(), QStringLiteral("127.0.0.1"));
}

// The typed address gets the same TLS as every central connection: without
// the installation's authority the server cannot be verified, so it is not
// used.
void TestFrmCnnLocal::privateServerNeedsTheInstallationsAuthority()
{
    startPrivateServer();
    // The forwarder is listening, so the missing authority file is all that differs from the
    // successful save. The user gets the same message as for a server that does not answer.
    QVERIFY(QFile::remove(AppFolder + QLatin1String(db::CentralCaFile)));
    open();
    box()->setText(QStringLiteral("127.0.0.1"));
    save();
    QCOMPARE(m_messages->texts(), QStringList{PrivateFailed});
    requireDefaultsInUse();
}

void TestFrmCnnLocal::addressNotStored()
{
    startPrivateServer();
    // With no row left, storing fails, while VersionRow in memory still supplies what the
    // connection string needs.
    db::Connection::open(LocalConnStr).execute(QStringLiteral("DELETE FROM 版本表"));
    open();
    box()->setText(QStringLiteral("127.0.0.1"));
    save();
    QCOMPARE(m_messages->texts(), QStringList{NotStored});
    QCOMPARE(RemoteConnStr, PrivateServerConnStr(QStringLiteral("127.0.0.1")));
    // A failed store changes only the message: the connection works, so it is used and the window
    // closes.
    QVERIFY(closed());
}

void TestFrmCnnLocal::defaultServer_data()
{
    QTest::addColumn<bool>("mainUp");
    QTest::addColumn<bool>("backupUp");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("inUse");   // "main" or "backup"

    QTest::newRow("main answers") << true << false << QStringList{DefaultOk} << "main";
    QTest::newRow("dead main, live backup") << false << true << QStringList{DefaultOk} << "backup";
    // The backup is tried last and stays in use although it failed too.
    QTest::newRow("both dead") << false << false << QStringList{BothFailed, DefaultFailed} << "backup";
}

void TestFrmCnnLocal::defaultServer()
{
    QFETCH(bool, mainUp);
    QFETCH(bool, backupUp);
    QFETCH(QStringList, texts);
    QFETCH(QString, inUse);
    const QString live = m_fx.server->conninfo();
    // Replaces the dead pair from init. The live backup carries a name that the live main lacks,
    // so the two never compare equal.
    configureDefaults(mainUp ? live : DeadServer + QStringLiteral(" application_name=main"),
                      backupUp ? live + QStringLiteral(" application_name=backup")
                               : DeadServer + QStringLiteral(" application_name=backup"));
    open();
    pick(1);
    save();

    QCOMPARE(m_messages->texts(), texts);
    // One text means success and two mean failure in this table, so the list's length also gives
    // the expected title and whether the window closes.
    QCOMPARE(m_messages->last().title, texts.size() == 1 ? QStringLiteral("OK.OK.OK") : QStringLiteral("Error!"));
    QCOMPARE(closed(), texts.size() == 1);
    QCOMPARE(RemoteConnStrMain, SeededXorCipher(VersionRow.SQL数据库, brx::settings::CipherKey));
    QCOMPARE(RemoteConnStr, inUse == QLatin1String("main") ? RemoteConnStrMain : RemoteConnStrBackup);
    // Using a default server leaves the stored private address alone, ready for the next time
    // option 0 is chosen.
    QCOMPARE(storedAddress(), OldAddress);
}

QTEST_MAIN(TestFrmCnnLocal)
#include "tst_frmcnnlocal.moc"
