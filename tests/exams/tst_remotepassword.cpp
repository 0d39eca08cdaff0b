// The password change: the routine against the server's own check, and the
// window's checks, messages and what it changes locally.
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "exams/FrmYcUserMM.h"
#include "exams/VokYcUser.h"
#include "core/VokLocal.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The capital Z matters: one row below addresses this account as "zhang01", and the reset must
// still reach it.
const QString User = QStringLiteral("Zhang01");
const QString UserPassword = QStringLiteral("zhang-Pw1");
const QString AdminPassword = QStringLiteral("admin-Pw1");
const QString Changed = QStringLiteral("远程用户已经存在，您成功修改了用户的远程登陆密码。");
const QString NoSuchUser = QStringLiteral("出错了！远程用户不存在了，你输入了错误的用户名！");
const QString WrongOld = QStringLiteral("远程用户已经存在，但原始密码错误，未能完成修改？");
const QString UserCheck = QStringLiteral("要求用户名由3-8位汉字、数字或字母组成，请重新输入。");
const QString OldCheck = QStringLiteral("必须输入原始密码！要求密码由5-12位字符组成，严格区分大小写。");
const QString DifferCheck = QStringLiteral("两次输入的新密码不同，请重新输入密码！");
const QString NewCheck = QStringLiteral("必须输入新密码！要求新密码由6-12位汉字、数字或字母组成，严格区分大小写。");

} // namespace

// Qt Test runs init before and cleanup after each data row, so every row starts from freshly
// created accounts. The first group calls ChangeRemotePassword directly; the second types into the
// window and reads the result from the recorded messages, the boxes and the server.
class TestRemotePassword : public QObject, public testsupport::WindowTest<FrmYcUserMM> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void changeRemotePassword_data();
    void changeRemotePassword();
    void serverDown();

    void windowUnlocksForAdministrators_data();
    void windowUnlocksForAdministrators();
    void windowChecks_data();
    void windowChecks();
    void administratorChangesAnothersPassword();
    void administratorChangesOwnPassword();
    void firstAdministratorIsResetOnlyByHimself_data();
    void firstAdministratorIsResetOnlyByHimself();

private:
    QLineEdit* box(const QString& name) const { return control<QLineEdit>(name); }
    QPushButton* button() const { return control<QPushButton>(QStringLiteral("CmdXiuGaiMM")); }
    void type(const QString& user, const QString& old, const QString& new1, const QString& new2);

    RemoteUserFixture m_fx;
};

void TestRemotePassword::init()
{
    m_fx.setUp();
    // A failed check inside setUp returns from setUp alone, so its outcome is asked for here.
    // Without this the accounts would be created on a fixture that is not ready.
    if (QTest::currentTestFailed())
        return;
    m_messages = std::make_unique<ui::MessageRecorder>();
    // The levels separate the two conditions for a reset. The first administrator is at 8 and the
    // second at 7, just below the limit, while "level9" has the highest level here but is not an
    // administrator account.
    m_fx.createAccount(User, UserPassword, 3);
    m_fx.createAccount(AdminAccount1(), AdminPassword, 8);
    m_fx.createAccount(AdminAccount2(), AdminPassword, 7);
    m_fx.createAccount(QStringLiteral("level9"), AdminPassword, 9);
}

// The window goes first, while the recorder and the server it may still use exist. The fixture
// goes last.
void TestRemotePassword::cleanup()
{
    closeWindow();
    m_messages.reset();
    m_fx.tearDown();
}

// Fills the four boxes without pressing the button, so a test can choose when to click.
void TestRemotePassword::type(const QString& user, const QString& old, const QString& new1, const QString& new2)
{
    box(QStringLiteral("TextUser"))->setText(user);
    box(QStringLiteral("TextMiMa"))->setText(old);
    box(QStringLiteral("TextNew1"))->setText(new1);
    box(QStringLiteral("TextNew2"))->setText(new2);
}

// ---- the routine ------------------------------------------------------------------

void TestRemotePassword::changeRemotePassword_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("currentPassword");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<int>("result");

    const QString admin1 = AdminAccount1();
    QTest::newRow("no such user") << User << UserPassword << 3 << "Wang01" << UserPassword << "new-Pw1" << 0;
    // "zhang-pw1" differs from the real password in the case of one letter, so this row shows that
    // passwords are compared case-sensitively.
    QTest::newRow("own, old password wrong") << User << UserPassword << 3 << User << "zhang-pw1" << "new-Pw1" << 1;
    QTest::newRow("own, old password right") << User << UserPassword << 3 << User << UserPassword << "new-Pw1" << 2;
    QTest::newRow("another's, not an administrator") << User << UserPassword << 3 << admin1 << "whatever" << "new-Pw1" << 1;
    // The old password is wrong and the name is in lower case. An administrator at level 8 needs
    // no old password, and names match whatever their case.
    QTest::newRow("administrator, another's") << admin1 << AdminPassword << 8 << "zhang01" << "whatever" << "new-Pw1" << 2;
    QTest::newRow("administrator below level 8") << AdminAccount2() << AdminPassword << 7 << User << "whatever" << "new-Pw1" << 1;
    QTest::newRow("level 9, no administrator account") << "level9" << AdminPassword << 9 << User << "whatever" << "new-Pw1" << 1;
    // The server checks the password held by the logged-in administrator as well. With "stale-Pw1"
    // in place of the real one he counts as anybody else, and the wrong old password then gives 1.
    QTest::newRow("administrator with a stale password") << admin1 << "stale-Pw1" << 8 << User << "whatever" << "new-Pw1" << 1;
    QTest::newRow("empty new password") << User << UserPassword << 3 << User << UserPassword << "" << -1;
    // "new-1" has 5 characters, one too few, while the "new-Pw1" of the other rows has 7. The
    // correct old password does not help, nor does administrator level in the next row.
    QTest::newRow("new password of 5") << User << UserPassword << 3 << User << UserPassword << "new-1" << -1;
    QTest::newRow("administrator, new password of 5") << admin1 << AdminPassword << 8 << User << "whatever" << "new-1" << -1;
}

void TestRemotePassword::changeRemotePassword()
{
    QFETCH(QString, current);
    QFETCH(QString, currentPassword);
    QFETCH(int, level);
    QFETCH(QString, target);
    QFETCH(QString, old);
    QFETCH(QString, newPassword);
    QFETCH(int, result);

    RemoteUserFixture::logInAs(current, currentPassword, level);
    QCOMPARE(ChangeRemotePassword(target, old, newPassword), result);
    // The row with "zhang01" is checked under the name the account was created with, so the checks
    // below do not themselves depend on how case is handled.
    const QString account = target.compare(User, Qt::CaseInsensitive) == 0 ? User : target;
    if (result == 2) {
        QVERIFY(m_fx.passwordAccepted(account, newPassword));
        QVERIFY(!m_fx.passwordAccepted(account, UserPassword));
        // The login takes the new one.
        RemoteUserFixture::useServer(m_fx.server->conninfo());
        QCOMPARE(m_fx.adminScalar(QStringLiteral("SELECT count(*) FROM brx_remote_login(?, ?)"), {account, newPassword}).toInt(), 1);
    } else if (result == 1) {
        QVERIFY(m_fx.passwordAccepted(User, UserPassword));
        QVERIFY(m_fx.passwordAccepted(AdminAccount1(), AdminPassword));
    }
    QCOMPARE(CurrentUser.密码, currentPassword);   // the routine changes no local value
}

// An unreachable server gives -1 from both routines. For RemoteAccountExists this keeps "could not
// ask" apart from "there is no such account".
void TestRemotePassword::serverDown()
{
    RemoteUserFixture::logInAs(AdminAccount1(), AdminPassword, 8);
    RemoteUserFixture::useServer(DeadServer);
    QCOMPARE(ChangeRemotePassword(User, UserPassword, QStringLiteral("new-Pw1")), -1);
    QCOMPARE(RemoteAccountExists(User), -1);
}

// ---- the window -------------------------------------------------------------------

void TestRemotePassword::windowUnlocksForAdministrators_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("first administrator, level 8") << AdminAccount1() << 8 << true;
    QTest::newRow("second administrator, level 9") << AdminAccount2() << 9 << true;
    QTest::newRow("first administrator, level 7") << AdminAccount1() << 7 << false;
    QTest::newRow("other user, level 9") << "level9" << 9 << false;
}

void TestRemotePassword::windowUnlocksForAdministrators()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(bool, unlocked);
    // The level is that of this login and need not match the one init gave the account: the second
    // administrator was created at 7 and logs in here at 9.
    RemoteUserFixture::logInAs(user, AdminPassword, level);
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("修改远程用户的登陆密码："));
    QCOMPARE(box(QStringLiteral("TextUser"))->text(), user);
    QCOMPARE(box(QStringLiteral("TextUser"))->isEnabled(), unlocked);
    QCOMPARE(box(QStringLiteral("TextUser"))->isReadOnly(), !unlocked);
    QCOMPARE(button()->isEnabled(), unlocked);
    // The old password is masked, while the new one can be read as it is typed.
    QCOMPARE(box(QStringLiteral("TextMiMa"))->echoMode(), QLineEdit::Password);
    QCOMPARE(box(QStringLiteral("TextNew1"))->echoMode(), QLineEdit::Normal);
    if (unlocked) {
        type(QStringLiteral("Zhang01"), QStringLiteral("old-Pw1"), QStringLiteral("newPw1"), QStringLiteral("newPw1"));
        saveScreenshot(m_window.get(), QStringLiteral("FrmYcUserMM.png"));
    }
}

// The checks run in the order user name, old password, equality of the new ones, length of the new
// one. The first failure ends them, so each failing row is valid up to the check it names. The
// last two columns hold what the boxes show afterwards.
void TestRemotePassword::windowChecks_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("new1");
    QTest::addColumn<QString>("new2");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("userAfter");
    QTest::addColumn<QString>("newAfter");

    // The name is trimmed to "ab" before it is measured. The new password keeps its hyphen,
    // because the user check stops the work before the new passwords are cleaned.
    QTest::newRow("user of 2") << " ab " << "whatever" << "new-Pw1" << "new-Pw1" << UserCheck << "ab" << "new-Pw1";
    QTest::newRow("user of 9") << "abcdefghi" << "whatever" << "new-Pw1" << "new-Pw1" << UserCheck << "abcdefghi" << "new-Pw1";
    // With its blanks the old password would have 6 characters. Trimmed it has 4, below the
    // minimum of 5.
    QTest::newRow("old of 4") << User << " abcd " << "newPw1" << "newPw1" << OldCheck << User << "newPw1";
    QTest::newRow("new ones differ") << User << "whatever" << "newPw1" << "newPw2" << DifferCheck << User << "newPw1";
    // Both entries clean to "abc", so the comparison passes and the length check refuses them.
    // Cleaning therefore comes before both checks.
    QTest::newRow("cleaned below 5") << User << "whatever" << "ab' c" << "ab c'" << NewCheck << User << "abc";
    QTest::newRow("new of 5") << User << "whatever" << "newP1" << "newP1" << NewCheck << User << "newP1";
    // The two entries look different but both clean to "newPw1", and that cleaned text is what the
    // server stores.
    QTest::newRow("blanks and apostrophes only differ") << " Zhang01 " << "whatever" << "new Pw'1" << "'newPw 1"
                                                        << Changed << User << "newPw1";
    QTest::newRow("no such user") << "Wang01" << "whatever" << "newPw1" << "newPw1" << NoSuchUser << "Wang01" << "newPw1";
}

void TestRemotePassword::windowChecks()
{
    QFETCH(QString, user);
    QFETCH(QString, old);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(QString, message);
    QFETCH(QString, userAfter);
    QFETCH(QString, newAfter);

    // This login unlocks the user box and the button, which the rows need in order to type another
    // name and click.
    RemoteUserFixture::logInAs(AdminAccount1(), AdminPassword, 8);
    open();
    type(user, old, new1, new2);
    click(button());

    // Comparing the whole list also proves that no second message followed the first.
    QCOMPARE(m_messages->texts(), QStringList{message});
    QVERIFY(m_messages->messages().first().busyPointerOn);
    QVERIFY(!ui::busyPointerOn());
    QVERIFY(m_window->isVisible());
    QCOMPARE(box(QStringLiteral("TextUser"))->text(), userAfter);
    QCOMPARE(box(QStringLiteral("TextNew1"))->text(), newAfter);
    // The server is asked in every row: the old password must work unless the change was reported,
    // and "newPw1" must work just when it was.
    QCOMPARE(m_fx.passwordAccepted(User, UserPassword), message != Changed);
    QCOMPARE(m_fx.passwordAccepted(User, QStringLiteral("newPw1")), message == Changed);
}

void TestRemotePassword::administratorChangesAnothersPassword()
{
    // The other user's local row follows; the administrator's own password stays.
    RemoteUserFixture::logInAs(User, UserPassword, 3);
    QVERIFY(SaveUserLocally(User));
    RemoteUserFixture::logInAs(AdminAccount1(), AdminPassword, 8);
    open();
    type(User, QStringLiteral("whatever"), QStringLiteral("newPw1"), QStringLiteral("newPw1"));
    click(button());

    QCOMPARE(m_messages->texts(), QStringList{Changed});
    QCOMPARE(CurrentUser.密码, AdminPassword);
    QCOMPARE(RemoteUserFixture::localValue(User, QStringLiteral("密码")).toString(), QStringLiteral("newPw1"));
    QVERIFY(m_fx.passwordAccepted(User, QStringLiteral("newPw1")));
    QVERIFY(m_fx.passwordAccepted(AdminAccount1(), AdminPassword));

    // The window stays for the next change.
    m_messages->clear();
    // No local row was saved for "level9", and the change still succeeds. The hyphen is dropped on
    // the way, so the server takes "ninePw9" and not the text as typed.
    type(QStringLiteral("level9"), QStringLiteral("whatever"), QStringLiteral("nine-Pw9"), QStringLiteral("nine-Pw9"));
    click(button());
    QCOMPARE(m_messages->texts(), QStringList{Changed});
    QVERIFY(m_fx.passwordAccepted(QStringLiteral("level9"), QStringLiteral("ninePw9")));
}

void TestRemotePassword::administratorChangesOwnPassword()
{
    RemoteUserFixture::logInAs(AdminAccount1(), AdminPassword, 8);
    QVERIFY(SaveUserLocally(AdminAccount1()));
    open();
    // The name is typed in capitals, and the window must still recognise it as the logged-in user:
    // the password in memory and the local row both follow the change.
    type(AdminAccount1().toUpper(), QStringLiteral("whatever"), QStringLiteral("mine-Pw2"), QStringLiteral("mine-Pw2"));
    click(button());

    QCOMPARE(m_messages->texts(), QStringList{Changed});
    QCOMPARE(CurrentUser.密码, QStringLiteral("minePw2"));
    QCOMPARE(RemoteUserFixture::localValue(AdminAccount1(), QStringLiteral("密码")).toString(), QStringLiteral("minePw2"));
    QVERIFY(m_fx.passwordAccepted(AdminAccount1(), QStringLiteral("minePw2")));
}

// The second administrator, at level 8 like the first, could otherwise reset
// the first administrator's password and sign in as the level-9 account.
void TestRemotePassword::firstAdministratorIsResetOnlyByHimself_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("old");
    QTest::addColumn<int>("result");
    QTest::newRow("the second resets the first") << AdminAccount2() << AdminAccount1() << "whatever" << 1;
    // Knowing the old password makes this an ordinary change, which is open to anyone, so the
    // protection of the first administrator does not apply.
    QTest::newRow("the second, knowing the old one") << AdminAccount2() << AdminAccount1() << AdminPassword << 2;
    QTest::newRow("the first resets himself") << AdminAccount1() << AdminAccount1() << "whatever" << 2;
    QTest::newRow("the second resets a user") << AdminAccount2() << User << "whatever" << 2;
    QTest::newRow("the first resets the second") << AdminAccount1() << AdminAccount2() << "whatever" << 2;
}

void TestRemotePassword::firstAdministratorIsResetOnlyByHimself()
{
    QFETCH(QString, current);
    QFETCH(QString, target);
    QFETCH(QString, old);
    QFETCH(int, result);
    // init creates the second administrator at 7, where resets are refused anyway. At 8 he may
    // reset "Zhang01", so his refusal in the first row comes from the target and not from his
    // level.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 信誉度 = 8 WHERE 用户号 = ?"), {AdminAccount2()});
    RemoteUserFixture::logInAs(current, AdminPassword, 8);
    open();
    // "takenPw9" has no hyphen, blank or apostrophe, so cleaning leaves it as typed and the same
    // text can be tried on the server.
    type(target, old, QStringLiteral("takenPw9"), QStringLiteral("takenPw9"));
    click(button());

    QCOMPARE(m_messages->texts(), QStringList{result == 2 ? Changed : WrongOld});
    QCOMPARE(m_fx.passwordAccepted(target, QStringLiteral("takenPw9")), result == 2);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it. Without that include the program does not link.
QTEST_MAIN(TestRemotePassword)
#include "tst_remotepassword.moc"
