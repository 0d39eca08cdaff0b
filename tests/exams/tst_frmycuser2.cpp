// The second remote profile page: the cleaning of the minutes and counts, the
// parent-aware pickers, what a save sends, and the refresh of the current user
// on every way out.
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "exams/FrmYcUser2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the page as a user would, against an account row on the fixture's server and code lists
// filled by hand. init() builds the account, the lists and the logged-in user; a test then opens
// the page, edits boxes by their index, leaves through a button and reads the result back with
// server(). The moment of an admin update matters: one made before open() is what the page loads,
// one made after it is a change behind the page's back. Messages go to a recorder, so a test can
// count them or compare their texts.
const QString User = QStringLiteral("Zhang01");

// The three lists run in parallel, one position per entry, and Count is taken from the codes, so
// they must be equally long. An empty parent marks a top-level entry. ChildCounts stays 0
// throughout, even for an entry that others name as their parent.
ClassList makeList(const QStringList& codes, const QStringList& names, const QStringList& parents)
{
    ClassList list;
    list.Count = int(codes.size());
    list.Codes = codes;
    list.Names = names;
    list.Parents = parents;
    list.ChildCounts = QVector<int>(list.Count, 0);
    return list;
}

// Texts come back in display order with blank entries kept, so a comparison checks the order and
// the empty first line as well as the names.
QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

class TestFrmYcUser2 : public QObject, public testsupport::WindowTest<FrmYcUser2> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void showsTheRow();
    void minutes_data();
    void minutes();
    void countsAreWrittenBackClean();
    void saveSendsOnlyEditableColumns();
    void stagePickerMovesThroughLevels();
    void unknownCodeIsSavedEmpty();
    void everyExitRefreshesTheUser_data();
    void everyExitRefreshesTheUser();
    void passwordButton_data();
    void passwordButton();
    void loadErrorClosesThePage();

private:
    // The index goes into the control's name: field(22) finds "txtFields(22)".
    QLineEdit* field(int i) const { return control<QLineEdit>(QStringLiteral("txtFields(%1)").arg(i)); }
    QComboBox* combo(int i) const { return control<QComboBox>(QStringLiteral("ComboDrop(%1)").arg(i)); }
    // These names carry no parentheses, unlike the two above: nameBox(2) reads "TextDrop2".
    QString nameBox(int i) const { return control<QLineEdit>(QStringLiteral("TextDrop%1").arg(i))->text(); }
    void choose(int picker, const QString& name);
    // Reads the row of User only; a test that logs in as an administrator has to ask for that
    // account's values itself.
    QVariant server(const QString& column) const { return m_fx.serverValue(User, column); }

    RemoteUserFixture m_fx;
};

void TestFrmYcUser2::init()
{
    m_fx.setUp();
    // A failed check inside setUp() returns from setUp() alone, so without this test init() would
    // go on with a fixture that is only half built.
    if (QTest::currentTestFailed())
        return;
    // Must exist before the page is created, because loading can already report an error.
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_fx.createAccount(User, QStringLiteral("zhang-Pw1"), 3);
    // The values are picked to show conversions: one date has a time and the other is midnight,
    // 12.5 has a fraction, and stage 0101 sits in the middle of the tree below. Several tests rely
    // on 45 minutes and on 4 for 知识题数 being the starting values.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 阶段 = '0101', 位置 = 'W2', 性质 = '2', 难度 = '1', 考试分钟 = 45,"
                              " 虚拟金 = 12.5, 积分数 = 30, 加入日期 = '2020-06-07 08:09:10', 修改日期 = '2021-01-02 00:00:00',"
                              " 知识题数 = 4, 总题数 = 4 WHERE 用户号 = ?"),
               {User});
    WeiZhiList = makeList({"W1", "W2"}, {"北京", "上海"}, {"", ""});
    // The stage tree: 01 holds 0101 and 0102, 0101 holds 010101, and 02 is a top-level entry
    // without children. 09 names the parent 99, which no entry has.
    JieDuanList = makeList({"01", "02", "0101", "0102", "010101", "09"}, {"小学", "中学", "一年级", "二年级", "上册", "孤儿"},
                           {"", "", "01", "01", "0101", "99"});
    LeiBieList = makeList({"L1"}, {"理科"}, {""});
    XingZhiList = makeList({"1", "2"}, {"判断", "单选"}, {"", ""});
    NanDuList = makeList({"1", "2"}, {"容易", "困难"}, {"", ""});
    RemoteUserFixture::logInAs(User, QStringLiteral("zhang-Pw1"), 3);
}

void TestFrmYcUser2::cleanup()
{
    // The window goes first, while the recorder and the server that its closing may use are still
    // there.
    closeWindow();
    m_messages.reset();
    m_fx.tearDown();
}

// Picks an entry by its exact name, as a user would. The name must be in the list at that moment;
// if not, the check ends only this helper and the calling test runs on, already marked as failed.
void TestFrmYcUser2::choose(int picker, const QString& name)
{
    QComboBox* list = combo(picker);
    const int entry = list->findText(name, Qt::MatchExactly);
    QVERIFY2(entry >= 0, qPrintable(name));
    list->setCurrentIndex(entry);
    // QComboBox emits activated for a user's choice, not for setCurrentIndex(), so the signal is
    // sent by hand.
    Q_EMIT list->activated(entry);
}

void TestFrmYcUser2::showsTheRow()
{
    open();
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!ui::busyPointerOn());
    QCOMPARE(field(0)->text(), User);
    QCOMPARE(field(9)->text(), QStringLiteral("3"));
    QCOMPARE(field(12)->text(), QStringLiteral("12.5"));
    // Month, day and hour lose their leading zeros while minutes and seconds keep theirs:
    // 2020-06-07 08:09:10 becomes 2020-6-7 8:09:10. On the next line a time of midnight is left
    // out altogether.
    QCOMPARE(field(18)->text(), QStringLiteral("2020-6-7 8:09:10"));
    QCOMPARE(field(19)->text(), QStringLiteral("2021-1-2"));
    QCOMPARE(field(22)->text(), QStringLiteral("45"));
    QVERIFY(control<QCheckBox>(QStringLiteral("chkFields(1)"))->isChecked());
    // Shown-only boxes are disabled; the minutes box alone takes typing.
    for (int i : {0, 2, 8, 9, 12, 13, 18, 21, 23, 29, 30, 33})
        QVERIFY2(!field(i)->isEnabled(), qPrintable(QString::number(i)));
    QVERIFY(field(22)->isEnabled());
    QCOMPARE(field(22)->maxLength(), 4);
    // The codes show as names over their lists.
    QCOMPARE(nameBox(1), QStringLiteral("上海"));
    // This picker offers a blank entry ahead of the names; picker 4 below has none, so its value
    // can be changed but not cleared.
    QCOMPARE(entries(combo(1)), (QStringList{"", "北京", "上海"}));
    QCOMPARE(nameBox(4), QStringLiteral("单选"));
    QCOMPARE(entries(combo(4)), (QStringList{"判断", "单选"}));
    QCOMPARE(nameBox(5), QStringLiteral("容易"));
    // The code W2 sits in a hidden box while the name box shows 上海. isVisibleTo() asks about the
    // box itself, whether or not the window is on screen.
    QVERIFY(!field(3)->isVisibleTo(m_window.get()));
    QCOMPARE(field(3)->text(), QStringLiteral("W2"));
    saveScreenshot(m_window.get(), QStringLiteral("FrmYcUser2.png"));
}

void TestFrmYcUser2::minutes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("saved");   // -1: refused with the message
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << "" << 15 << "";
    // 15 is the least that gets saved: 14 is raised to it, and so is an empty box.
    QTest::newRow("14") << "14" << 15 << "";
    QTest::newRow("90") << "90" << 90 << "";
    // 2.5 is a valid number but far below the minimum, so it ends at 15 like 14 does.
    QTest::newRow("2.5") << "2.5" << 15 << "";
    // A half goes to the even neighbour: 16.5 gives 16 and 17.5 gives 18. Plain rounding up would
    // give 17 in the first case.
    QTest::newRow("16.5 halves to even") << "16.5" << 16 << "";
    QTest::newRow("17.5 halves to even") << "17.5" << 18 << "";
    QTest::newRow("full-width digits") << "１６" << 16 << "";
    QTest::newRow("number then letters") << "30分" << 30 << "";
    QTest::newRow("letters") << "abc" << -1 << "出错了！ - 类型不匹配";
    // Read as a number with an exponent, 90,000,000,000, which is above the 32-bit limit of
    // 2,147,483,647. At four characters it still fits the box.
    QTest::newRow("beyond 32 bits") << "9e10" << -1 << "出错了！ - 溢出";
}

void TestFrmYcUser2::minutes()
{
    QFETCH(QString, typed);
    QFETCH(int, saved);
    QFETCH(QString, error);

    open();
    field(22)->setText(typed);
    click(QStringLiteral("cmdUpdate"));
    // A refused value must leave everything as it was: the page stays open with the pointer back
    // to normal, and the server keeps the 45 from init().
    if (saved < 0) {
        QCOMPARE(m_messages->texts(), QStringList{error});
        QVERIFY(m_window->isVisible());
        QVERIFY(!ui::busyPointerOn());
        QCOMPARE(server(QStringLiteral("考试分钟")).toInt(), 45);
        return;
    }
    QCOMPARE(m_messages->count(), 0);
    // The box is read after the save, so it has to hold the cleaned number and not the typed text:
    // "14" has become "15".
    QCOMPARE(field(22)->text(), QString::number(saved));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(server(QStringLiteral("考试分钟")).toInt(), saved);
}

void TestFrmYcUser2::countsAreWrittenBackClean()
{
    // One column each for a missing, a negative and a five-digit count. The first two are to
    // become 0 and the third is to pass unchanged.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 判断题数 = NULL, 单选题数 = -3, 多选题数 = 12345 WHERE 用户号 = ?"), {User});
    open();
    QCOMPARE(field(26)->text(), QStringLiteral("12345"));   // shown whole
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(field(24)->text(), QStringLiteral("0"));
    QCOMPARE(field(25)->text(), QStringLiteral("0"));
    QCOMPARE(server(QStringLiteral("判断题数")).toInt(), 0);
    // An invalid QVariant also converts to 0, so the comparison above could not tell a written 0
    // from a missing value.
    QVERIFY(server(QStringLiteral("判断题数")).isValid());
    QCOMPARE(server(QStringLiteral("单选题数")).toInt(), 0);
    QCOMPARE(server(QStringLiteral("多选题数")).toInt(), 12345);
    QCOMPARE(server(QStringLiteral("知识题数")).toInt(), 4);
}

void TestFrmYcUser2::saveSendsOnlyEditableColumns()
{
    open();
    // Moves 性质 from code 2 to code 1, one of the two edits that the save has to carry.
    choose(4, QStringLiteral("判断"));
    field(22)->setText(QStringLiteral("60"));
    // Values read at load and changed by the server meanwhile are not written
    // back; nor is what the page only shows.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 信誉度 = 6, 虚拟金 = 99, 积分数 = 77, 难度 = '2' WHERE 用户号 = ?"), {User});
    click(QStringLiteral("cmdUpdate"));

    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(server(QStringLiteral("性质")).toString(), QStringLiteral("1"));
    QCOMPARE(server(QStringLiteral("考试分钟")).toInt(), 60);
    QCOMPARE(server(QStringLiteral("信誉度")).toInt(), 6);
    QCOMPARE(server(QStringLiteral("虚拟金")).toDouble(), 99.0);
    QCOMPARE(server(QStringLiteral("积分数")).toDouble(), 77.0);
    // The page was opened with '1' here, so finding '2' shows that the loaded value was not sent
    // again.
    QCOMPARE(server(QStringLiteral("难度")).toString(), QStringLiteral("2"));
}

void TestFrmYcUser2::stagePickerMovesThroughLevels()
{
    open();
    // Stored 0101: its parent, itself, its child and its sibling.
    QCOMPARE(nameBox(2), QStringLiteral("一年级"));
    // The order is blank, parent, the entry itself, its children, then its siblings; the choices
    // below rebuild the list around the new entry in the same way.
    QCOMPARE(entries(combo(2)), (QStringList{"", "小学", "一年级", "上册", "二年级"}));
    QCOMPARE(field(4)->text(), QStringLiteral("0101"));

    // 小学 is at the top level, so no parent is listed: it comes first, then its two children, then
    // its sibling 中学.
    choose(2, QStringLiteral("小学"));   // one level up
    QCOMPARE(entries(combo(2)), (QStringList{"", "小学", "一年级", "二年级", "中学"}));
    QCOMPARE(field(4)->text(), QStringLiteral("01"));

    choose(2, QString());                 // back to the top level
    QCOMPARE(entries(combo(2)), (QStringList{"", "小学", "中学"}));
    QCOMPARE(nameBox(2), QString());
    QCOMPARE(field(4)->text(), QString());

    // 上册 cannot be chosen from the top level, as each list reaches only one level down. The way is
    // 01, then 0101, then 010101.
    choose(2, QStringLiteral("小学"));
    choose(2, QStringLiteral("一年级"));
    choose(2, QStringLiteral("上册"));    // one level down, no children
    QCOMPARE(entries(combo(2)), (QStringList{"", "一年级", "上册"}));
    QCOMPARE(field(4)->text(), QStringLiteral("010101"));

    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(server(QStringLiteral("阶段")).toString(), QStringLiteral("010101"));
}

void TestFrmYcUser2::unknownCodeIsSavedEmpty()
{
    // ZZ is in no list, while 09 is listed but its parent is not. The first loses its code on
    // saving and the second keeps it.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 类别 = 'ZZ', 阶段 = '09' WHERE 用户号 = ?"), {User});
    open();
    QCOMPARE(nameBox(3), QString());
    QCOMPARE(field(5)->text(), QString());
    // An entry whose parent is not in the list shows without one.
    QCOMPARE(nameBox(2), QStringLiteral("孤儿"));
    QCOMPARE(entries(combo(2)), (QStringList{"", "孤儿"}));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(server(QStringLiteral("类别")).toString(), QString());
    // Tells a stored empty text from a missing value, which would convert to the same empty
    // string.
    QVERIFY(server(QStringLiteral("类别")).isValid());
    QCOMPARE(server(QStringLiteral("阶段")).toString(), QStringLiteral("09"));
}

void TestFrmYcUser2::everyExitRefreshesTheUser_data()
{
    // The object name of the button to click; empty means closing the window itself.
    QTest::addColumn<QString>("exit");
    QTest::addColumn<QString>("next");
    QTest::newRow("save") << "cmdUpdate" << "";
    QTest::newRow("discard") << "cmdRefresh" << "";
    QTest::newRow("close box") << "" << "";
    QTest::newRow("password button") << "CmdXiuGaiMM" << "FrmYcUserMM";
}

void TestFrmYcUser2::everyExitRefreshesTheUser()
{
    QFETCH(QString, exit);
    QFETCH(QString, next);

    // An administrator is used so that one login serves all four rows: the password button is not
    // shown to other users.
    RemoteUserFixture::logInAs(AdminAccount1(), QStringLiteral("admin-Pw1"), 9);
    m_fx.createAccount(AdminAccount1(), QStringLiteral("admin-Pw1"), 9);
    open();
    // Changed after the page has loaded, so 8, 33 and the new 位关联 can reach CurrentUser only
    // through a refresh on the way out.
    m_fx.admin(QStringLiteral("UPDATE 用户表 SET 信誉度 = 8, 虚拟金 = 33, 位关联 = '新单位' WHERE 用户号 = ?"),
               {AdminAccount1()});
    if (exit.isEmpty())
        m_window->close();
    else
        click(exit);

    QVERIFY(!m_window->isVisible());
    QCOMPARE(ui::nextWindowRequest(m_window.get()), next);
    QCOMPARE(int(CurrentUser.信誉度), 8);
    QCOMPARE(CurrentUser.虚拟金, 33.0);
    QCOMPARE(CurrentUser.密码, QStringLiteral("admin-Pw1"));   // the server never hands it out
    QCOMPARE(RemoteUserFixture::localValue(AdminAccount1(), QStringLiteral("信誉度")).toInt(), 8);
    QCOMPARE(RemoteUserFixture::localValue(AdminAccount1(), QStringLiteral("位关联")).toString(), QStringLiteral("新单位"));
    // The refresh rewrites the local row too, and the password kept there must survive it.
    QCOMPARE(RemoteUserFixture::localValue(AdminAccount1(), QStringLiteral("密码")).toString(), QStringLiteral("admin-Pw1"));
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmYcUser2::passwordButton_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("visible");
    // The levels are set against expectation: an administrator at level 0 sees the button and
    // another user at level 9 does not, so the account decides and not the level.
    QTest::newRow("first administrator, level 0") << AdminAccount1() << 0 << true;
    QTest::newRow("second administrator, level 9") << AdminAccount2() << 9 << true;
    QTest::newRow("other user, level 9") << User << 9 << false;
}

void TestFrmYcUser2::passwordButton()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(bool, visible);
    const QString password = user == User ? QStringLiteral("zhang-Pw1") : QStringLiteral("admin-Pw1");
    // init() has already created User; only the administrators still need an account.
    if (user != User)
        m_fx.createAccount(user, password, level);
    RemoteUserFixture::logInAs(user, password, level);
    open();
    QCOMPARE(control<QPushButton>(QStringLiteral("CmdXiuGaiMM"))->isVisible(), visible);
    if (visible && level == 0)
        saveScreenshot(m_window.get(), QStringLiteral("FrmYcUser2-admin.png"));
}

void TestFrmYcUser2::loadErrorClosesThePage()
{
    // The server is switched after init() has logged the user in, so the load of the page is the
    // first thing to fail.
    RemoteUserFixture::useServer(DeadServer);
    create();
    QCOMPARE(m_messages->texts(), QStringList{RemoteDbErrorText});
    QVERIFY(m_window->closedFromLoad());
    // exec() has to return by itself, since nothing in this test would close the window.
    QCOMPARE(m_window->exec(), int(QDialog::Rejected));
    QCOMPARE(CurrentUser.用户号, User);
    QVERIFY(!ui::busyPointerOn());
}

QTEST_MAIN(TestFrmYcUser2)
#include "tst_frmycuser2.moc"
