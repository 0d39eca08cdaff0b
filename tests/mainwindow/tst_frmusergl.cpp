// The local user settings window on a fresh bank: loading the user's row into
// the pickers, saving the codes, the commands and their messages.
#include "BankRows.h"
#include "SharedState.h"
#include "WindowTest.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "mainwindow/FrmUserGL.h"
#include "platform/db/Db.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/WindowLauncher.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QtTest>

namespace {

using testrows::Columns;
using testrows::insertRow;
using testrows::local;

// openAs() treats this user differently: it updates the row instead of inserting one, so the fresh
// bank must already hold it.
const QString DefaultUser = QStringLiteral("单机用户");
// The caption names what the next click will do, not the present state. ToOwnTitle is therefore
// expected while the default title is stored, and ToDefaultTitle while an own title is.
const QString ToOwnTitle = QStringLiteral("将软件名称修改为[上面文本框中的临时文字]");
const QString ToDefaultTitle = QStringLiteral("将软件名称默认为《澜舟智苑综合培训系统》");

// The order number is what sets the papers of a test apart in 排序; the tests expect P1 with 10 at
// picker index 1 and P2 with 20 at index 2.
void addPaper(const QString& id, const QString& name, int order, int questions, const QString& owner = QStringLiteral("tester"))
{
    testrows::addPaper(id, {{"名称", name}, {"排序", order}, {"总题数", questions}, {"用户号", owner}});
}

// The correct answers are half the answered ones by integer division: 6 gives 3, 4 gives 2, and
// the default 0 gives 0.
void addQuestion(const QString& id, const QString& owner, const QString& paper, int answered = 0)
{
    testrows::addQuestion(id, {{"用户号", owner}, {"试卷号", paper}, {"答题数", answered}, {"答对数", answered / 2}});
}

// The column name is joined into the statement because a placeholder can stand only for a value,
// so callers pass plain column names. The user number is bound. Callers that use toString() get an
// empty string for NULL as well as for empty text.
QVariant userColumn(const QString& column, const QString& user = QStringLiteral("tester"))
{
    return local().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 用户表 WHERE 用户号 = ?"), {user});
}

// Codes, Names, Parents and ChildCounts are parallel: one index is one entry in all four. They are
// brought to Count entries first and then handed to LoadClassList() together.
void loadClassList(const QString& table, ClassList& list)
{
    list = ClassList{};
    // The lower bound of 1 leaves one blank entry when the table has no items, so the lists are
    // never empty.
    list.Count = std::max(1, CountClassItems(LocalDbPath, table, LocalDbPassword));
    for (int i = 0; i < list.Count; ++i) {
        list.Codes << QString();
        list.Names << QString();
        list.Parents << QString();
        list.ChildCounts << 0;
    }
    LoadClassList(LocalDbPath, table, LocalDbPassword, list.Codes, list.Names, list.Parents, list.ChildCounts);
}

} // namespace

// The window works on global state as well as on the bank: CurrentUser, CurrentPaper, the class
// lists and VersionRow. Many tests therefore check the stored column and the matching global. The
// usual order is openAs(), which sets up the row and the globals, and then open().
class TestFrmUserGL : public QObject, public testsupport::WindowTest<FrmUserGL> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadShowsTheStoredRow();
    void stalePaperIdShowsNoPaper();
    void mockTestValueNotAnEntry_data();
    void mockTestValueNotAnEntry();
    void classCodesThroughTheirNames();
    void userWithoutRow();
    void saveWritesThePickedCodes();
    void clearAndCloseStoresNothing();
    void viewOpensThePickedPaperAfterUnloading();
    void resetOfAnswerCounts();
    void handOverButtonState_data();
    void handOverButtonState();
    void handOverReportsEveryStep();
    void handOverKeepsCurrentPaperAndStoredTest();
    void titleSwitchToOwnTitle_data();
    void titleSwitchToOwnTitle();
    void titleSwitchBackToDefault();

private:
    // Reads the text box with the given index. The control is dereferenced without a check, so the
    // index must be one the window really has.
    QString field(int i) { return control<QLineEdit>(QStringLiteral("txtFields"), i)->text(); }
    QComboBox* combo(int i) { return control<QComboBox>(QStringLiteral("ComboDrop"), i); }
    // Picks an entry as a user would. Qt emits activated() for user interaction only, not for
    // setCurrentIndex(), so the signal is sent by hand. A text that is not listed fails the test,
    // but QVERIFY2 returns from this helper alone and the calling test runs on with the old
    // selection.
    void choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    // Must run before open(), as the window is expected to show the row prepared here. The columns
    // in row add to or replace the defaults set inside.
    void openAs(const QString& user, const Columns& row = {});

    std::unique_ptr<SharedStateGuard> m_state;
    std::unique_ptr<TempProgramFolder> m_folder;
};

void TestFrmUserGL::init()
{
    m_state = std::make_unique<SharedStateGuard>();
    m_folder = testrows::useFreshBank();
    BRX_REQUIRE_BANK(m_folder);
    // These globals outlive a single test, so they are put into a known state here. The mode is
    // set to a non-empty text on purpose: the test of the view button later expects to find it
    // emptied.
    RemoteMode = false;
    ResetCurrentUser();
    ClearCurrentPaper();
    EditPaperId.clear();
    EditPaperMode = QStringLiteral("添加");
    QVERIFY(LoadVersionRow());
    // The lists are read again for each test, because one test replaces LeiBieList with entries of
    // its own.
    loadClassList(QStringLiteral("列位置"), WeiZhiList);
    loadClassList(QStringLiteral("列阶段"), JieDuanList);
    loadClassList(QStringLiteral("列类别"), LeiBieList);
    loadClassList(QStringLiteral("列性质"), XingZhiList);
    loadClassList(QStringLiteral("列难度"), NanDuList);
    // Tests pick class names such as 华东 and compare their codes, which needs real entries and not
    // just the single blank one that loadClassList() leaves for an empty table.
    QVERIFY(WeiZhiList.Count > 2);
    m_messages = std::make_unique<ui::MessageRecorder>();

    // The question counts lie on both sides of three digits, so that the picker's padding shows: 7
    // becomes 007, while 1234 stays as it is.
    addPaper(QStringLiteral("P1"), QStringLiteral("第一套"), 10, 7);
    addPaper(QStringLiteral("P2"), QStringLiteral("第二套"), 20, 1234);
}

void TestFrmUserGL::cleanup()
{
    // The window is closed before the recorder goes, and the pooled connections are dropped before
    // the folder with the database file. The state guard, taken first in init(), is released last.
    closeWindow();
    m_messages.reset();
    db::clearPool();
    m_folder.reset();
    m_state.reset();
}

// Adds the user's row and makes the user current, as a remote login would.
void TestFrmUserGL::openAs(const QString& user, const Columns& row)
{
    // These defaults fall on entries of both number pickers, so a test that does not care about
    // them can save without picking anything.
    Columns c{{QStringLiteral("用户号"), user}, {QStringLiteral("信誉度"), 3}, {QStringLiteral("考题数"), 100},
              {QStringLiteral("考试分钟"), 90}};
    // A column given by the caller replaces the default under the same key: a 考题数 of 101 takes the
    // place of 100.
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        c.insert(it.key(), it.value());
    // For the single-machine user only the paper number is written; other columns passed in row
    // have no effect. Without a paper number in row, c.value() yields an invalid QVariant and the
    // column is emptied.
    if (user != DefaultUser)
        insertRow(QStringLiteral("用户表"), c);
    else
        local().execute(QStringLiteral("UPDATE 用户表 SET 试卷号 = ? WHERE 用户号 = ?"), {c.value(QStringLiteral("试卷号")), user});
    // The number is set first and LoadLocalUser() then fills in the rest from the row. Afterwards
    // the stored paper is already the current one, which some tests rely on and others undo.
    CurrentUser.用户号 = user;
    LoadLocalUser(user);
}

void TestFrmUserGL::loadShowsTheStoredRow()
{
    openAs(QStringLiteral("tester"), {{QStringLiteral("位置"), QStringLiteral("1003")}, {QStringLiteral("难度"), QStringLiteral("4")},
                                      {QStringLiteral("位关联"), QStringLiteral("某单位")}, {QStringLiteral("试卷号"), QStringLiteral("P2")}});
    // openAs() has already made P2 the current paper. Clearing it here means that the later check
    // of CurrentPaper can only pass if opening the window sets it again.
    ClearCurrentPaper();
    open();
    QCOMPARE(m_window->objectName(), QStringLiteral("FrmUserGL"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("设置用户本地数据库中的基础参数"));
    QCOMPARE(field(0), QStringLiteral("tester"));
    QCOMPARE(field(11), QStringLiteral("3"));
    QCOMPARE(field(2), QStringLiteral("某单位"));
    QCOMPARE(field(28), QStringLiteral("P2"));

    auto* papers = control<QComboBox>(QStringLiteral("ComboShiJuan"));
    // Two papers from init() plus the blank first entry, which stands for no paper.
    QCOMPARE(papers->count(), 3);
    // The blank entry is not an empty string but eleven ideographic spaces.
    QCOMPARE(papers->itemText(0), QString(11, QChar(0x3000)));
    QCOMPARE(papers->itemText(1), QStringLiteral("007道 - 第一套"));
    QCOMPARE(papers->itemText(2), QStringLiteral("1234道 - 第二套"));
    QCOMPARE(papers->currentIndex(), 2);
    QCOMPARE(CurrentPaper.编号, QStringLiteral("P2"));

    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop1"))->text(), QStringLiteral("华东"));
    // Name and code are shown in separate boxes: the row stores 1003, the picker's box shows 华东
    // and the field box keeps the code.
    QCOMPARE(field(3), QStringLiteral("1003"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop5"))->text(), QStringLiteral("较难"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop2"))->text(), QString());
    // The class pickers also carry one blank entry ahead of the list, hence Count + 1. An index in
    // the picker is thus one higher than the index in the list.
    QCOMPARE(combo(1)->count(), WeiZhiList.Count + 1);
    QCOMPARE(combo(6)->count(), 22);
    // The minutes run from 15 to 150 in steps of 5, which makes (150 - 15) / 5 + 1 = 28 entries,
    // none of them blank.
    QCOMPARE(combo(7)->count(), 28);
    QCOMPARE(combo(6)->currentText(), QStringLiteral("100"));
    QCOMPARE(combo(7)->currentText(), QStringLiteral("90"));
    QCOMPARE(control<ui::DcButton>(QStringLiteral("Command改名"))->text(), ToOwnTitle);
    // The user number is shown but cannot be edited, since it is the key by which the row is
    // found.
    QVERIFY(!field(0).isEmpty() && !control<QLineEdit>(QStringLiteral("txtFields(0)"))->isEnabled());

    // The switch's caption speaks of "the text box above": it stands under the box.
    auto* organisation = control<QLineEdit>(QStringLiteral("txtFields(2)"));
    auto* titleSwitch = control<ui::DcButton>(QStringLiteral("Command改名"));
    // Both positions are mapped into window coordinates, so the comparison holds whatever parents
    // the two controls have. The top edge of the switch must not lie above the bottom edge of the
    // box.
    QVERIFY(titleSwitch->mapTo(m_window.get(), QPoint(0, 0)).y()
            >= organisation->mapTo(m_window.get(), QPoint(0, organisation->height())).y());
}

void TestFrmUserGL::stalePaperIdShowsNoPaper()
{
    // No paper has this number; init() adds only P1 and P2. The window must fall back to the blank
    // entry instead of showing the stale number.
    openAs(QStringLiteral("tester"), {{QStringLiteral("试卷号"), QStringLiteral("GONE")}});
    open();
    QCOMPARE(control<QComboBox>(QStringLiteral("ComboShiJuan"))->currentIndex(), 0);
    QCOMPARE(field(28), QString());
    m_window->reject();
    closeWindow();
    // Closing without saving keeps the stored number.
    QCOMPARE(userColumn(QStringLiteral("试卷号")).toString(), QStringLiteral("GONE"));

    // A leftover number in the global must not survive a save made with no paper picked. The save
    // has to empty the stored column, CurrentUser and CurrentPaper alike.
    CurrentPaper.编号 = QStringLiteral("stale");
    open();
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("已完成【更新】！保存了以上的参数值。")});
    QCOMPARE(userColumn(QStringLiteral("试卷号")).toString(), QString());
    QCOMPARE(CurrentUser.试卷号, QString());
    QCOMPARE(CurrentPaper.编号, QString());
}

void TestFrmUserGL::mockTestValueNotAnEntry_data()
{
    // The questions and minutes go into the row as they are; an invalid QVariant stands for a
    // column without a value. The two entry columns hold the expected picker index, with -1 for no
    // selection.
    QTest::addColumn<QVariant>("questions");
    QTest::addColumn<QVariant>("minutes");
    QTest::addColumn<int>("questionsEntry");
    QTest::addColumn<int>("minutesEntry");
    // 101 matches no entry, while 60 minutes is entry (60 - 15) / 5 = 9. One picker without a
    // selection is enough to stop the save.
    QTest::newRow("not a multiple of 5") << QVariant(101) << QVariant(60) << -1 << 9;
    QTest::newRow("beyond the lists") << QVariant(125) << QVariant(155) << -1 << -1;
    // 15 minutes is the first entry of its list, so only the 10 questions miss.
    QTest::newRow("below the lists") << QVariant(10) << QVariant(15) << -1 << 0;
    QTest::newRow("no value") << QVariant() << QVariant() << -1 << -1;
    // The upper edge of both lists. This is the one row where both values are entries, so the
    // first save already succeeds.
    QTest::newRow("last entries") << QVariant(120) << QVariant(150) << 21 << 27;
}

void TestFrmUserGL::mockTestValueNotAnEntry()
{
    QFETCH(QVariant, questions);
    QFETCH(QVariant, minutes);
    QFETCH(int, questionsEntry);
    QFETCH(int, minutesEntry);
    openAs(QStringLiteral("tester"), {{QStringLiteral("考题数"), questions}, {QStringLiteral("考试分钟"), minutes},
                                      {QStringLiteral("位置"), QStringLiteral("1001")}});
    open();
    QCOMPARE(combo(6)->currentIndex(), questionsEntry);
    QCOMPARE(combo(7)->currentIndex(), minutesEntry);

    // This changes a column that has nothing to do with the numbers. If the save is refused, 位置
    // must still be 1001, which shows that nothing was written at all, not just that the bad
    // number was left out.
    choose(combo(1), QStringLiteral("华东"));
    click(QStringLiteral("cmdUpdate"));
    if (questionsEntry < 0 || minutesEntry < 0) {
        // An empty picker is no number: the error shows and nothing is stored.
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("类型不匹配")});
        QCOMPARE(userColumn(QStringLiteral("位置")).toString(), QStringLiteral("1001"));
        // A refused save leaves the odd number, or the missing value, as it was. The expected
        // integer is widened to 64 bits before the two variants are compared.
        QCOMPARE(userColumn(QStringLiteral("考题数")), questions.isValid() ? QVariant(questions.toLongLong()) : QVariant());

        // Picking values first lets the save through.
        choose(combo(6), QStringLiteral("45"));
        choose(combo(7), QStringLiteral("150"));
        click(QStringLiteral("cmdUpdate"));
    }
    QCOMPARE(m_messages->texts().last(), QStringLiteral("已完成【更新】！保存了以上的参数值。"));
    QCOMPARE(userColumn(QStringLiteral("位置")).toString(), QStringLiteral("1003"));
    // After a refused save the value picked afterwards, 45, is stored; only the row with the last
    // entries keeps its own 120. The minutes are 150 on both paths.
    QCOMPARE(userColumn(QStringLiteral("考题数")).toInt(), questionsEntry < 0 || minutesEntry < 0 ? 45 : 120);
    QCOMPARE(userColumn(QStringLiteral("考试分钟")).toInt(), 150);
}

void TestFrmUserGL::classCodesThroughTheirNames()
{
    // A category list in which one name occurs twice, once with blanks.
    LeiBieList.Count = 4;
    // All four lists have to keep the same length as Count, because one index addresses one entry
    // across them.
    LeiBieList.Codes = QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B1")};
    LeiBieList.Names = QStringList{QStringLiteral("机械"), QStringLiteral(" 机械 "), QStringLiteral("电工"), QStringLiteral("化工")};
    LeiBieList.Parents = QStringList(4, QString());
    LeiBieList.ChildCounts = QVector<int>(4, 0);
    // Three kinds of code are tried at once: A2 is listed under a name that occurs twice, ZZ is
    // not listed, and the single blank stands for a code that was never really set.
    openAs(QStringLiteral("tester"), {{QStringLiteral("类别"), QStringLiteral("A2")}, {QStringLiteral("位置"), QStringLiteral("ZZ")},
                                      {QStringLiteral("阶段"), QStringLiteral(" ")}});

    open();
    // The duplicated name leads back to the first entry's code.
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop3"))->text(), QStringLiteral(" 机械 "));
    QCOMPARE(field(5), QStringLiteral("A1"));
    // A code that is not listed shows no name and leaves its box empty.
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop1"))->text(), QString());
    QCOMPARE(field(3), QString());
    QCOMPARE(field(4), QString());

    // Nothing was picked, yet the save writes what the boxes hold now: A2 turns into A1 and the
    // unlisted ZZ into an empty value.
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(userColumn(QStringLiteral("类别")).toString(), QStringLiteral("A1"));
    QCOMPARE(userColumn(QStringLiteral("位置")).toString(), QString());

    // A picked name that is not listed (the empty first entry) stores no code.
    choose(combo(3), QStringLiteral("化工"));
    QCOMPARE(field(5), QStringLiteral("B1"));
    choose(combo(3), QString());
    QCOMPARE(field(5), QString());
}

void TestFrmUserGL::userWithoutRow()
{
    // Only the number is set; no row is inserted and LoadLocalUser() is not called. The window has
    // to open without a message and with its boxes and number pickers empty.
    CurrentUser.用户号 = QStringLiteral("nobody");
    open();
    QCOMPARE(m_messages->count(), 0);
    for (int i : {0, 2, 11, 28})
        QCOMPARE(field(i), QString());
    QCOMPARE(combo(6)->currentIndex(), -1);
    QCOMPARE(combo(7)->currentIndex(), -1);

    // Both numbers are picked so that the save gets past the type mismatch error and reaches the
    // point where the row itself is missing.
    choose(combo(6), QStringLiteral("60"));
    choose(combo(7), QStringLiteral("60"));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 1);
    // The wording of the failure is left open here; what counts is that success is not reported.
    // The count that follows shows that the save did not insert a row for the user either.
    QVERIFY(m_messages->last().text != QStringLiteral("已完成【更新】！保存了以上的参数值。"));
    QCOMPARE(local().scalar(QStringLiteral("SELECT COUNT(*) FROM 用户表 WHERE 用户号 = 'nobody'")).toInt(), 0);
}

void TestFrmUserGL::saveWritesThePickedCodes()
{
    openAs(QStringLiteral("tester"), {{QStringLiteral("位置"), QStringLiteral("1001")}, {QStringLiteral("位关联"), QStringLiteral("旧单位")}});
    open();
    // Picking a name must fill two boxes, the name and its code, and it is the code that the save
    // writes.
    choose(combo(1), QStringLiteral("西北"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextDrop1"))->text(), QStringLiteral("西北"));
    QCOMPARE(field(3), QStringLiteral("1007"));
    // The name and the code compared later come from the same list index. The picker is searched
    // by text, so its extra blank entry does not shift the match.
    choose(combo(4), XingZhiList.Names.at(3));
    choose(combo(5), NanDuList.Names.at(1));
    choose(combo(6), QStringLiteral("60"));
    choose(combo(7), QStringLiteral("120"));
    control<QLineEdit>(QStringLiteral("txtFields(2)"))->setText(QStringLiteral("新单位"));
    auto* papers = control<QComboBox>(QStringLiteral("ComboShiJuan"));
    // Index 1 is P1, after the blank entry. As in choose(), activated() has to be emitted by hand
    // for the window to notice.
    papers->setCurrentIndex(1);
    Q_EMIT papers->activated(1);
    QCOMPARE(field(28), QStringLiteral("P1"));

    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("已完成【更新】！保存了以上的参数值。")});
    QCOMPARE(userColumn(QStringLiteral("位置")).toString(), QStringLiteral("1007"));
    QCOMPARE(userColumn(QStringLiteral("性质")).toString(), XingZhiList.Codes.at(3));
    QCOMPARE(userColumn(QStringLiteral("难度")).toString(), NanDuList.Codes.at(1));
    QCOMPARE(userColumn(QStringLiteral("考题数")).toInt(), 60);
    QCOMPARE(userColumn(QStringLiteral("考试分钟")).toInt(), 120);
    QCOMPARE(userColumn(QStringLiteral("位关联")).toString(), QStringLiteral("新单位"));
    QCOMPARE(userColumn(QStringLiteral("试卷号")).toString(), QStringLiteral("P1"));
    // The current user follows the stored row at once.
    QCOMPARE(CurrentUser.位置, QStringLiteral("1007"));
    QCOMPARE(CurrentUser.WeiZhiName, QStringLiteral("西北"));
    QCOMPARE(CurrentUser.考题数, 60);
    QCOMPARE(CurrentPaper.编号, QStringLiteral("P1"));

    // A second save on the same window goes through too.
    choose(combo(6), QStringLiteral("75"));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(userColumn(QStringLiteral("考题数")).toInt(), 75);
}

void TestFrmUserGL::clearAndCloseStoresNothing()
{
    openAs(QStringLiteral("tester"), {{QStringLiteral("试卷号"), QStringLiteral("P2")}});
    open();
    // A change to a second column, so that closing can be shown to drop it as well: 考题数 must still
    // be 100 afterwards.
    choose(combo(6), QStringLiteral("30"));
    // Clearing affects only the controls. The stored number and both globals still hold P2 until a
    // save is made.
    click(QStringLiteral("CommanQK"));
    QCOMPARE(control<QComboBox>(QStringLiteral("ComboShiJuan"))->currentIndex(), 0);
    QCOMPARE(field(28), QString());
    click(QStringLiteral("cmdClose"));
    closeWindow();
    QCOMPARE(userColumn(QStringLiteral("试卷号")).toString(), QStringLiteral("P2"));
    QCOMPARE(userColumn(QStringLiteral("考题数")).toInt(), 100);
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P2"));
    QCOMPARE(CurrentPaper.编号, QStringLiteral("P2"));
    QCOMPARE(m_messages->count(), 0);

    // The same clearing followed by a save does reach the bank, which shows that the first half
    // kept P2 because of the missing save and not because the button had no effect.
    open();
    click(QStringLiteral("CommanQK"));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(userColumn(QStringLiteral("试卷号")).toString(), QString());
    QCOMPARE(CurrentPaper.编号, QString());
}

void TestFrmUserGL::viewOpensThePickedPaperAfterUnloading()
{
    openAs(QStringLiteral("tester"), {{QStringLiteral("试卷号"), QStringLiteral("P2")}});
    open();
    // With the picker cleared there is nothing to view: the button answers with a message and asks
    // for no further window.
    click(QStringLiteral("CommanQK"));
    click(QStringLiteral("CommanDR"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("你还没有设置试卷呢！咋看哪？")});
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QString());
    closeWindow();

    // The window was closed without saving, so it loads P2 once more. Picking P1 then makes the
    // picked paper differ from the stored one, and EditPaperId must follow the pick.
    open();
    choose(combo(6), QStringLiteral("30"));
    auto* papers = control<QComboBox>(QStringLiteral("ComboShiJuan"));
    papers->setCurrentIndex(1);
    Q_EMIT papers->activated(1);
    click(QStringLiteral("CommanDR"));
    QCOMPARE(EditPaperId, QStringLiteral("P1"));
    // init() set the mode to 添加, so an empty text proves that the button changed it.
    QCOMPARE(EditPaperMode, QString());
    // The next window is only requested under its name; the test reads the request instead of
    // having the window opened.
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmShiJuan"));
    QVERIFY(!m_window->isVisible());
    // Unloaded without saving.
    QCOMPARE(userColumn(QStringLiteral("试卷号")).toString(), QStringLiteral("P2"));
    QCOMPARE(userColumn(QStringLiteral("考题数")).toInt(), 100);
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P2"));
}

void TestFrmUserGL::resetOfAnswerCounts()
{
    openAs(QStringLiteral("tester"));
    open();
    auto* reset = control<ui::DcButton>(QStringLiteral("dcBut初始化答题数"));
    const QString done = QStringLiteral("已完成【初始化答题信息】，已将答题数、答对数重置为零！");
    // Adds up both counters over all questions in the bank. On an empty table SUM gives NULL,
    // which toInt() turns into 0.
    const auto answered = [] {
        return local().scalar(QStringLiteral("SELECT SUM(答题数) + SUM(答对数) FROM 总题库")).toInt();
    };

    // No questions: nothing to reset is no failure.
    click(reset);
    QCOMPARE(m_messages->texts().last(), done);

    addQuestion(QStringLiteral("Q1"), QStringLiteral("tester"), QStringLiteral("P1"), 6);
    addQuestion(QStringLiteral("Q2"), QStringLiteral("tester"), QStringLiteral("P1"), 4);
    // The queued No serves one question only. The clicks without a queued answer go on to the
    // reset, so the recorder's own reply counts as consent.
    m_messages->queueAnswer(ui::Result::No);
    click(reset);
    // The first click gave two messages, the question and the report. The declined one adds only
    // its question, which makes three.
    QCOMPARE(m_messages->count(), 3);
    QCOMPARE(m_messages->last().buttons, ui::Buttons::YesNo);
    QCOMPARE(m_messages->last().text, QStringLiteral("要【初始化答题信息】吗？---即清空[难点学习]记录。\r\n\r\n"
                                                     "点击【是】将本地所有试题的答题数、答对数重置为零！"));
    // Q1 counts 6 answered and 3 correct, Q2 counts 4 and 2: 15 in all, untouched after the No.
    QCOMPARE(answered(), 15);

    click(reset);
    QCOMPARE(m_messages->texts().last(), done);
    QCOMPARE(answered(), 0);

    // A failed reset says so instead of reporting success.
    local().execute(QStringLiteral("UPDATE 总题库 SET 答题数 = 3"));
    // The working connection string is kept so that it can be put back after the failing click.
    // The pool is emptied first, because a connection already open would go on working and the
    // wrong password would not be tried.
    const QString bank = LocalConnStr;
    db::clearPool();
    LocalConnStr = db::localConnectionString(LocalDbPath, QStringLiteral("wrong password"));
    click(reset);
    // Restored before the next check, since a failing QCOMPARE leaves the function at once.
    LocalConnStr = bank;
    QCOMPARE(m_messages->texts().last(), QStringLiteral("程序代码或数据库出现错误，请通知程序员！"));
    // Both questions were set to 3 and the failed reset changed neither, hence 6.
    QCOMPARE(local().scalar(QStringLiteral("SELECT SUM(答题数) FROM 总题库")).toInt(), 6);
}

void TestFrmUserGL::handOverButtonState_data()
{
    // The button is enabled for a user other than the single-machine one as soon as there is a
    // paper or a question to hand over, judged by its owner or by how its identifier begins.
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("paper");
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("owner");   // of the rows added
    QTest::addColumn<bool>("enabled");
    QTest::newRow("single-machine user") << DefaultUser << true << true << DefaultUser << false;
    // P1 and P2 from init() are in the bank here too, but they belong to tester and their
    // identifiers lack the prefix, so they do not count.
    QTest::newRow("nothing to hand over") << QStringLiteral("tester") << false << false << DefaultUser << false;
    QTest::newRow("a paper only") << QStringLiteral("tester") << true << false << DefaultUser << true;
    QTest::newRow("a question only") << QStringLiteral("tester") << false << true << DefaultUser << true;
    // A hand-over that stopped part-way: the owners moved, identifiers
    // still begin with "单机用户", so a rerun must stay reachable.
    QTest::newRow("paper number left") << QStringLiteral("tester") << true << false << QStringLiteral("tester") << true;
    QTest::newRow("question identifier left") << QStringLiteral("tester") << false << true << QStringLiteral("tester")
                                              << true;
    QTest::newRow("single-machine user, identifiers left") << DefaultUser << true << true << QStringLiteral("tester")
                                                            << false;
}

void TestFrmUserGL::handOverButtonState()
{
    QFETCH(QString, user);
    QFETCH(bool, paper);
    QFETCH(bool, question);
    QFETCH(QString, owner);
    QFETCH(bool, enabled);
    // The identifier begins with 单机用户 whoever the owner is. With tester as owner, that prefix is
    // the only sign of unfinished work.
    if (paper)
        addPaper(QStringLiteral("单机用户202401011200"), QStringLiteral("单机卷"), 30, 0, owner);
    if (question)
        addQuestion(QStringLiteral("单机用户20240101A001"), owner, QStringLiteral("P1"));
    openAs(user);
    // The rows have to be in the bank before the window opens, as the button's state is checked
    // right after opening.
    open();
    auto* button = control<ui::DcButton>(QStringLiteral("dcBut单机试题"));
    QCOMPARE(button->isEnabled(), enabled);
    // The clicked signal is invoked directly because a disabled button does not respond to an
    // ordinary click. This reaches the handler itself, which must neither ask nor change the
    // paper's identifier or owner.
    if (user == DefaultUser) {
        // Even when clicked, the single-machine user hands nothing over.
        QMetaObject::invokeMethod(button, "clicked", Q_ARG(bool, false));
        QCOMPARE(m_messages->count(), 0);
        QCOMPARE(local().scalar(QStringLiteral("SELECT COUNT(*) FROM 试卷库 WHERE 编号 = ? AND 用户号 = ?"),
                                {QStringLiteral("单机用户202401011200"), owner})
                     .toInt(),
                 paper ? 1 : 0);
    }
}

void TestFrmUserGL::handOverReportsEveryStep()
{
    // Two papers and three questions, matching the counts expected in the report. The questions
    // also carry the prefix in their paper number, so the hand-over has three things to rewrite:
    // paper identifiers, the papers' numbers in the questions, and question identifiers.
    addPaper(QStringLiteral("单机用户202401011200"), QStringLiteral("单机卷一"), 30, 2, DefaultUser);
    addPaper(QStringLiteral("单机用户202402021300"), QStringLiteral("单机卷二"), 40, 1, DefaultUser);
    addQuestion(QStringLiteral("单机用户20240101A001"), DefaultUser, QStringLiteral("单机用户202401011200"));
    addQuestion(QStringLiteral("单机用户20240101A002"), DefaultUser, QStringLiteral("单机用户202401011200"));
    addQuestion(QStringLiteral("单机用户20240202B003"), DefaultUser, QStringLiteral("单机用户202402021300"));
    openAs(QStringLiteral("tester"));
    open();

    // Declining leaves just the question as a message, and all three questions stay with the
    // single-machine user.
    m_messages->queueAnswer(ui::Result::No);
    click(QStringLiteral("dcBut单机试题"));
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().title, QStringLiteral("单机试题远程化"));
    QCOMPARE(m_messages->last().text, QStringLiteral("要把本地[单机用户]的所有试题，都划归给远程用户[tester]吗？"));
    QCOMPARE(local().scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 用户号 = ?"), {DefaultUser}).toInt(), 3);

    // One question identifier exists already under the new owner: that
    // rewrite fails, and the report must say so.
    addQuestion(QStringLiteral("tester20240202B003"), QStringLiteral("tester"), QStringLiteral("P1"));
    click(QStringLiteral("dcBut单机试题"));
    // One message from the declined run, then the question and the report of this one.
    QCOMPARE(m_messages->count(), 3);
    QCOMPARE(m_messages->last().buttons, ui::Buttons::Ok);
    // Each step reports for itself: the papers and the questions are moved, while -1 marks the
    // rewriting of question identifiers as failed. One failing step does not hide the results of
    // the others.
    QCOMPARE(m_messages->last().text,
             QStringLiteral("单机用户的试卷数为：2 个；　　试题数为：3 个\r\n\r\n"
                            "变远程试卷：2 个 成功 ；　　变远程试题：3 个 成功 ；　　试题编号：-1 个"));
    QCOMPARE(local().scalar(QStringLiteral("SELECT COUNT(*) FROM 试卷库 WHERE 编号 LIKE 'tester2024%' AND 用户号 = 'tester'")).toInt(), 2);
    // Three are the questions handed over. The clashing row added by the test refers to P1 and
    // does not match the pattern.
    QCOMPARE(local().scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 试卷号 LIKE 'tester2024%'")).toInt(), 3);

    // Once the clash is gone, a second run finishes the rewriting.
    local().execute(QStringLiteral("DELETE FROM 总题库 WHERE 发表号 = 'tester20240202B003'"));
    // The number of identifiers left over is measured, not assumed, and then expected in the
    // second report. The check for more than zero makes sure that the second run has work to do.
    const int left = local().scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 发表号 LIKE '单机用户%'")).toInt();
    QVERIFY(left > 0);
    click(QStringLiteral("dcBut单机试题"));
    // The owners were already moved in the first run, so papers and questions count 0 this time.
    // Only the remaining identifiers are rewritten, and they are found by their prefix.
    QCOMPARE(m_messages->last().text,
             QStringLiteral("单机用户的试卷数为：0 个；　　试题数为：0 个\r\n\r\n"
                            "变远程试卷：0 个 成功 ；　　变远程试题：0 个 成功 ；　　试题编号：%1 个").arg(left));
    QCOMPARE(local().scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 发表号 LIKE '单机用户%'")).toInt(), 0);
}

void TestFrmUserGL::handOverKeepsCurrentPaperAndStoredTest()
{
    const QString paper = QStringLiteral("单机用户202401011200");
    addPaper(paper, QStringLiteral("单机卷一"), 30, 1, DefaultUser);
    addQuestion(QStringLiteral("单机用户20240101A001"), DefaultUser, paper);
    // A row of the stored test refers to its question by identifier. If the hand-over rewrote only
    // the question, this reference would point to nothing.
    insertRow(QStringLiteral("考题库"), {{QStringLiteral("考试人"), QStringLiteral("tester")},
                                         {QStringLiteral("发表号"), QStringLiteral("单机用户20240101A001")}});
    openAs(QStringLiteral("tester"), {{QStringLiteral("试卷号"), paper}});
    // openAs() has loaded the paper under its old number, so the hand-over has a current paper to
    // carry along.
    QCOMPARE(CurrentPaper.名称, QStringLiteral("单机卷一"));
    open();

    click(QStringLiteral("dcBut单机试题"));
    QCOMPARE(m_messages->count(), 2);
    // The current paper and the stored test follow the new identifiers.
    QCOMPARE(userColumn(QStringLiteral("试卷号")).toString(), QStringLiteral("tester202401011200"));
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("tester202401011200"));
    QCOMPARE(CurrentPaper.编号, QStringLiteral("tester202401011200"));
    // Only the number changes. The name shows that the current paper was kept and not cleared when
    // its old number ceased to exist.
    QCOMPARE(CurrentPaper.名称, QStringLiteral("单机卷一"));
    QCOMPARE(local().scalar(QStringLiteral("SELECT 发表号 FROM 考题库 WHERE 考试人 = 'tester'")).toString(),
             QStringLiteral("tester20240101A001"));
}

void TestFrmUserGL::titleSwitchToOwnTitle_data()
{
    // The rows sit on both sides of the limits 4 and 12 and show that the length is taken after
    // trimming. With its blanks 培训部 is 7 characters long and still refused, the twelve-character
    // title is 15 long and still accepted, and eight blanks count as none.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");   // empty: the length message
    QTest::newRow("3 characters") << QStringLiteral("培训部") << QString();
    QTest::newRow("3 characters in blanks") << QStringLiteral("  培训部  ") << QString();
    QTest::newRow("4 characters") << QStringLiteral("安全培训") << QStringLiteral("安全培训");
    QTest::newRow("4 characters in blanks") << QStringLiteral("   安全培训 ") << QStringLiteral("安全培训");
    QTest::newRow("12 characters") << QStringLiteral("一二三四五六七八九十AB") << QStringLiteral("一二三四五六七八九十AB");
    QTest::newRow("12 characters in blanks") << QStringLiteral(" 一二三四五六七八九十AB  ") << QStringLiteral("一二三四五六七八九十AB");
    QTest::newRow("13 characters") << QStringLiteral("一二三四五六七八九十ABC") << QString();
    QTest::newRow("13 characters in blanks") << QStringLiteral("  一二三四五六七八九十ABC ") << QString();
    QTest::newRow("only blanks") << QStringLiteral("        ") << QString();
}

void TestFrmUserGL::titleSwitchToOwnTitle()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The stored text differs from each typed one, so the last check can tell whether the switch
    // saved the box along with the title.
    openAs(QStringLiteral("tester"), {{QStringLiteral("位关联"), QStringLiteral("存储的单位")}});
    open();
    auto* button = control<ui::DcButton>(QStringLiteral("Command改名"));
    QCOMPARE(button->text(), ToOwnTitle);
    // The text as shown counts, saved or not.
    control<QLineEdit>(QStringLiteral("txtFields(2)"))->setText(typed);
    click(button);

    const QString title = local().scalar(QStringLiteral("SELECT 软件显示 FROM 版本表")).toString();
    // A refused text must leave both the stored title and the caption as they were, so the next
    // click still offers the own title.
    if (stored.isEmpty()) {
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("修改【软件标题名】，要求{单位关联}中的文本长度必须在 4-12 之间！")});
        QCOMPARE(title, FrmUserGL::defaultTitle());
        QCOMPARE(button->text(), ToOwnTitle);
    } else {
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("已成功设置【软件标题名】，可退出软件再启动后查看显示效果！")});
        QCOMPARE(title, stored);
        // The global row is updated together with the table; the caption then turns round to offer
        // the way back.
        QCOMPARE(VersionRow.软件显示, stored);
        QCOMPARE(button->text(), ToDefaultTitle);
    }
    // The switch does not save the user row.
    QCOMPARE(userColumn(QStringLiteral("位关联")).toString(), QStringLiteral("存储的单位"));
}

void TestFrmUserGL::titleSwitchBackToDefault()
{
    // The own title is stored before the window opens, so the button has to find its caption from
    // the stored title and not from an earlier click.
    QVERIFY(SaveDisplayTitle(QStringLiteral("安全培训")));
    openAs(QStringLiteral("tester"));
    open();
    auto* button = control<ui::DcButton>(QStringLiteral("Command改名"));
    QCOMPARE(button->text(), ToDefaultTitle);

    // Going back to the default asks first, and a No leaves the title unchanged. In the other
    // direction the button shows no question, only the result.
    m_messages->queueAnswer(ui::Result::No);
    click(button);
    QCOMPARE(m_messages->last().title, QStringLiteral("更改软件的标题名称"));
    QCOMPARE(m_messages->last().text, QStringLiteral("要将软件的标题名称默认为《澜舟智苑综合培训系统》吗？\r\n\r\n"
                                                     "点击确定按钮，将写入数据库默认的显示名称！"));
    QCOMPARE(VersionRow.软件显示, QStringLiteral("安全培训"));

    // Without a queued answer the question is accepted: the table, VersionRow and the caption all
    // return to the default.
    click(button);
    QCOMPARE(m_messages->texts().last(), QStringLiteral("已成功设置【软件标题名】，可退出软件再启动后查看显示效果！"));
    QCOMPARE(VersionRow.软件显示, FrmUserGL::defaultTitle());
    QCOMPARE(local().scalar(QStringLiteral("SELECT 软件显示 FROM 版本表")).toString(), FrmUserGL::defaultTitle());
    QCOMPARE(button->text(), ToOwnTitle);

    // A bank that refuses the write gets the error text.
    local().execute(QStringLiteral("DELETE FROM 版本表"));
    // The text has four characters and so passes the length check. The click therefore gets as far
    // as the write, which fails because the table no longer has a row to take the title.
    control<QLineEdit>(QStringLiteral("txtFields(2)"))->setText(QStringLiteral("安全培训"));
    click(button);
    QCOMPARE(m_messages->texts().last(), QStringLiteral("程序代码或数据库出现错误，请通知程序员！"));
    // The caption changes only after a successful write, so it must still offer the own title
    // here.
    QCOMPARE(button->text(), ToOwnTitle);
}

// The macro supplies main() and runs the private slots of the class. The generated moc code is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFrmUserGL)
#include "tst_frmusergl.moc"
