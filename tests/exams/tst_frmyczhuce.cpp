// The remote login window on a fresh bank and a central bank of the test's
// own: what its load and its button show, send and store.
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "exams/ExamsWindows.h"
#include "exams/FrmYcZhuCe.h"
#include "platform/ui/WebOpener.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the login window through its two ways of logging in: the load, which uses the account
// found in CurrentUser, and the button, which uses the typed boxes. An accepted login adds one
// point on the server, so points() shows whether one took place: 12 before, 13 after. Only the
// button turns RemoteMode on and replaces CurrentUser; the load just fills the window. Tests for
// the load must therefore set CurrentUser before open(), and tests that switch to the dead server
// put the real address back before they read the points.
const QString Refused = QStringLiteral("没有此用户！可能你输入的注册信息有误?");
// Upper and lower case count: one of the rows below types the same letters with a small p and is
// refused.
const QString Password = QStringLiteral("zhang-Pw1");

} // namespace

class TestFrmYcZhuCe : public QObject, public testsupport::WindowTest<FrmYcZhuCe> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadForSingleMachineUser();
    void loadForLocalUser_data();
    void loadForLocalUser();
    void button_data();
    void button();
    void loginCountsTwiceForLoadedUser();
    void staleLocalPasswordIsTypedAgain();
    void lockedAccountIsNamed_data();
    void lockedAccountIsNamed();
    void boxesTakeNoMoreThanTheirLimits();
    void contactLineOpensHomePage();
    void registeredByName();

private:
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    QString label(const QString& name) const { return control<QLabel>(name)->text(); }
    QPushButton* loginButton() const { return control<QPushButton>(QStringLiteral("dcBut注册")); }
    // Reads the server's row and not the window's label, so it also shows a login that the window
    // failed to display.
    double points() const { return m_fx.serverValue(QStringLiteral("Zhang01"), QStringLiteral("积分数")).toDouble(); }

    RemoteUserFixture m_fx;
};

void TestFrmYcZhuCe::init()
{
    m_fx.setUp();
    // setUp() can fail without stopping its caller; the account below needs a working server.
    if (QTest::currentTestFailed())
        return;
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_fx.createAccount(QStringLiteral("Zhang01"), Password, 8);
    // Starting values that differ from the zeros of an empty window, so a label showing 13 or 3.5
    // must have come from the server.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 积分数 = 12, 虚拟金 = 3.5 WHERE 用户号 = 'Zhang01'"));
    // The contact line shows this text, and a click on it opens the address set on the next line.
    VersionRow.备注 = QStringLiteral("联系管理员：admin@example.com");
    VersionRow.链接域名 = QStringLiteral("https://www.example.com/");
}

void TestFrmYcZhuCe::cleanup()
{
    // Closed before the recorder and the server go away, as the window may still use both.
    closeWindow();
    m_messages.reset();
    m_fx.tearDown();
}

// CurrentUser is left as the fixture sets it, so there is no account to try: the boxes start
// empty, the three values read 0 and the button waits for input.
void TestFrmYcZhuCe::loadForSingleMachineUser()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" 澜舟智苑 -- 远程用户登录"));
    QVERIFY(!m_window->movable());
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(box(QStringLiteral("Text用户"))->isEnabled());
    QCOMPARE(box(QStringLiteral("Text用户"))->text(), QString());
    QCOMPARE(box(QStringLiteral("Text密码"))->text(), QString());
    QCOMPARE(box(QStringLiteral("Text密码"))->echoMode(), QLineEdit::Password);
    for (const char* value : {"LabXinYu", "LabJiFen", "LabUbi"})
        QCOMPARE(label(QString::fromUtf8(value)), QStringLiteral("0"));
    QCOMPARE(label(QStringLiteral("LabelRead")), VersionRow.备注);
    QCOMPARE(label(QStringLiteral("Lab05")), QStringLiteral("4、严禁输入违反法规、攻击他人的信息，录入垃圾信息将进行扣减积分等处罚。"));
    QVERIFY(loginButton()->isEnabled());
    QCOMPARE(points(), 12.0);   // no server access
}

void TestFrmYcZhuCe::loadForLocalUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("serverUp");
    // Empty when the load reports nothing; "*" is turned into RemoteDbErrorText by the test, and
    // other texts are compared as they stand.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<QString>("level");
    QTest::addColumn<double>("pointsAfter");

    // The name is given in small letters and still found; the window then shows it as the server
    // spells it, Zhang01.
    QTest::newRow("accepted: shows the account") << "zhang01" << Password << true << "" << true << "8" << 13.0;
    // The button stays enabled because the user can type the right password. In the next row the
    // message is the same, but the user box is locked and retyping could not help, so the button
    // is off.
    QTest::newRow("password refused: typed again") << "Zhang01" << "old-Pw1" << true << Refused << true << "0" << 12.0;
    QTest::newRow("no such user") << "Li01" << Password << true << Refused << false << "0" << 12.0;
    QTest::newRow("server down") << "Zhang01" << Password << false << "*" << false << "0" << 12.0;
}

void TestFrmYcZhuCe::loadForLocalUser()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, serverUp);
    QFETCH(QString, message);
    QFETCH(bool, buttonEnabled);
    QFETCH(QString, level);
    QFETCH(double, pointsAfter);

    // Set before open(), because the load itself logs in with these two values.
    CurrentUser.用户号 = user;
    CurrentUser.密码 = password;
    if (!serverUp)
        RemoteUserFixture::useServer(DeadServer);
    open();

    const QStringList expected = message.isEmpty() ? QStringList()
                                 : message == QLatin1String("*") ? QStringList{RemoteDbErrorText}
                                                                 : QStringList{message};
    QCOMPARE(m_messages->texts(), expected);
    // A known local user can correct the password but not switch to another account, whether or
    // not the server accepted the login.
    QVERIFY(!box(QStringLiteral("Text用户"))->isEnabled());
    QVERIFY(box(QStringLiteral("Text密码"))->isEnabled());
    QCOMPARE(loginButton()->isEnabled(), buttonEnabled);
    QCOMPARE(label(QStringLiteral("LabXinYu")), level);
    if (message.isEmpty()) {
        // The server's spelling and values; nothing committed yet.
        QCOMPARE(box(QStringLiteral("Text用户"))->text(), QStringLiteral("Zhang01"));
        // One more than the 12 stored by init(): the login made by the load is already counted in
        // the value shown.
        QCOMPARE(label(QStringLiteral("LabJiFen")), QStringLiteral("13"));
        QCOMPARE(label(QStringLiteral("LabUbi")), QStringLiteral("3.5"));
        QCOMPARE(box(QStringLiteral("Text密码"))->text(), password);
        // The box holds the real password but displays one asterisk per character, nine here.
        QCOMPARE(box(QStringLiteral("Text密码"))->displayText(), QString(password.size(), QLatin1Char('*')));
        saveScreenshot(m_window.get(), QStringLiteral("FrmYcZhuCe.png"));
    }
    // Even an accepted load leaves the program in local mode, and CurrentUser keeps the name as
    // set, zhang01, though the box already shows Zhang01.
    QVERIFY(!RemoteMode);
    QCOMPARE(CurrentUser.用户号, user);
    QVERIFY(!ui::busyPointerOn());
    // Puts the working address back after the row that used the dead server, so that the points
    // can be read.
    RemoteUserFixture::useServer(m_fx.server->conninfo());
    QCOMPARE(points(), pointsAfter);
}

void TestFrmYcZhuCe::button_data()
{
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("message");   // "" for an accepted login, "*" for RemoteDbErrorText
    QTest::addColumn<bool>("buttonEnabled");

    // Blanks around both values are dropped before they are sent, and the name again matches in
    // small letters.
    QTest::newRow("accepted, blanks trimmed") << " zhang01 " << "  " + Password + " " << true << "" << true;
    // A value of blanks is empty once trimmed. It is reported as missing, with its own message for
    // each box, and the button stays enabled for another try.
    QTest::newRow("user of blanks only") << "   " << Password << true << "用户名不能为空！" << true;
    QTest::newRow("password of blanks only") << "Zhang01" << "    " << true << "密码不能为空！" << true;
    // Unlike an empty box, a refusal or a server error leaves the button disabled.
    QTest::newRow("wrong password") << "Zhang01" << "zhang-pw1" << true << Refused << false;
    QTest::newRow("no such user") << "Wang01" << Password << true << Refused << false;
    QTest::newRow("server down") << "Zhang01" << Password << false << "*" << false;
}

void TestFrmYcZhuCe::button()
{
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPassword);
    QFETCH(bool, serverUp);
    QFETCH(QString, message);
    QFETCH(bool, buttonEnabled);

    open();
    box(QStringLiteral("Text用户"))->setText(typedUser);
    box(QStringLiteral("Text密码"))->setText(typedPassword);
    // Switched only after the window is open, so the failure belongs to the click and not to the
    // load.
    if (!serverUp)
        RemoteUserFixture::useServer(DeadServer);
    click(loginButton());

    // An accepted login puts the server's spelling into the box; otherwise the typed name stays,
    // without its outer blanks. For the row of blanks that leaves an empty box.
    QCOMPARE(box(QStringLiteral("Text用户"))->text(), message.isEmpty() ? QStringLiteral("Zhang01") : typedUser.trimmed());
    QCOMPARE(box(QStringLiteral("Text密码"))->text(), typedPassword.trimmed());
    RemoteUserFixture::useServer(m_fx.server->conninfo());
    if (message.isEmpty()) {
        QCOMPARE(m_messages->count(), 0);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
        QVERIFY(RemoteMode);
        // The server's account, uncapped, stored and loaded locally with the
        // password as typed (trimmed).
        QCOMPARE(CurrentUser.用户号, QStringLiteral("Zhang01"));
        QCOMPARE(int(CurrentUser.信誉度), 8);
        QCOMPARE(CurrentUser.密码, Password);
        // Holds the points after this login, 12 + 1, not the number stored before it.
        QCOMPARE(CurrentUser.积分数, 13.0);
        QCOMPARE(RemoteUserFixture::localValue(QStringLiteral("Zhang01"), QStringLiteral("信誉度")).toInt(), 8);
        QCOMPARE(RemoteUserFixture::localValue(QStringLiteral("Zhang01"), QStringLiteral("密码")).toString(), Password);
        QCOMPARE(label(QStringLiteral("LabJiFen")), QStringLiteral("13"));
        QCOMPARE(points(), 13.0);
        return;
    }
    // Exactly one message is expected, so a second report of the same failure would fail the test.
    QCOMPARE(m_messages->texts(), QStringList{message == QLatin1String("*") ? RemoteDbErrorText : message});
    QVERIFY(m_window->isVisible());
    QCOMPARE(loginButton()->isEnabled(), buttonEnabled);
    QVERIFY(!RemoteMode);
    // The user from before the click is still the current one; a refused login must not replace it
    // halfway.
    QCOMPARE(CurrentUser.用户号, SingleMachineUser);
    // A refused login writes nothing, here or on the server.
    QVERIFY(!RemoteUserFixture::localValue(QStringLiteral("Zhang01"), QStringLiteral("用户号")).isValid());
    QCOMPARE(points(), 12.0);
}

void TestFrmYcZhuCe::loginCountsTwiceForLoadedUser()
{
    CurrentUser.用户号 = QStringLiteral("Zhang01");
    CurrentUser.密码 = Password;
    open();
    // The load is the first login, 12 to 13, and the click the second, 13 to 14. The window does
    // not reuse the result of the load.
    QCOMPARE(points(), 13.0);
    click(loginButton());
    QCOMPARE(points(), 14.0);
    QVERIFY(RemoteMode);
    QVERIFY(!m_window->isVisible());
}

void TestFrmYcZhuCe::staleLocalPasswordIsTypedAgain()
{
    // Changed on another installation: the local copy is refused at load.
    CurrentUser.用户号 = QStringLiteral("Zhang01");
    CurrentUser.密码 = QStringLiteral("old-Pw1");
    open();
    QCOMPARE(m_messages->texts(), QStringList{Refused});
    // The refused password is cleared, so the keys typed below make up the whole new value and are
    // not added to the old one.
    QCOMPARE(box(QStringLiteral("Text密码"))->text(), QString());

    QTest::keyClicks(box(QStringLiteral("Text密码")), Password);
    click(loginButton());
    QVERIFY(RemoteMode);
    // The accepted password replaces old-Pw1 both in memory and in the local row, so the next load
    // will use the right one.
    QCOMPARE(CurrentUser.密码, Password);
    QCOMPARE(RemoteUserFixture::localValue(QStringLiteral("Zhang01"), QStringLiteral("密码")).toString(), Password);
}

// After five wrong passwords, wherever they were typed, the window says the
// account is locked for a while, and the right password changes nothing.
void TestFrmYcZhuCe::lockedAccountIsNamed_data()
{
    QTest::addColumn<bool>("atLoad");
    QTest::newRow("at load") << true;
    QTest::newRow("at the button") << false;
}

void TestFrmYcZhuCe::lockedAccountIsNamed()
{
    QFETCH(bool, atLoad);
    // Guesses from another installation, each one a login.
    for (int i = 1; i <= 5; ++i) {
        // A new connection for every guess: the count of wrong passwords has to be kept for the
        // account and not for one session.
        db::Connection c = db::Connection::open(m_fx.server->conninfo());
        // Calls the server's routine directly, without a window, and uses a different wrong
        // password each time, guess1 to guess5.
        c.query(QStringLiteral("SELECT * FROM brx_remote_login('Zhang01', ?::text)"), {QStringLiteral("guess%1").arg(i)});
    }
    // The right password goes in by one of two ways: through CurrentUser, tried by the load, or
    // through the boxes, tried by the click. Both must end in the same message and state.
    if (atLoad) {
        CurrentUser.用户号 = QStringLiteral("Zhang01");
        CurrentUser.密码 = Password;
    }
    open();
    if (!atLoad) {
        box(QStringLiteral("Text用户"))->setText(QStringLiteral("Zhang01"));
        box(QStringLiteral("Text密码"))->setText(Password);
        click(loginButton());
    }
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("该用户的密码多次输入错误，已被暂时锁定，请10分钟后再试！")});
    QVERIFY(!loginButton()->isEnabled());
    QVERIFY(m_window->isVisible());
    QVERIFY(!RemoteMode);
    // The password was right, yet no point was added, so the lock holds on the server and not only
    // in the window's message.
    QCOMPARE(points(), 12.0);
}

void TestFrmYcZhuCe::boxesTakeNoMoreThanTheirLimits()
{
    open();
    QLineEdit* user = box(QStringLiteral("Text用户"));
    QLineEdit* password = box(QStringLiteral("Text密码"));
    // Typed key by key, and the password below is pasted, so the limit is checked for both kinds
    // of input. Ten letters leave eight in this box; sixteen characters leave twelve in the other.
    QTest::keyClicks(user, QStringLiteral("abcdefghij"));
    QCOMPARE(user->text(), QStringLiteral("abcdefgh"));
    QApplication::clipboard()->setText(QStringLiteral("1234567890abcdef"));
    password->setFocus();
    password->paste();
    QCOMPARE(password->text(), QStringLiteral("1234567890ab"));
}

void TestFrmYcZhuCe::contactLineOpensHomePage()
{
    // Must be alive when the label is clicked, since it collects the addresses that the window
    // asks to open.
    ui::WebOpenerRecorder web;
    open();
    click(QStringLiteral("LabelRead"));
    QCOMPARE(web.opened(), QStringList{QStringLiteral("https://www.example.com/")});
}

void TestFrmYcZhuCe::registeredByName()
{
    // Has to come first: createWindow() finds the windows by the names registered here.
    RegisterExamsWindows();
    for (const char* name : {"FrmYcZhuCe", "FrmYcUser1", "FrmYcUser2", "FrmYcUserMM"}) {
        // The test owns each window and destroys it at the end of its turn, before the next one is
        // made.
        std::unique_ptr<QWidget> window(ui::createWindow(QString::fromUtf8(name)));
        QVERIFY2(window, name);
        QCOMPARE(window->objectName(), QString::fromUtf8(name));
        // Messages reported while a window is created are not the subject here; they are dropped
        // so that none carry over to the next name.
        m_messages->clear();
    }
}

QTEST_MAIN(TestFrmYcZhuCe)
#include "tst_frmyczhuce.moc"
