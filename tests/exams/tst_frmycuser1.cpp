// The first remote profile page: what a save sends, what leaving drops, and
// a refused update that keeps the page and its edits.
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "exams/ExamsWindows.h"
#include "exams/FrmYcUser1.h"
#include "platform/ui/MultiLineTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString User = QStringLiteral("Zhang01");
// Only the start of the message: the page appends details of the failure after the dashes, so
// tests compare it with startsWith.
const QString SaveError = QStringLiteral("数据更新出现错误，可能网络已断开连接？  --  ");
const QString LoadError = QStringLiteral("连接数据库时出现错误，请检查网络状况！将直接关闭要打开的窗体！");

} // namespace

class TestFrmYcUser1 : public QObject, public testsupport::WindowTest<FrmYcUser1> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheRow();
    void saveSendsOnlyEditedColumns();
    void saveWithoutEditsSendsNothing();
    void discardLeavesTheRow();
    void refusedUpdateKeepsPageAndEdits();
    void serverLostAfterSave();
    void loadErrorClosesThePage();
    void onlyTheButtonsLeave();
    void pagesOpenOneAfterTheOther();

private:
    QLineEdit* field(int i) const { return control<QLineEdit>(QStringLiteral("txtFields(%1)").arg(i)); }
    // Field 16 is a multi-line box, not a QLineEdit, so field(16) would not fit it.
    ui::MultiLineTextBox* remark() const { return control<ui::MultiLineTextBox>(QStringLiteral("txtFields(16)")); }
    void chooseYear(const QString& year);
    // Reads the stored value through the fixture, independently of what the page displays. NULL
    // comes back as an invalid QVariant, which tells it apart from an empty text.
    QVariant server(const QString& column) const { return m_fx.serverValue(User, column); }

    RemoteUserFixture m_fx;
};

void TestFrmYcUser1::init()
{
    m_fx.setUp();
    // A failed check inside setUp() returns only from setUp(), so init() has to stop here itself.
    if (QTest::currentTestFailed())
        return;
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_fx.createAccount(User, QStringLiteral("zhang-Pw1"), 3);
    // Known starting values for the tests to compare with. 说明 starts as NULL, so a save that wrote
    // an empty text into it would be noticed.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 姓名 = '张三', 性别 = 1, 年份 = '1980', 地址 = '旧地址', 说明 = NULL,"
                              " 积分数 = 12, 虚拟金 = 5 WHERE 用户号 = ?"),
               {User});
    RemoteUserFixture::logInAs(User, QStringLiteral("zhang-Pw1"), 3);
}

void TestFrmYcUser1::cleanup()
{
    closeWindow();
    m_messages.reset();
    m_fx.tearDown();
}

void TestFrmYcUser1::chooseYear(const QString& year)
{
    auto* years = control<QComboBox>(QStringLiteral("Comb年份"));
    const int entry = years->findText(year);
    // findText() gives -1 for a year that is not in the list.
    QVERIFY(entry >= 0);
    years->setCurrentIndex(entry);
    // Qt emits activated() only when the user picks an entry, not on setCurrentIndex(), so the
    // helper emits it to stand for the user's choice.
    Q_EMIT years->activated(entry);
}

void TestFrmYcUser1::showsTheRow()
{
    open();
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!ui::busyPointerOn());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("远程用户"));
    QCOMPARE(field(0)->text(), User);
    QVERIFY(!field(0)->isEnabled());
    QCOMPARE(field(2)->text(), QStringLiteral("张三"));
    QVERIFY(control<QCheckBox>(QStringLiteral("chkFields(3)"))->isChecked());
    QCOMPARE(field(4)->text(), QStringLiteral("1980"));
    // The year box cannot be typed in; chooseYear() goes through the combo box instead.
    QVERIFY(field(4)->isReadOnly());
    auto* years = control<QComboBox>(QStringLiteral("Comb年份"));
    // 1949 to 2010 inclusive: 2010 - 1949 + 1 = 62 entries.
    QCOMPARE(years->count(), 62);
    QCOMPARE(years->itemText(0), QStringLiteral("1949"));
    QCOMPARE(years->itemText(61), QStringLiteral("2010"));
    QCOMPARE(field(13)->maxLength(), 100);
    QCOMPARE(remark()->MaxLength(), 255);
    remark()->setText(QStringLiteral("第一行说明\r\n第二行说明"));
    saveScreenshot(m_window.get(), QStringLiteral("FrmYcUser1.png"));

    // A box filled to its limit takes no further character.
    field(2)->clear();
    // Types 25 characters into the emptied box, of which the first 20 stay.
    QTest::keyClicks(field(2), QString(25, QLatin1Char('x')));
    QCOMPARE(field(2)->text(), QString(20, QLatin1Char('x')));
}

void TestFrmYcUser1::saveSendsOnlyEditedColumns()
{
    open();
    field(2)->setText(QStringLiteral("李四"));
    field(1)->clear();   // 位关联 holds a text, never none
    field(9)->setText(QStringLiteral("10001"));
    control<QCheckBox>(QStringLiteral("chkFields(3)"))->setChecked(false);
    chooseYear(QStringLiteral("1949"));
    // The CR LF pair must reach the server unchanged, which the comparison of 说明 below checks.
    remark()->setText(QStringLiteral("第一行\r\n第二行"));
    // Another session changes the row meanwhile: its columns survive.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 地址 = '新地址', 积分数 = 20, 虚拟金 = 7, 信誉度 = 5 WHERE 用户号 = ?"),
               {User});

    click(QStringLiteral("cmdUpdate"));

    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!m_window->isVisible());
    // The page does not open its successor itself. It leaves the name as a request on the closed
    // window, for whoever showed it to read.
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmYcUser2"));
    QCOMPARE(server(QStringLiteral("姓名")).toString(), QStringLiteral("李四"));
    // Checked apart from the text, since toString() gives an empty string for NULL as well.
    QVERIFY(server(QStringLiteral("位关联")).isValid());
    QCOMPARE(server(QStringLiteral("位关联")).toString(), QString());
    QCOMPARE(server(QStringLiteral("QQ号")).toString(), QStringLiteral("10001"));
    QCOMPARE(server(QStringLiteral("性别")).toInt(), 0);
    QCOMPARE(server(QStringLiteral("年份")).toString(), QStringLiteral("1949"));
    QCOMPARE(server(QStringLiteral("说明")).toString(), QStringLiteral("第一行\r\n第二行"));
    // When the page loaded, the row held 旧地址, 12 and 5. Finding 新地址, 20 and 7 shows that the save
    // left these columns out rather than writing the old values back.
    QCOMPARE(server(QStringLiteral("地址")).toString(), QStringLiteral("新地址"));
    QCOMPARE(server(QStringLiteral("积分数")).toDouble(), 20.0);
    QCOMPARE(server(QStringLiteral("虚拟金")).toDouble(), 7.0);
    QCOMPARE(server(QStringLiteral("信誉度")).toInt(), 5);
    QVERIFY(!server(QStringLiteral("邮件")).toString().isNull());   // untouched default ''
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmYcUser1::saveWithoutEditsSendsNothing()
{
    // Without the right to update, any statement sent would fail.
    m_fx.admin(QStringLiteral("REVOKE EXECUTE ON FUNCTION brx_profile_save FROM brx"));
    open();
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmYcUser2"));
    QVERIFY(!server(QStringLiteral("说明")).isValid());   // still NULL
}

void TestFrmYcUser1::discardLeavesTheRow()
{
    open();
    field(2)->setText(QStringLiteral("李四"));
    remark()->setText(QStringLiteral("不保存"));
    // On this page cmdRefresh discards the edits and moves on to the next page, as saving does,
    // but without writing.
    click(QStringLiteral("cmdRefresh"));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmYcUser2"));
    QCOMPARE(server(QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
    QVERIFY(!server(QStringLiteral("说明")).isValid());
}

void TestFrmYcUser1::refusedUpdateKeepsPageAndEdits()
{
    open();
    // Revoked only after open(), so the page loads normally and just the save is refused.
    m_fx.admin(QStringLiteral("REVOKE EXECUTE ON FUNCTION brx_profile_save FROM brx"));
    field(2)->setText(QStringLiteral("李四"));
    click(QStringLiteral("cmdUpdate"));

    QCOMPARE(m_messages->count(), 1);
    QVERIFY(m_messages->last().text.startsWith(SaveError));
    // Something must follow the fixed text, so that the user sees the reason too.
    QVERIFY(m_messages->last().text.size() > SaveError.size());
    QVERIFY(m_window->isVisible());
    // With no request left behind, a refused save cannot move on to the next page.
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());
    QCOMPARE(field(2)->text(), QStringLiteral("李四"));
    QVERIFY(!ui::busyPointerOn());
    QCOMPARE(server(QStringLiteral("姓名")).toString(), QStringLiteral("张三"));

    // Once the server takes it, saving again sends the same edit.
    m_fx.admin(QStringLiteral("GRANT EXECUTE ON FUNCTION brx_profile_save TO brx"));
    // This works only if the failed save left 姓名 marked as edited; otherwise nothing would be
    // sent, as in saveWithoutEditsSendsNothing().
    click(QStringLiteral("cmdUpdate"));
    // Still the one message from the refused attempt.
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmYcUser2"));
    QCOMPARE(server(QStringLiteral("姓名")).toString(), QStringLiteral("李四"));
}

void TestFrmYcUser1::serverLostAfterSave()
{
    open();
    field(2)->setText(QStringLiteral("李四"));
    // Switching after open() leaves the page's existing connection on the live server, while
    // connections made later go to the dead one.
    RemoteUserFixture::useServer(DeadServer);
    click(QStringLiteral("cmdUpdate"));
    // The page's own connection saved; the reachability test then failed.
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->last().text, RemoteDbErrorText);
    QVERIFY(!m_window->isVisible());
    // The page closes because its data is saved, but requests no further page, since that one
    // could not reach the server.
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());
    QCOMPARE(server(QStringLiteral("姓名")).toString(), QStringLiteral("李四"));
}

void TestFrmYcUser1::loadErrorClosesThePage()
{
    // Switched before the window is created, so here the load itself fails.
    RemoteUserFixture::useServer(DeadServer);
    create();
    QCOMPARE(m_messages->texts(), QStringList{LoadError});
    QVERIFY(m_window->closedFromLoad());
    // exec() has to return at once for a page closed during its load; otherwise the test would
    // wait in its event loop.
    QCOMPARE(m_window->exec(), int(QDialog::Rejected));
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmYcUser1::onlyTheButtonsLeave()
{
    open();
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Escape normally rejects a QDialog, so the page has to hold it back as well as the close
    // request below.
    QTest::keyClick(field(2), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    m_window->close();   // as Alt+F4 asks
    QVERIFY(m_window->isVisible());
}

void TestFrmYcUser1::pagesOpenOneAfterTheOther()
{
    // As the main window opens them: each page closes and asks for the next.
    RegisterExamsWindows();
    m_fx.createAccount(AdminAccount1(), QStringLiteral("admin-Pw1"), 9);
    // Replaces the login of User that init() made.
    RemoteUserFixture::logInAs(AdminAccount1(), QStringLiteral("admin-Pw1"), 9);
    ui::LauncherRecorder launcher(ui::LauncherRecorder::Mode::CreateReal);
    // How each page is left, by object name. FrmYcUserMM has no entry, so value() gives an empty
    // string and the handler simply closes it, which ends the chain.
    const QMap<QString, QString> leaveBy{{QStringLiteral("FrmYcUser1"), QStringLiteral("cmdUpdate")},
                                         {QStringLiteral("FrmYcUser2"), QStringLiteral("CmdXiuGaiMM")}};
    // Each page is modal, so showModalChain() returns only if this handler leaves every page
    // shown. leaveBy is captured by reference and must outlive those calls.
    launcher.setOnShown([&leaveBy](QWidget* window) {
        const QString button = leaveBy.value(window->objectName());
        if (button.isEmpty())
            window->close();
        else
            testsupport::click(window, button);
    });
    ui::showModalChain(QStringLiteral("FrmYcUser1"));
    // Saving without edits leads from the first page to the second, and CmdXiuGaiMM from there to
    // FrmYcUserMM.
    QCOMPARE(launcher.opened(), (QStringList{"FrmYcUser1", "FrmYcUser2", "FrmYcUserMM"}));
    QCOMPARE(m_messages->count(), 0);

    // A page whose load fails opens nothing after it and never shows.
    launcher.clear();
    RemoteUserFixture::useServer(DeadServer);
    ui::showModalChain(QStringLiteral("FrmYcUser1"));
    // The failed page still counts as opened, because it was created before its load failed. The
    // handler has nothing to click here.
    QCOMPARE(launcher.opened(), QStringList{QStringLiteral("FrmYcUser1")});
    QCOMPARE(m_messages->texts(), QStringList{LoadError});
}

QTEST_MAIN(TestFrmYcUser1)
#include "tst_frmycuser1.moc"
