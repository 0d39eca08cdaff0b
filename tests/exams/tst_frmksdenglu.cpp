// The exam login window on a central bank of its own, driven by objectName:
// the category and examinee lists, the states of its controls, the password
// proven on the server, the login's checks and write, and the
// administrators' buttons by account and level.
#include "ExamFixture.h"
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "exams/FrmKsDengLu.h"
#include "exams/VokSqlKuExam.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/WindowLauncher.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace exams_test;

namespace {

// The messages are compared word for word, so a change of wording in the window has to be made
// here too.
const QString WrongPassword = QStringLiteral("密码输入错误，请重新输入！");
const QString NotEntitled = QStringLiteral("你权力不足！无法操作此栏目。");
// The start of today by Now(), the clock the exam code is checked against; the tests of validity
// use it as their boundary.
QDateTime midnight()
{
    return Now().date().startOfDay();
}

// The entries in the order shown, so that a comparison checks the sorting as well as the content.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Drives the real login window through its controls and checks three things after each step: the
// controls, the global CurrentExaminee, and the examinee's row on the server. The path through the
// window is fixed: a category, an examinee of it, Command提取 to prove the password on the server,
// then Command登录 to check the boxes again and write the login. A pick further up takes the window
// back to that stage. CurrentExaminee outlives the window, so some tests depend on what an earlier
// window left in it.
class TestFrmKsDengLu : public QObject, public testsupport::WindowTest<FrmKsDengLu> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void openingListsValidCategories();
    void singleCategoryIsChosenAtOnce();
    void examineesValidAfterToday();
    void proofAndLogin();
    void passwordNeverFetched();
    void newPickReturnsToItsState();
    void loginCaptions_data();
    void loginCaptions();
    void loginChecks_data();
    void loginChecks();
    void loginRightAfterOpening();
    void refusedLoginWritesNothing();
    void failedLoginWrite();
    void personalDataCutOnCharacters();
    void lockedAfterFailedChecks();
    void serverLostAtOpening();
    void administratorButtons_data();
    void administratorButtons();
    void rightsTestedAtEachClick();
    void helpAndExit();
    void screenshots();

private:
    // Chooses an entry as a user would, by its text.
    void pick(const QString& combo, const QString& text);
    // Opens the window and goes up to the proven password of e1.
    void proveE1();

    std::unique_ptr<ExamServer> m_db;
    std::unique_ptr<ui::LauncherRecorder> m_launcher;
};

// The examinee e1 is made to need completing: a name of one character and a telephone number of
// three digits have to be entered again at login, while the department can stay. Two categories
// are there because a single one would be chosen on opening.
void TestFrmKsDengLu::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_launcher = std::make_unique<ui::LauncherRecorder>();
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addCategory(QStringLiteral("L"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("123456"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 姓名 = '张', 部门 = '二部', 电话 = '123' WHERE 考试人 = 'e1'"));
}

void TestFrmKsDengLu::cleanup()
{
    // The window goes first, while the server and both recorders it may still use exist.
    closeWindow();
    m_launcher.reset();
    m_messages.reset();
    m_db.reset();
}

void TestFrmKsDengLu::pick(const QString& combo, const QString& text)
{
    auto* box = control<QComboBox>(combo);
    const int i = box->findText(text);
    // findText() gives -1 for an entry that is not listed. On failure the macro returns from this
    // helper only; the calling test goes on, already marked as failed.
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so it is
    // sent by hand; otherwise the window would not react to the pick.
    emit box->activated(i);
}

// Leaves the window with the login button open, but with the name and telephone of init(), which
// are too short. A test that wants to get past the login checks has to fill in both.
void TestFrmKsDengLu::proveE1()
{
    open();
    pick(QStringLiteral("Combo考类"), QStringLiteral("K"));
    pick(QStringLiteral("Combo考试人"), QStringLiteral("e1"));
    control<QLineEdit>(QStringLiteral("Text密码"))->setText(QStringLiteral("123456"));
    click(QStringLiteral("Command提取"));
}

void TestFrmKsDengLu::openingListsValidCategories()
{
    // Valid until exactly midnight at the start of today, which is no longer enough: a category is
    // listed only when its date is later.
    m_db->addCategory(QStringLiteral("expired at midnight"), QStringLiteral(" "), 100, midnight());
    m_db->addCategory(QStringLiteral(" "), QStringLiteral(" "));   // no name
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("澜舟智苑 -- 远程考试登录"));
    auto* categories = control<QComboBox>(QStringLiteral("Combo考类"));
    // L comes before K although init() added K first.
    QCOMPARE(items(categories), (QStringList{QStringLiteral("L"), QStringLiteral("K")}));
    // With more than one category nothing is chosen in advance.
    QCOMPARE(categories->currentIndex(), -1);
    QVERIFY(categories->isEnabled());
    // The login button is open at this stage and closes once an examinee is picked, until his
    // password is proven. loginRightAfterOpening() covers a click on it here.
    QVERIFY(control<QPushButton>(QStringLiteral("Command登录"))->isEnabled());
    for (const char* name : {"Text密码", "Text姓名", "Text部门", "Text电话"})
        QVERIFY2(!control<QLineEdit>(QString::fromUtf8(name))->isEnabled(), name);
    QVERIFY(!control<QComboBox>(QStringLiteral("Combo考试人"))->isEnabled());
    QVERIFY(!control<QPushButton>(QStringLiteral("Command提取"))->isEnabled());
    QCOMPARE(control<QPushButton>(QStringLiteral("Command登录"))->text(),
             QStringLiteral("顺序输入并核对信息后    进入远程考试界面"));
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!ui::busyPointerOn());
}

// With one category left the window acts as if it had been picked: its examinees are listed
// without a call of pick().
void TestFrmKsDengLu::singleCategoryIsChosenAtOnce()
{
    m_db->exec(QStringLiteral("DELETE FROM 考类表 WHERE 考类 = 'L'"));
    open();
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo考类"))->currentText(), QStringLiteral("K"));
    auto* examinees = control<QComboBox>(QStringLiteral("Combo考试人"));
    QVERIFY(examinees->isEnabled());
    QCOMPARE(items(examinees), QStringList{QStringLiteral("e1")});
    QCOMPARE(m_messages->count(), 0);
}

// The list and the read treat the boundary differently. The list wants a date later than midnight
// today, while FetchExamineeRecord also takes midnight itself; one second earlier both refuse. The
// examinee of L shows that the list keeps to the chosen category.
void TestFrmKsDengLu::examineesValidAfterToday()
{
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("a-midnight"), QStringLiteral("1"), midnight());
    m_db->addExaminee(QStringLiteral("K"), QStringLiteral("b-expired"), QStringLiteral("1"), midnight().addSecs(-1));
    m_db->addExaminee(QStringLiteral("L"), QStringLiteral("other"), QStringLiteral("1"));
    open();
    pick(QStringLiteral("Combo考类"), QStringLiteral("K"));
    QCOMPARE(items(control<QComboBox>(QStringLiteral("Combo考试人"))), QStringList{QStringLiteral("e1")});
    // Valid exactly at midnight: not listed, but read.
    QCOMPARE(FetchExamineeRecord(QStringLiteral("K"), QStringLiteral("a-midnight")), 1);
    // 0 means that no valid record was found; an expired examinee and an unknown one give the same
    // result.
    QCOMPARE(FetchExamineeRecord(QStringLiteral("K"), QStringLiteral("b-expired")), 0);
    QCOMPARE(FetchExamineeRecord(QStringLiteral("K"), QStringLiteral("nobody")), 0);
}

// The whole way once: a wrong password, the right one, the completed personal data, and the login
// with what it writes.
void TestFrmKsDengLu::proofAndLogin()
{
    open();
    pick(QStringLiteral("Combo考类"), QStringLiteral("K"));
    pick(QStringLiteral("Combo考试人"), QStringLiteral("e1"));
    auto* password = control<QLineEdit>(QStringLiteral("Text密码"));
    auto* extract = control<QPushButton>(QStringLiteral("Command提取"));
    auto* login = control<QPushButton>(QStringLiteral("Command登录"));
    QVERIFY(password->isEnabled());
    QVERIFY(extract->isEnabled());
    // Closed until the server has confirmed the password.
    QVERIFY(!login->isEnabled());

    password->setText(QStringLiteral("654321"));
    click(extract);
    QCOMPARE(m_messages->texts(), QStringList{WrongPassword});
    // After a wrong password the window stays at the same stage, ready for another try, and
    // CurrentExaminee holds no password.
    QVERIFY(extract->isEnabled());
    QVERIFY(!login->isEnabled());
    QCOMPARE(CurrentExaminee.密码, QString());

    // Blanks, full-width blanks and apostrophes go before the server compares.
    password->setText(QStringLiteral(" 12　3'456 "));
    click(extract);
    // The box itself is rewritten, so the user sees what was compared: the blank at each end, the
    // full-width one after 12 and the apostrophe are gone.
    QCOMPARE(password->text(), QStringLiteral("123456"));
    // Still the one message from the wrong attempt; success is silent.
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(CurrentExaminee.密码, QStringLiteral("123456"));
    auto* name = control<QLineEdit>(QStringLiteral("Text姓名"));
    auto* department = control<QLineEdit>(QStringLiteral("Text部门"));
    auto* telephone = control<QLineEdit>(QStringLiteral("Text电话"));
    QCOMPARE(name->text(), QStringLiteral("张"));
    QVERIFY(name->isEnabled());            // one character: to be completed
    QVERIFY(!department->isEnabled());     // stored, kept
    QVERIFY(telephone->isEnabled());       // shorter than 7
    QVERIFY(!extract->isEnabled());
    QVERIFY(login->isEnabled());
    // The password can still be changed after the proof, which is why the login compares it again;
    // see loginChecks().
    QVERIFY(password->isEnabled());

    // 25 characters between blanks: the blanks at the ends go first, then the rest is cut to 20,
    // as the stored name shows below.
    name->setText(QStringLiteral("  ") + QString(25, QChar(0x674E)) + QStringLiteral("  "));
    telephone->setText(QStringLiteral("13912345678"));
    click(login);
    QCOMPARE(m_messages->count(), 1);
    // The login window does not open the exam itself. It leaves the name of the next window as a
    // request and hides.
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmKsKaoShi"));
    QVERIFY(!m_window->isVisible());

    QVERIFY(CurrentExaminee.LoggedIn);
    QCOMPARE(CurrentExaminee.登录次数, 0);   // as read before the login was counted
    // No WHERE is needed, since e1 is the only examinee in the table.
    db::Recordset row = m_db->query(QStringLiteral("SELECT 姓名, 部门, 电话, 登录次数, 考试日 FROM 考生表"));
    row.MoveFirst();
    QCOMPARE(row.text(QStringLiteral("姓名")), QString(20, QChar(0x674E)));
    QCOMPARE(row.text(QStringLiteral("部门")), QStringLiteral("二部"));
    QCOMPARE(row.text(QStringLiteral("电话")), QStringLiteral("13912345678"));
    // The server has counted the login, while the copy in CurrentExaminee above still holds the
    // number from before.
    QCOMPARE(row.toInt(QStringLiteral("登录次数")), 1);
    QCOMPARE(row.toDateTime(QStringLiteral("考试日")), Now());
}

// Before the password is proven neither it nor the examinee's personal data
// come to this side.
void TestFrmKsDengLu::passwordNeverFetched()
{
    // Leftovers are planted on purpose: an empty field afterwards then shows that the pick cleared
    // it, and not just that nothing was ever written.
    CurrentExaminee.密码 = QStringLiteral("left from before");
    CurrentExaminee.SessionKey = QStringLiteral("left from before");
    open();
    pick(QStringLiteral("Combo考类"), QStringLiteral("K"));
    pick(QStringLiteral("Combo考试人"), QStringLiteral("e1"));
    // The pick itself is known on this side; the name, password and session key follow only with
    // the proof.
    QCOMPARE(CurrentExaminee.考试人, QStringLiteral("e1"));
    QCOMPARE(CurrentExaminee.姓名, QString());
    QCOMPARE(CurrentExaminee.密码, QString());
    QCOMPARE(CurrentExaminee.SessionKey, QString());
    QVERIFY(!CurrentExaminee.LoggedIn);
}

void TestFrmKsDengLu::newPickReturnsToItsState()
{
    proveE1();
    auto* password = control<QLineEdit>(QStringLiteral("Text密码"));
    auto* login = control<QPushButton>(QStringLiteral("Command登录"));
    QVERIFY(login->isEnabled());

    // An examinee pick: back to "examinee chosen", the boxes emptied.
    pick(QStringLiteral("Combo考试人"), QStringLiteral("e1"));
    QCOMPARE(password->text(), QString());
    QVERIFY(password->isEnabled());
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text姓名"))->text(), QString());
    QVERIFY(!control<QLineEdit>(QStringLiteral("Text姓名"))->isEnabled());
    QVERIFY(!login->isEnabled());
    QVERIFY(control<QPushButton>(QStringLiteral("Command提取"))->isEnabled());

    // A category pick: back to "category chosen".
    pick(QStringLiteral("Combo考类"), QStringLiteral("L"));
    QVERIFY(control<QComboBox>(QStringLiteral("Combo考试人"))->isEnabled());
    // L has no examinees. That is no error, so the box is open but empty, unlike the failed read
    // at the end of this test.
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo考试人"))->count(), 0);
    QVERIFY(!password->isEnabled());
    QVERIFY(!control<QPushButton>(QStringLiteral("Command提取"))->isEnabled());
    QVERIFY(!login->isEnabled());
    QCOMPARE(m_messages->count(), 0);

    // The examinees cannot be read: the message, and nothing to pick.
    RemoteConnStr = NoServer;
    pick(QStringLiteral("Combo考类"), QStringLiteral("K"));
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    // A failed read closes the box, where a category without examinees left it open.
    QVERIFY(!control<QComboBox>(QStringLiteral("Combo考试人"))->isEnabled());
    QVERIFY(!ui::busyPointerOn());
}

// Three states from two fields: 考毕否 decides first, so the finished exam with 3 logins does not
// count as interrupted. Only for an unfinished exam does the number of logins tell a first start
// from a continuation.
void TestFrmKsDengLu::loginCaptions_data()
{
    QTest::addColumn<int>("finished");
    QTest::addColumn<int>("logins");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::newRow("first exam") << 0 << 0 << "输入并仔细核对信息后   开始远程考试" << "首次考试";
    QTest::newRow("interrupted") << 0 << 2 << "上次考试因故中断，继续完成远程考试" << "继续考试";
    QTest::newRow("finished") << 1 << 3 << "已完成了远程考试 --- 查看考试成绩" << "成绩查询";
}

void TestFrmKsDengLu::loginCaptions()
{
    QFETCH(int, finished);
    QFETCH(int, logins);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    // Written before the window opens, as the caption follows the record read on the way to the
    // proof.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 考毕否 = ?, 登录次数 = ?"), {finished, logins});
    proveE1();
    auto* login = control<QPushButton>(QStringLiteral("Command登录"));
    QCOMPARE(login->text(), caption);
    QCOMPARE(login->toolTip(), tip);
}

// Each row spoils one box and keeps the other two valid, so the message can only come from that
// check. Lengths are taken after trimming: " 张 " counts 1, and "123456 " counts 6 where 7 are
// needed.
void TestFrmKsDengLu::loginChecks_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QString>("message");
    QTest::newRow("password changed") << "123457" << "张三" << "1234567" << "[密码]输入错误，请重新输入！";
    QTest::newRow("one-character name") << "123456" << " 张 " << "1234567" << "[姓名]输入错误！要求输入2-20位真实姓名。";
    // One character stored as two UTF-16 units. Counting with QString::size() would give 2 and let
    // it through.
    QTest::newRow("one character of two halves") << "123456"
                                                 << "\U00020000"
                                                 << "1234567"
                                                 << "[姓名]输入错误！要求输入2-20位真实姓名。";
    QTest::newRow("short telephone") << "123456" << "张三" << "123456 " << "你的[电话号码]不能短于7位，请重新输入！";
}

void TestFrmKsDengLu::loginChecks()
{
    QFETCH(QString, password);
    QFETCH(QString, name);
    QFETCH(QString, telephone);
    QFETCH(QString, message);
    // The password is proven first, so the login button is open; the boxes are changed afterwards.
    proveE1();
    control<QLineEdit>(QStringLiteral("Text密码"))->setText(password);
    control<QLineEdit>(QStringLiteral("Text姓名"))->setText(name);
    control<QLineEdit>(QStringLiteral("Text电话"))->setText(telephone);
    click(QStringLiteral("Command登录"));
    QCOMPARE(m_messages->texts(), QStringList{message});
    QVERIFY(m_window->isVisible());
    // A check that fails in the window leaves everything as it was: no login on this side, and
    // none counted on the server.
    QVERIFY(!CurrentExaminee.LoggedIn);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("登录次数")).toInt(), 0);
}

// The login button is open before anything is picked, so the checks have to stop the click. Which
// one does depends on the password CurrentExaminee holds, compared with the empty box.
void TestFrmKsDengLu::loginRightAfterOpening()
{
    // Nothing proven in this run: the empty boxes fail at the name.
    open();
    click(QStringLiteral("Command登录"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("[姓名]输入错误！要求输入2-20位真实姓名。")});
    closeWindow();
    m_messages->clear();

    // A password proven earlier in the run stops it at the password.
    proveE1();
    closeWindow();
    open();
    click(QStringLiteral("Command登录"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("[密码]输入错误，请重新输入！")});
}

// The checks in the window pass here, and it is the server that refuses.
void TestFrmKsDengLu::refusedLoginWritesNothing()
{
    proveE1();
    control<QLineEdit>(QStringLiteral("Text姓名"))->setText(QStringLiteral("张三"));
    control<QLineEdit>(QStringLiteral("Text电话"))->setText(QStringLiteral("1234567"));
    // The administrator built a new set meanwhile: the proven password and
    // its session are gone.
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 密码 = '999'"));
    m_db->exec(QStringLiteral("SELECT brx_exam_void_sessions('K', 'e1')"));
    click(QStringLiteral("Command登录"));
    // A refusal has its own text, different from the message for a failed database call.
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("没能读取考生信息，请联系监考人员或管理员！")});
    QVERIFY(m_window->isVisible());
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());
    // The name entered in the window must not reach the row when the login is refused.
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("姓名")).toString(),
             QStringLiteral("张"));
    QVERIFY(!ui::busyPointerOn());
}

// The login's write of the personal data fails: the message, the window
// stays, nothing opens; the examinee stays loaded.
void TestFrmKsDengLu::failedLoginWrite()
{
    proveE1();
    control<QLineEdit>(QStringLiteral("Text姓名"))->setText(QStringLiteral("张三"));
    control<QLineEdit>(QStringLiteral("Text电话"))->setText(QStringLiteral("1234567"));
    // Made after the proof, and only for updates that name 登录次数, so it strikes the write of the
    // login and nothing else on this row.
    m_db->exec(QStringLiteral("CREATE FUNCTION refuse_login() RETURNS trigger LANGUAGE plpgsql AS $$"
                              " BEGIN RAISE EXCEPTION 'no login'; END $$"));
    m_db->exec(QStringLiteral("CREATE TRIGGER refuse_login BEFORE UPDATE OF 登录次数 ON 考生表"
                              " FOR EACH ROW EXECUTE FUNCTION refuse_login()"));
    click(QStringLiteral("Command登录"));
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    QVERIFY(m_window->isVisible());
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());
    // Unlike a refused login, the examinee counts as logged in here: the server accepted him, and
    // only the write after it failed.
    QVERIFY(CurrentExaminee.LoggedIn);
    QCOMPARE(CurrentExaminee.考试人, QStringLiteral("e1"));
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("登录次数")).toInt(), 0);
    QVERIFY(!ui::busyPointerOn());
}

// The 20-character cut of a personal box counts characters: a character
// beyond the Basic Multilingual Plane is never cut in half.
void TestFrmKsDengLu::personalDataCutOnCharacters()
{
    proveE1();
    const QString wide = QStringLiteral("\U00020000");
    control<QLineEdit>(QStringLiteral("Text姓名"))->setText(QString(19, QChar(0x674E)) + wide + wide);
    control<QLineEdit>(QStringLiteral("Text电话"))->setText(QStringLiteral("1234567"));
    click(QStringLiteral("Command登录"));
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("e1"), QStringLiteral("姓名")).toString(),
             QString(19, QChar(0x674E)) + wide);
}

// Five wrong passwords lock the examinee's checks: the sixth and the right
// one are refused with their own message, and nothing opens.
void TestFrmKsDengLu::lockedAfterFailedChecks()
{
    open();
    pick(QStringLiteral("Combo考类"), QStringLiteral("K"));
    pick(QStringLiteral("Combo考试人"), QStringLiteral("e1"));
    auto* password = control<QLineEdit>(QStringLiteral("Text密码"));
    // Six different wrong passwords, "1" to "6", one more than the number allowed.
    for (int i = 1; i <= 6; ++i) {
        password->setText(QString::number(i));
        click(QStringLiteral("Command提取"));
    }
    password->setText(QStringLiteral("123456"));
    click(QStringLiteral("Command提取"));
    const QStringList texts = m_messages->texts();
    // The first five attempts still get the ordinary message; the lock shows from the sixth on.
    QCOMPARE(texts.mid(0, 5), QStringList(5, WrongPassword));
    QCOMPARE(texts.size(), 7);
    // The text names 10 minutes; the rest of its wording is left open.
    QVERIFY(texts.at(5).contains(QStringLiteral("10分钟")));
    // The right password gets the same answer as a wrong one while the lock lasts, so the answer
    // does not tell them apart.
    QCOMPARE(texts.at(6), texts.at(5));
    QVERIFY(!control<QPushButton>(QStringLiteral("Command登录"))->isEnabled());
    QCOMPARE(CurrentExaminee.密码, QString());
}

// The window opens even without a server: one message and an empty list, and the busy pointer is
// put back.
void TestFrmKsDengLu::serverLostAtOpening()
{
    RemoteConnStr = NoServer;
    open();
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo考类"))->count(), 0);
    QVERIFY(!ui::busyPointerOn());
}

// Two things decide: the account has to be one of the two administrators, and the level at least
// 8. Level 7 fails with the right account, and level 9 fails with another one. The second
// administrator sees the buttons, but his category button is disabled, and the click on dcBut管理
// gives a message instead of a window.
void TestFrmKsDengLu::administratorButtons_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("categoriesEnabled");
    QTest::addColumn<QStringList>("opened");      // after clicking 管理, 考类, 考生 (enabled ones)
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("first account, level 8")
        << AdminAccount1() << 8 << true << true
        << QStringList{QStringLiteral("FrmVokSQL"), QStringLiteral("FrmKsLeibie"), QStringLiteral("FrmKsKaoSheng")}
        << QStringList{};
    QTest::newRow("second account, level 9")
        << AdminAccount2() << 9 << true << false << QStringList{QStringLiteral("FrmKsKaoSheng")}
        << QStringList{QStringLiteral("你权力不足！")};
    QTest::newRow("first account, level 7") << AdminAccount1() << 7 << false << false << QStringList{} << QStringList{};
    QTest::newRow("another user, level 9") << QStringLiteral("user9") << 9 << false << false << QStringList{}
                                           << QStringList{};
}

void TestFrmKsDengLu::administratorButtons()
{
    QFETCH(QString, account);
    QFETCH(int, level);
    QFETCH(bool, shown);
    QFETCH(bool, categoriesEnabled);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);
    // Set before opening, because the window shows and enables the buttons when it opens.
    m_db->beUser(account, level);
    open();
    for (const char* name : {"dcBut管理", "dcBut考类", "dcBut考生", "dcBu查询"}) {
        auto* b = control<QPushButton>(QString::fromUtf8(name));
        QCOMPARE(b->isVisible(), shown);
        // Only the category button can be shown and yet disabled; the other three are enabled
        // whenever they are visible.
        const bool enabled = QByteArray(name) == "dcBut考类" ? categoriesEnabled : shown;
        QVERIFY2(b->isEnabled() == enabled, name);
    }
    // Every button is clicked, the hidden and disabled ones too; these must add neither a window
    // nor a message.
    for (const char* name : {"dcBut管理", "dcBut考类", "dcBut考生", "dcBu查询"})
        click(QString::fromUtf8(name));
    QCOMPARE(m_launcher->opened(), opened);
    QCOMPARE(m_messages->texts(), messages);
}

// The buttons were enabled for level 8 when the window opened. The level then drops to 7 with the
// window still open, so only a test inside each click can stop it. dcBut管理 answers with the
// shorter text, the other two with the longer one.
void TestFrmKsDengLu::rightsTestedAtEachClick()
{
    m_db->beAdministrator(8);
    open();
    CurrentUser.信誉度 = 7;
    click(QStringLiteral("dcBut管理"));
    click(QStringLiteral("dcBut考类"));
    click(QStringLiteral("dcBut考生"));
    QCOMPARE(m_launcher->opened(), QStringList{});
    QCOMPARE(m_messages->texts(), (QStringList{QStringLiteral("你权力不足！"), NotEntitled, NotEntitled}));
}

void TestFrmKsDengLu::helpAndExit()
{
    QTemporaryDir dir;
    const QString help = dir.filePath(QStringLiteral("BRX帮助.html"));
    QFile f(help);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html><body>帮助</body></html>");
    // Closed before the viewer opens, so that the whole text has been written to the file.
    f.close();
    ui::setHelpFile(help);
    open();
    auto* helpButton = control<QPushButton>(QStringLiteral("dcBut帮助"));
    QCOMPARE(helpButton->toolTip(), QStringLiteral("欢迎来此了解相关帮助"));
    click(helpButton);
    QWidget* viewer = nullptr;
    // The viewer is a window of its own and not a child of the login window, so it is looked for
    // among all top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("HelpViewer") && w->isVisible())
            viewer = w;
    }
    QVERIFY(viewer);
    viewer->close();
    // The setting is global and the file goes with the temporary directory, so the path is taken
    // back before the test ends.
    ui::setHelpFile({});

    click(QStringLiteral("dcBut退出"));
    QVERIFY(!m_window->isVisible());
    // Leaving asks for no further window, which sets it apart from a login.
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());
}

// With BRX_SCREENSHOT_DIR set: the window with the password proven, for an
// administrator.
void TestFrmKsDengLu::screenshots()
{
    if (qEnvironmentVariableIsEmpty("BRX_SCREENSHOT_DIR"))
        QSKIP("BRX_SCREENSHOT_DIR not set");
    // Level 9 makes the administrators' buttons part of the picture; set before proveE1(), which
    // opens the window.
    m_db->beAdministrator(9);
    proveE1();
    saveScreenshot(m_window.get(), QStringLiteral("FrmKsDengLu.png"));
}

// Needs a full QApplication, unlike the tests of the question sets, because real widgets are
// shown.
QTEST_MAIN(TestFrmKsDengLu)
#include "tst_frmksdenglu.moc"
