// The paper list window on the small fixture bank: the grid and its columns,
// choosing a row at the left edge, Delete with its questions and rights,
// make current, the hand-overs to the paper window, read again, placement.
#include "PaperFixture.h"
#include "WindowTest.h"
#include "core/VokMain.h"
#include "editing/FrmShiJuanBiao.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {
// Shown where the row in hand yields no usable paper: a blank number, an empty question count, or
// Delete with no row at all. Make current without any row gives the longer text below instead, so
// the two must not be swapped.
const QString NoPaperChosen = QStringLiteral("你没有选择试卷，请选择试卷后再操作！");
const QString NoPaperOrFault = QStringLiteral("你没有选择试卷or程序代码错误，请选择试卷后再操作！");
// The buttons that work on one paper. They stay disabled until a row is chosen at the left edge;
// cmdDelete also needs the user's level to allow it.
const QString RowButtons[] = {QStringLiteral("cmdDelete"), QStringLiteral("Com查看数据"), QStringLiteral("Com单卷格式")};
} // namespace

// Each test opens the window itself, because many must first change the bank, the user or the edit
// globals. Clicks then drive the window, and the results are read from the grid, the recorded
// messages, the recorded launches, the globals and the bank's tables.
class TestFrmShiJuanBiao : public QObject, public testsupport::WindowTest<FrmShiJuanBiao> {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every test function and every data row, so a paper
    // deleted in one row is back for the next.
    void init();
    void cleanup();

    void opening();
    void unreadableBankClosesWithoutWriting();
    void choosingARowEnablesTheRowButtons_data();
    void choosingARowEnablesTheRowButtons();
    void deletePaper_data();
    void deletePaper();
    void deleteFailureKeepsEverythingAndTheList();
    void deleteWithoutRowOrCount();
    void deleteRefusesARowWithoutNumber();
    void makeCurrent();
    void makeCurrentRefusals();
    void handOversThatCloseTheList_data();
    void handOversThatCloseTheList();
    void onePaperOverTheListIsNotReadAgain();
    void closeClearsThePaperOnly();
    void topEdgeOnSmallScreens_data();
    void topEdgeOnSmallScreens();

private:
    ui::DataGrid* grid() const { return control<ui::DataGrid>(QStringLiteral("grdDataGrid")); }
    QPushButton* button(const QString& name) const { return control<QPushButton>(name); }
    // Reads through the model, so it gives the text the grid shows and not the stored code. An
    // invalid index also yields an empty string.
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    // Chooses a row at the grid's left edge, as the hint asks.
    void chooseRow(int row) const
    {
        QHeaderView* selectors = grid()->verticalHeader();
        // The middle of the row's header section. With sections 20 pixels high and no scrolling,
        // row 2 starts at 40 and is hit at 50.
        const QPoint at(selectors->width() / 2, selectors->sectionViewportPosition(row) + selectors->sectionSize(row) / 2);
        // The events go to the viewport, because a scroll area's mouse input arrives there and not
        // at the outer widget.
        QTest::mousePress(selectors->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(selectors->viewport(), Qt::LeftButton, {}, at);
    }

    std::unique_ptr<Bank> m_bank;
    std::unique_ptr<ui::LauncherRecorder> m_launcher;
    std::unique_ptr<ui::ScreenSizeOverride> m_screen;
};

void TestFrmShiJuanBiao::init()
{
    m_bank = standardBank();
    // A failed check here keeps the test function from running, so the tests can use m_bank
    // without checking it.
    QVERIFY(m_bank);
    m_messages = std::make_unique<ui::MessageRecorder>();
    m_launcher = std::make_unique<ui::LauncherRecorder>();
    // Sizes are given as pixels times 15, so 1080 pixels become 16200. The fixed size keeps
    // placement independent of the machine's real screen.
    m_screen = std::make_unique<ui::ScreenSizeOverride>(QSize(1920 * 15, 1080 * 15));
}

void TestFrmShiJuanBiao::cleanup()
{
    // The window goes first, while the bank, the recorders and the screen size it may still use
    // exist. The rest is released in the reverse order of init().
    closeWindow();
    m_screen.reset();
    m_launcher.reset();
    m_messages.reset();
    m_bank.reset();
}

void TestFrmShiJuanBiao::opening()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("采用列表形式显示全部【本地试卷集】"));
    QCOMPARE(m_window->size(), QSize(1016, 713));
    QCOMPARE(control<QLabel>(QStringLiteral("LabBiaoTi"))->text(), QStringLiteral("管 理 【 本 地 试 卷 集 】"));
    QVERIFY(control<QLabel>(QStringLiteral("LabTiShi"))->text().startsWith(QStringLiteral("点击最左侧边栏")));

    const QStringList captions{"排序", "编号", "试卷名称", "用户", "位置", "阶段", "类别", "难度", "知识题数",
                               "判断题数", "单选题数", "多选题数", "填空题数", "解答题数", "总计题数", "未审题数", "信誉"};
    // Widths are in twips and are compared after conversion; at 15 twips to the pixel, 4305 is
    // 287. The order has to match the captions above.
    const int widths[] = {600, 405, 4305, 1380, 1380, 1380, 1380, 360, 600, 600, 600, 600, 600, 600, 675, 600, 405};
    QCOMPARE(grid()->model()->columnCount(), 17);
    for (int c = 0; c < 17; ++c) {
        QCOMPARE(grid()->model()->headerData(c, Qt::Horizontal).toString(), captions.at(c));
        QCOMPARE(grid()->columnWidth(c), ui::twipsToPixels(widths[c]));
    }
    QCOMPARE(grid()->model()->rowCount(), 3);
    QCOMPARE(cell(0, 1), QStringLiteral("P1"));
    QCOMPARE(cell(0, 4), QStringLiteral("华北"));
    QCOMPARE(cell(0, 5), QStringLiteral("初中"));
    QCOMPARE(cell(0, 6), QStringLiteral("计算机基础"));
    QCOMPARE(cell(0, 7), QStringLiteral("3"));          // 难度 shows its code
    QCOMPARE(cell(1, 6), QString());                     // 类别 "99" has no row
    // The total question count. Delete words its first question with this number.
    QCOMPARE(cell(2, 14), QStringLiteral("12"));
    // A row is current straight after opening, yet the row buttons checked below are still
    // disabled: being current is not the same as being chosen.
    QCOMPARE(grid()->currentRow(), 0);

    // Cells cannot be edited in place.
    QCOMPARE(grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!(grid()->model()->flags(grid()->model()->index(0, 2)) & Qt::ItemIsEditable));

    for (const char* name : {"cmdRefresh", "Com添加试卷", "Com设置默认", "cmdClose"})
        QVERIFY(button(QString::fromUtf8(name))->isEnabled());
    for (const QString& name : RowButtons)
        QVERIFY(!button(name)->isEnabled());

    // The grid fills the window above the button strip.
    auto* strip = control<QFrame>(QStringLiteral("picButtons"));
    QCOMPARE(grid()->height(), m_window->height() - ui::twipsToPixels(1030) - strip->height());
    // QRect::bottom() is top + height - 1, so a strip flush with the edge of a 713 pixel window
    // ends at 712.
    QCOMPARE(strip->geometry().bottom(), m_window->height() - 1);
}

void TestFrmShiJuanBiao::unreadableBankClosesWithoutWriting()
{
    const QString password = QStringLiteral("NotTheBankPassword");
    // The wrong password has to be in place before the window is created, since the bank is read
    // while it loads.
    LocalConnStr = db::localConnectionString(m_bank->folder().bankPath(), password);
    create();
    QCOMPARE(m_messages->count(), 1);
    // The error text is shown to the user, so it must not carry the connection string's password.
    QVERIFY(!m_messages->last().text.contains(password));
    QVERIFY(m_window->closedFromLoad());
    // A window that closed itself during load must return from exec() at once; entering the event
    // loop would hang the test.
    QCOMPARE(m_window->exec(), int(QDialog::Rejected));
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmShiJuanBiao::choosingARowEnablesTheRowButtons_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::newRow("read only") << 0 << false;
    QTest::newRow("may edit") << 1 << true;
}

void TestFrmShiJuanBiao::choosingARowEnablesTheRowButtons()
{
    QFETCH(int, level);
    QFETCH(bool, deleteEnabled);
    // The level affects Delete alone; the other two row buttons are enabled at level 0 as well.
    CurrentUser.信誉度 = std::uint8_t(level);
    open();
    // Moving in the grid is no choice yet.
    grid()->setCurrentRow(1);
    for (const QString& name : RowButtons)
        QVERIFY(!button(name)->isEnabled());

    chooseRow(2);
    QCOMPARE(grid()->currentRow(), 2);
    QCOMPARE(button(QStringLiteral("cmdDelete"))->isEnabled(), deleteEnabled);
    QVERIFY(button(QStringLiteral("Com查看数据"))->isEnabled());
    QVERIFY(button(QStringLiteral("Com单卷格式"))->isEnabled());

    // Reading the list again keeps the earlier choice in force, so the buttons need no second
    // click at the edge.
    click(QStringLiteral("cmdRefresh"));
    QCOMPARE(button(QStringLiteral("cmdDelete"))->isEnabled(), deleteEnabled);
    QVERIFY(button(QStringLiteral("Com查看数据"))->isEnabled());
}

void TestFrmShiJuanBiao::deletePaper_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<ui::Result>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("deleted");

    const QString once = QStringLiteral("真的要删除当前试卷吗？--删除之后将无法恢复数据！");
    const QString first = QStringLiteral("确定要删除当前试卷及其关联的12道试题吗？");
    const QString second = QStringLiteral("再次确定要删除当前试卷集吗？--删除之后将无法恢复数据！");
    using R = ui::Result;
    // Row 1 is a paper without questions and is asked about once. Row 2 has 12 questions and needs
    // two confirmations, and a No at either one stops the delete.
    QTest::newRow("no questions, Yes") << 1 << QList<R>{R::Yes} << QStringList{once} << true;
    QTest::newRow("no questions, No") << 1 << QList<R>{R::No} << QStringList{once} << false;
    QTest::newRow("12 questions, Yes twice") << 2 << QList<R>{R::Yes, R::Yes} << QStringList{first, second} << true;
    QTest::newRow("12 questions, No at the first") << 2 << QList<R>{R::No} << QStringList{first} << false;
    QTest::newRow("12 questions, No at the second") << 2 << QList<R>{R::Yes, R::No} << QStringList{first, second} << false;
}

void TestFrmShiJuanBiao::deletePaper()
{
    QFETCH(int, row);
    QFETCH(QList<ui::Result>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, deleted);
    open();
    chooseRow(row);
    const QString paper = cell(row, 1);
    // Answers are queued before the click because the questions are asked and answered while the
    // click is being handled.
    for (ui::Result r : answers)
        m_messages->queueAnswer(r);
    click(QStringLiteral("cmdDelete"));

    // Only the leading messages are compared, since a successful delete adds its own message after
    // the questions.
    QCOMPARE(m_messages->texts().mid(0, asked.size()), asked);
    QCOMPARE(m_messages->messages().at(0).request.title, QStringLiteral("请谨慎操作"));
    if (asked.size() == 2)
        QCOMPARE(m_messages->messages().at(1).request.title, QStringLiteral("再次谨慎确定"));
    QVERIFY(m_window->isVisible());
    if (!deleted) {
        // After a No nothing more is shown, so the questions are the only messages.
        QCOMPARE(m_messages->count(), asked.size());
        QCOMPARE(papers(paper), 1);
        QCOMPARE(mockRows(), 5);
        return;
    }
    QCOMPARE(m_messages->texts().last(), QStringLiteral("已成功删除当前试卷及有关试题！"));
    QCOMPARE(papers(paper), 0);
    QCOMPARE(questionsOf(paper), 0);
    // Four of the five mock rows go with the paper, whichever of the two papers is deleted.
    QCOMPARE(mockRows(), 1);
    // The list is read again and the row buttons stay enabled.
    QCOMPARE(grid()->model()->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        QVERIFY(cell(r, 1) != paper);
    for (const QString& name : RowButtons)
        QVERIFY(button(name)->isEnabled());
}

void TestFrmShiJuanBiao::deleteFailureKeepsEverythingAndTheList()
{
    // The delete on the paper table is made to fail. The questions and mock rows must survive too,
    // so that no paper is left half deleted.
    failOn(QStringLiteral("试卷库"), QStringLiteral("DELETE"));
    open();
    chooseRow(2);
    // Added after the list was read, so that a second reading would show four rows. The three rows
    // expected below prove that none took place.
    addPaper(QStringLiteral("P4"), QStringLiteral("第四套"), 40, 0);
    // No answers are queued, so the test relies on the recorder's own reply to get past both
    // questions.
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->texts().last(), QStringLiteral("删除当前试卷时出现错误，请将详细情况通知管理员！"));
    QCOMPARE(questionsOf(QStringLiteral("P3")), 12);
    QCOMPARE(papers(QStringLiteral("P3")), 1);
    QCOMPARE(mockRows(), 5);
    QCOMPARE(grid()->model()->rowCount(), 3);   // not read again
}

void TestFrmShiJuanBiao::deleteWithoutRowOrCount()
{
    // A count of NULL is not taken as 0: the paper is refused before any question is asked. The
    // change is made before open() so that the list reads it.
    local().execute(QStringLiteral("UPDATE 试卷库 SET 总题数 = NULL WHERE 编号 = 'P2'"));
    open();
    chooseRow(1);
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->texts(), QStringList{NoPaperChosen});

    // -1 leaves the grid with no current row, although a row was chosen earlier.
    grid()->setCurrentRow(-1);
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->texts(), (QStringList{NoPaperChosen, NoPaperChosen}));
    QCOMPARE(papers(QStringLiteral("P2")), 1);
}

void TestFrmShiJuanBiao::deleteRefusesARowWithoutNumber()
{
    // A row whose 编号 is empty is no paper: its delete would take every
    // question of no paper and every stored mock test.
    addPaper(QString(), QStringLiteral("无编号"), 0, 0);
    // Gives a delete by empty number something to remove, so the count of 1 below would drop to 0
    // if the refusal failed.
    insertRow(QStringLiteral("总题库"),
              {{QStringLiteral("发表号"), QStringLiteral("无卷题")}, {QStringLiteral("试卷号"), QString()}});
    open();
    chooseRow(0);
    // Guards the premise that the paper without a number is listed first; otherwise another paper
    // would be under test.
    QVERIFY(cell(0, 1).isEmpty());
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->texts(), QStringList{NoPaperChosen});
    QCOMPARE(questionsOf(QString()), 1);
    QCOMPARE(papers(QString()), 1);
    QCOMPARE(mockRows(), 5);
}

void TestFrmShiJuanBiao::makeCurrent()
{
    open();
    // Before any choice: the grid's first row.
    click(QStringLiteral("Com设置默认"));
    QVERIFY(m_messages->texts().isEmpty());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(CurrentUser.试卷号, QStringLiteral("P1"));
    QCOMPARE(CurrentPaper.名称, QStringLiteral("第一套"));
    QVERIFY(EditPaperId.isEmpty());
}

void TestFrmShiJuanBiao::makeCurrentRefusals()
{
    // The number is a single space, so a check for an empty string alone would let it through.
    addPaper(QStringLiteral(" "), QStringLiteral("无编号"), 0, 0);
    open();
    click(QStringLiteral("Com设置默认"));
    QCOMPARE(m_messages->texts(), QStringList{NoPaperChosen});

    grid()->setCurrentRow(-1);
    click(QStringLiteral("Com设置默认"));
    QCOMPARE(m_messages->texts().last(), NoPaperOrFault);

    // With this user number the change fails. The window then stays open and 试卷号 stays empty, so
    // the globals do not claim a paper that was not set.
    CurrentUser.用户号 = QStringLiteral("nobody");
    grid()->setCurrentRow(1);
    click(QStringLiteral("Com设置默认"));
    QCOMPARE(m_messages->texts().last(), QStringLiteral("[设置当前试卷]时出错了，请联系程序员！"));
    QVERIFY(m_window->isVisible());
    QVERIFY(CurrentUser.试卷号.isEmpty());
}

void TestFrmShiJuanBiao::handOversThatCloseTheList_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("mode");
    QTest::newRow("add a paper") << "Com添加试卷" << "添加";
    QTest::newRow("all papers") << "Com单卷格式" << "";
}

void TestFrmShiJuanBiao::handOversThatCloseTheList()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, mode);
    // Stale values show that the window itself sets both globals, even where the expected value is
    // empty.
    EditPaperId = QStringLiteral("left over");
    EditPaperMode = QStringLiteral("left over");
    open();
    // A row is chosen, yet neither button may pass its number on: an empty EditPaperId is expected
    // in both cases.
    chooseRow(1);
    click(buttonName);
    QVERIFY(!m_window->isVisible());
    // The next window is left as a request on the closed list and not opened over it, so the
    // launcher records nothing.
    QCOMPARE(ui::nextWindowRequest(m_window.get()), QStringLiteral("FrmShiJuan"));
    QVERIFY(m_launcher->opened().isEmpty());
    QCOMPARE(EditPaperMode, mode);
    QVERIFY(EditPaperId.isEmpty());
}

void TestFrmShiJuanBiao::onePaperOverTheListIsNotReadAgain()
{
    open();
    chooseRow(2);
    QString handedId;
    // Starts with a value the window would not hand over, so the empty mode checked below must
    // have come from the callback.
    QString handedMode = QStringLiteral("unset");
    // The callback runs while the list is opening the paper window, the moment at which the
    // handed-over globals count.
    m_launcher->setOnOpen([&](const QString&) {
        handedId = EditPaperId;
        handedMode = EditPaperMode;
        // The paper window deletes its paper meanwhile.
        local().execute(QStringLiteral("DELETE FROM 试卷库 WHERE 编号 = 'P3'"));
        return QString();
    });
    click(QStringLiteral("Com查看数据"));
    QCOMPARE(m_launcher->opened(), QStringList{QStringLiteral("FrmShiJuan")});
    QCOMPARE(handedId, QStringLiteral("P3"));
    QCOMPARE(handedMode, QString());
    QVERIFY(m_window->isVisible());
    // P3 is already gone from the bank, but the list keeps its row until cmdRefresh reads it
    // again.
    QCOMPARE(grid()->model()->rowCount(), 3);

    click(QStringLiteral("cmdRefresh"));
    QCOMPARE(grid()->model()->rowCount(), 2);
}

void TestFrmShiJuanBiao::closeClearsThePaperOnly()
{
    open();
    // Set after open(), so that only the close button can account for the cleared number.
    EditPaperId = QStringLiteral("P1");
    EditPaperMode = QStringLiteral("添加");
    click(QStringLiteral("cmdClose"));
    QVERIFY(!m_window->isVisible());
    QVERIFY(EditPaperId.isEmpty());
    QCOMPARE(EditPaperMode, QStringLiteral("添加"));
}

void TestFrmShiJuanBiao::topEdgeOnSmallScreens_data()
{
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<bool>("atTop");
    QTest::newRow("768 pixels") << 768 << true;
    QTest::newRow("1080 pixels") << 1080 << false;
}

void TestFrmShiJuanBiao::topEdgeOnSmallScreens()
{
    QFETCH(int, screenHeight);
    QFETCH(bool, atTop);
    m_screen->setSize(QSize(1024 * 15, screenHeight * 15));
    open();
    // Moved off the top first, so that a y of 0 afterwards can only come from Activate(). On the
    // taller screen the test asks only that y is not 0.
    m_window->move(m_window->x(), 40);
    m_window->Activate();
    QCOMPARE(m_window->y() == 0, atTop);
}

// The class is declared in this .cpp, so its moc output has to be included below for the Q_OBJECT
// code to be built.
QTEST_MAIN(TestFrmShiJuanBiao)
#include "tst_frmshijuanbiao.moc"
