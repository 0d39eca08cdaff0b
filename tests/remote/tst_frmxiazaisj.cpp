// The remote paper list, offscreen, driven by objectName with the message
// recorder: the list by level, category and owner; the download with its
// prompts, panel and local rows; the administration buttons.
#include "PaperFixture.h"
#include "core/VokLocal.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/Twips.h"
#include "remote/FrmXiaZaiSJ.h"
#include "remote/XinXiFrame.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Expected when a step of the download itself fails, be it a list row that can't be read or a
// question query the server rejects. A plain refusal of the paper has another text.
const QString GeneralError = QStringLiteral("程序运行错误，有可能是断线了或远程数据库没有启用，请仔细检查网络状态！");
// This and the next two are message titles, not texts, so they are compared with request.title.
// This one appears when the local copy is not older than the audit date in the list.
const QString NewerPrompt = QStringLiteral("是否下载该试卷的【原有版本】？");
const QString ExistsPrompt = QStringLiteral("是否下载该试卷的所有试题？");
const QString ChargePrompt = QStringLiteral("是否下载U币试卷？");
// The time of day matters. The list keeps only the date, so a local copy audited at 10:11:11 on
// the same day still counts as newer than the listed midnight.
const QDateTime Audited(QDate(2024, 3, 4), QTime(10, 11, 12));

} // namespace

// Tests share one pattern: seed the remote and local databases through f, open the window, select
// a paper, queue the answers, click, then compare messages, panel lines and database values.
// Seeding comes before open() because the list is read there; a change made after it reaches the
// server but not the grid, and several tests use that gap on purpose.
class TestFrmXiaZaiSJ : public QObject, public PaperWindowTest<FrmXiaZaiSJ> {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row as well as each plain test. The tests
    // reuse the identifier r1 and count whole tables, so they depend on nothing being left from
    // the row before.
    void init();
    void cleanup();

    // Qt Test pairs a slot with its _data slot by name, so both must be renamed together. The
    // helpers below are private but not slots, which keeps them from being run as tests.
    void listByLevel_data();
    void listByLevel();
    void firstThreeHundredByOrder();
    void categoryAndOwnPapers();
    void rightsFollowTheServersLevel_data();
    void rightsFollowTheServersLevel();

    void freeDownload();
    void localCopyPrompts_data();
    void localCopyPrompts();
    void pricedDownloads_data();
    void pricedDownloads();
    void priceRaisedAfterThePrompt();
    void pricedAfterTheListWasRead();
    void refusedDownload();
    void unreadableRow();
    void connectionLostAfterThePaperRow();
    void beforeTheServerIsAsked();

    void administration_data();
    void administration();
    void deletion_data();
    void deletion();
    void refusalDisablesTheButton();

private:
    // Looked up by objectName on each call and not kept, so it needs an open window.
    ui::DataGrid* grid() const { return control<ui::DataGrid>(QStringLiteral("grdDataGrid")); }
    QStringList listedPapers() const;
    // Needs an open window whose list already holds the paper.
    void pick(const QString& paper);
    QStringList titles() const;
    // A remote paper with `questions` questions r…-1 …, audited, of user7.
    void remotePaper(const QString& id, int questions, Row more = {});
};

void TestFrmXiaZaiSJ::init()
{
    BRX_PAPER_FIXTURE(f);
    startDoubles();
}

void TestFrmXiaZaiSJ::cleanup()
{
    stopDoubles();
}

// Reads column 1, the identifier, from the first model row to the last, so the result shows the
// sort order as well as the selection. An empty grid gives an empty list.
QStringList TestFrmXiaZaiSJ::listedPapers() const
{
    QStringList ids;
    for (int row = 0; row < grid()->model()->rowCount(); ++row)
        ids << cellText(grid(), row, 1);
    return ids;
}

void TestFrmXiaZaiSJ::pick(const QString& paper)
{
    // listedPapers has one entry for each row in row order, so the index found is also the grid
    // row. indexOf gives -1 for a paper that is not listed.
    const int row = int(listedPapers().indexOf(paper));
    if (row < 0)
        QFAIL(qPrintable(QStringLiteral("not listed: ") + paper));
    grid()->setCurrentRow(row);
}

// Titles in the order the messages were shown, notices as well as questions. Comparing the whole
// list therefore also proves that no further message came up.
QStringList TestFrmXiaZaiSJ::titles() const
{
    QStringList out;
    for (const ui::RecordedMessage& m : m_messages->messages())
        out << m.request.title;
    return out;
}

// Takes the row by value because it fills in defaults before passing it on. A caller's own mark,
// audit date or owner wins; the question count is always overwritten, so it agrees with the
// questions added below.
void TestFrmXiaZaiSJ::remotePaper(const QString& id, int questions, Row more)
{
    // 7 is above the limit of 4 that applies to a level 6 user, so a paper without a given mark is
    // listed for user6 too.
    if (!more.contains(QStringLiteral("信誉度")))
        more.insert(QStringLiteral("信誉度"), 7);
    more.insert(QStringLiteral("总题数"), questions);
    if (!more.contains(QStringLiteral("审核日期")))
        more.insert(QStringLiteral("审核日期"), Audited);
    f.addRemotePaper(id, more.value(QStringLiteral("用户号"), QStringLiteral("user7")).toString(), more);
    // Identifiers count from 1: r1 with two questions gets r1-1 and r1-2. With 0 questions the
    // loop adds none.
    for (int i = 1; i <= questions; ++i)
        f.addRemoteQuestion(QStringLiteral("%1-%2").arg(id).arg(i), id);
}

// ---- the list ------------------------------------------------------------------

void TestFrmXiaZaiSJ::listByLevel_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("listed");
    // Mark 4 is the edge: m4 is missing here and m5 is the first listed. At level 7 even the paper
    // with mark 0 shows.
    QTest::newRow("level 6: marks above 4") << "user6" << QStringList{"m5", "m7", "m9"};
    QTest::newRow("level 7: every mark") << "user7" << QStringList{"m0", "m3", "m4", "m5", "m7", "m9"};
}

void TestFrmXiaZaiSJ::listByLevel()
{
    QFETCH(QString, user);
    QFETCH(QStringList, listed);
    int order = 0;
    // Sort positions run from 1 to 6 in step with the marks, so the expected lists are in
    // ascending order. Category 2001 has a name in the server's lists and position 99 has none,
    // which gives one filled and one empty cell.
    for (int mark : {0, 3, 4, 5, 7, 9})
        f.addRemotePaper(QStringLiteral("m%1").arg(mark), QStringLiteral("user8"),
                         {{QStringLiteral("信誉度"), mark}, {QStringLiteral("排序"), ++order},
                          {QStringLiteral("审核日期"), QDateTime(QDate(2013, 5, 6), QTime(14, 15, 16))},
                          {QStringLiteral("类别"), QStringLiteral("2001")}, {QStringLiteral("位置"), QStringLiteral("99")}});
    f.loginAs(user);
    open();

    QCOMPARE(m_window->windowTitle(), QStringLiteral("采用列表形式显示【远程试卷集】"));
    QCOMPARE(listedPapers(), listed);
    QCOMPARE(grid()->model()->columnCount(), 20);
    QCOMPARE(grid()->model()->headerData(18, Qt::Horizontal).toString(), QStringLiteral("U币"));
    // Names from the server's lists; a code they lack gives an empty name.
    QCOMPARE(cellText(grid(), 0, 6), QStringLiteral("计算机基础"));
    QCOMPARE(cellText(grid(), 0, 4), QString());
    // The date is shown without leading zeros and without its time: 2013-05-06 14:15:16 becomes
    // 2013-5-6.
    QCOMPARE(cellText(grid(), 0, 19), QStringLiteral("2013-5-6"));
    QVERIFY(!control(QStringLiteral("FrameXinXi"))->isVisible());
}

void TestFrmXiaZaiSJ::firstThreeHundredByOrder()
{
    // Positions are 1000 - i, so n301 gets 699 and comes first, while n1 gets 999 and comes last.
    // With 301 rows and a limit of 300, n1 is the one cut off and n2 is the last row shown.
    db::Connection c = f.remoteAdmin();
    c.execute(QStringLiteral("INSERT INTO 试卷库 (编号, 用户号, 信誉度, 排序)"
                             " SELECT 'n' || i, 'user8', 5, 1000 - i FROM generate_series(1, 301) i"));
    open();
    QCOMPARE(grid()->model()->rowCount(), 300);
    QCOMPARE(cellText(grid(), 0, 1), QStringLiteral("n301"));
    QCOMPARE(cellText(grid(), 299, 1), QStringLiteral("n2"));
}

void TestFrmXiaZaiSJ::categoryAndOwnPapers()
{
    // Two categories contain SQL wildcard characters. They must be compared by their leading
    // characters like the others: 20% begins with 20 and is found, 2_x does not and is left out.
    const QList<QPair<QString, QString>> papers{{"c20", "20"},      {"c2001", "2001"}, {"c2002", "2002"},
                                                {"c30", "30"},      {"c2_x", "2_x"},   {"c20%", "20%"}};
    int order = 0;
    for (const auto& [id, category] : papers)
        f.addRemotePaper(id, QStringLiteral("user8"),
                         {{QStringLiteral("类别"), category}, {QStringLiteral("信誉度"), 5}, {QStringLiteral("排序"), ++order}});
    // Mark 0 keeps this paper out of the general list at level 6, so the unfiltered count below is
    // 6 and not 7. Its category 30 also lies outside the filter used here.
    f.addRemotePaper(QStringLiteral("own"), QStringLiteral("user6"),
                     {{QStringLiteral("类别"), QStringLiteral("30")}, {QStringLiteral("信誉度"), 0}});
    open();
    auto* combo = control<QComboBox>(QStringLiteral("ComboDrop(3)"));
    // The blank entry at index 0 stands for no filter. It shifts the categories by one, hence the
    // + 1 when an entry is looked up.
    QCOMPARE(combo->itemText(0), QStringLiteral("   "));
    QCOMPARE(combo->count(), LeiBieList.Count + 1);

    // 信息技术 (code 20) and every category below it.
    const int entry = IndexOfLeiBieCode(QStringLiteral("20")) + 1;
    // Setting the index from code does not make QComboBox emit activated, which is reserved for a
    // user's choice. The test emits it by hand to act as the user would.
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
    QCOMPARE(listedPapers(), (QStringList{"c20", "c2001", "c2002", "c20%"}));
    // A refresh keeps the filter.
    click(QStringLiteral("cmdRefresh"));
    QCOMPARE(grid()->model()->rowCount(), 4);

    combo->setCurrentIndex(0);
    emit combo->activated(0);
    QCOMPARE(grid()->model()->rowCount(), 6);

    // Own papers: whatever their mark, whatever the category.
    combo->setCurrentIndex(entry);
    // The combo still stands at category 20 while the paper found has category 30 and mark 0, so
    // this button must drop both the category and the mark condition.
    click(QStringLiteral("CommandZiJi"));
    QCOMPARE(listedPapers(), QStringList{QStringLiteral("own")});
}

void TestFrmXiaZaiSJ::rightsFollowTheServersLevel_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QList<bool>>("enabled");   // audit, audit error, mark, digit, price, delete
    // Rights grow with the level: 7 adds the two audit buttons, 8 the mark and its number field, 9
    // the price and the deletion.
    QTest::newRow("level 6") << "user6" << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("level 7") << "user7" << QList<bool>{true, true, false, false, false, false};
    QTest::newRow("level 8") << "user8" << QList<bool>{true, true, true, true, false, false};
    QTest::newRow("level 9") << "user9" << QList<bool>{true, true, true, true, true, true};
}

void TestFrmXiaZaiSJ::rightsFollowTheServersLevel()
{
    QFETCH(QString, user);
    QFETCH(QList<bool>, enabled);
    f.loginAs(user);
    // The local level says 9; the server's decides.
    CurrentUser.信誉度 = 9;
    open();
    // The fixture's users carry their level as the last digit of their name, so user7 must end at
    // 7 although 9 was set before opening.
    QCOMPARE(int(CurrentUser.信誉度), user.right(1).toInt());
    // The order must match the order of the flags in the data rows, since the loop pairs them by
    // index.
    const QStringList buttons{"Com审核试卷", "Com反向审核", "Com设置信誉度", "Combo数字", "Com设置虚拟金", "cmdDelete"};
    for (int i = 0; i < buttons.size(); ++i)
        QVERIFY2(control(buttons[i])->isEnabled() == enabled[i], qPrintable(buttons[i]));
    for (const char* always : {"Com下载数据", "CommandZiJi", "ComboDrop(3)", "cmdRefresh", "cmdClose"})
        QVERIFY(control(QString::fromUtf8(always))->isEnabled());
    // The server's level was kept locally too.
    QCOMPARE(f.localValue(QStringLiteral("SELECT 信誉度 FROM 用户表 WHERE 用户号 = ?"), {user}).toInt(),
             user.right(1).toInt());
}

// ---- the download ----------------------------------------------------------------

void TestFrmXiaZaiSJ::freeDownload()
{
    // Two questions take the two possible ways. r1-1 is unknown here and is counted as new; r1-2
    // already exists locally and is counted as modified, which gives 1 + 1 = 2 handled.
    remotePaper(QStringLiteral("r1"), 2);
    f.remoteAdmin().execute(QStringLiteral("UPDATE 总题库 SET 图片 = 'gif', 答题数 = 7 WHERE 发表号 = 'r1-1'"));
    // A question of another local paper with the same identifier, answered here.
    f.addLocalPaper(QStringLiteral("mine"), QStringLiteral("user6"), 1);
    f.addLocalQuestion(QStringLiteral("r1-2"), QStringLiteral("mine"), {{QStringLiteral("答题数"), 5}, {QStringLiteral("答对数"), 4}});
    open();
    pick(QStringLiteral("r1"));
    click(QStringLiteral("Com下载数据"));

    QCOMPARE(m_messages->count(), 0);
    QVERIFY(control(QStringLiteral("FrameXinXi"))->isVisible());
    QCOMPARE(line(1), QStringLiteral("成功新下载试卷数为：1"));
    QCOMPARE(line(2), QStringLiteral("成功新修改试卷数为：0"));
    QCOMPARE(line(3), QStringLiteral("新下载试题数为： 1"));
    QCOMPARE(line(4), QStringLiteral("新修改试题数为： 1"));
    QCOMPARE(line(5), QStringLiteral("更新带图片的试题数为： 1"));
    QCOMPARE(line(6), QStringLiteral("更新试题中图片总数为： 1"));
    QCOMPARE(line(7), QStringLiteral("下载试题出错数为： 0"));
    QCOMPARE(line(8), QStringLiteral("完成处理的总题数为： 2"));
    QCOMPARE(ui::twipsGeometry(control(QStringLiteral("LabXinXi8"))).left(), XinXiFrame::LineLeft);
    // The question moves from the paper mine to r1, because the local row is found by its own
    // identifier and not by its paper.
    QCOMPARE(f.localValue(QStringLiteral("SELECT 试卷号 FROM 总题库 WHERE 发表号 = 'r1-2'")).toString(), QStringLiteral("r1"));
    // Neither the server's 7 answers nor the local 5 answered and 4 right survive, so the sum over
    // both questions is 0.
    QCOMPARE(f.localValue(QStringLiteral("SELECT sum(答题数) + sum(答对数) FROM 总题库 WHERE 试卷号 = 'r1'")).toInt(), 0);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 下载数 FROM 试卷库")).toInt(), 1);

    click(QStringLiteral("LabelCom"));
    QVERIFY(!control(QStringLiteral("FrameXinXi"))->isVisible());
}

// Each row gives the audit date of the local copy, the answers in the order they are used up, the
// titles expected and whether the question is copied.
void TestFrmXiaZaiSJ::localCopyPrompts_data()
{
    QTest::addColumn<QDateTime>("localAudit");
    QTest::addColumn<QList<ui::Result>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("copied");
    using R = QList<ui::Result>;
    // A local copy that is not older leads to two questions, first about fetching the older
    // version, then about all its questions. A no to the first ends the matter, so the second
    // title is missing in the rows answered that way.
    QTest::newRow("local newer, yes yes") << Audited.addDays(1) << R{ui::Result::Yes, ui::Result::Yes}
                                          << QStringList{NewerPrompt, ExistsPrompt} << true;
    QTest::newRow("local as new, no") << Audited << R{ui::Result::No} << QStringList{NewerPrompt} << false;
    // The list shows the remote audit date without its time, and that is what is compared.
    QTest::newRow("local older, yes") << Audited.addDays(-1) << R{ui::Result::Yes} << QStringList{ExistsPrompt} << true;
    // The local time is 2024-03-04 10:11:11 and the listed date counts as 00:00 of that day, so
    // the local copy is the later one. Only a copy from an earlier day skips the first question.
    QTest::newRow("local a second older: as new") << Audited.addSecs(-1) << R{ui::Result::No} << QStringList{NewerPrompt}
                                                  << false;
    QTest::newRow("local older, no") << Audited.addDays(-9) << R{ui::Result::No} << QStringList{ExistsPrompt} << false;
}

void TestFrmXiaZaiSJ::localCopyPrompts()
{
    QFETCH(QDateTime, localAudit);
    QFETCH(QList<ui::Result>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, copied);
    remotePaper(QStringLiteral("r1"), 1);
    // The local paper starts without questions, so the question count below is 1 after a copy and
    // 0 after a refusal. Position 5 is set to show that the download leaves it alone.
    f.addLocalPaper(QStringLiteral("r1"), QStringLiteral("user7"), 0,
                    {{QStringLiteral("审核日期"), localAudit}, {QStringLiteral("排序"), 5}});
    open();
    pick(QStringLiteral("r1"));
    // Answers have to be queued before the click, because the questions come up and are answered
    // while the click is still being handled.
    for (ui::Result answer : answers)
        m_messages->queueAnswer(answer);
    click(QStringLiteral("Com下载数据"));

    // The fetched variable hides the method of the same name, hence this->.
    QCOMPARE(this->titles(), titles);
    QCOMPARE(f.localValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), copied ? 1 : 0);
    QCOMPARE(control(QStringLiteral("FrameXinXi"))->isVisible(), copied);
    if (copied) {
        // The paper row was there before, so it counts as modified and not as new.
        QCOMPARE(line(2), QStringLiteral("成功新修改试卷数为：1"));
        // An existing row keeps its list position.
        QCOMPARE(f.localValue(QStringLiteral("SELECT 排序 FROM 试卷库 WHERE 编号 = 'r1'")).toInt(), 5);
    }
}

// Local copy and earlier grant are separate columns because only the grant lowers the charge. The
// amount asked for, the amount needed and the amount taken must agree in each row.
void TestFrmXiaZaiSJ::pricedDownloads_data()
{
    QTest::addColumn<int>("price");
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("granted");   // downloaded through the server before
    QTest::addColumn<ui::Result>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("balanceAfter");

    // The notice for a balance that is too low. It has nothing to decide, so those rows answer Ok,
    // and the balance itself stands in the title.
    const QString short_ = QStringLiteral("由于虚拟金不足，无法下载此试题集，已取消当前操作！\r\n\r\n"
                                          "要增加虚拟金，你必须编辑并上传试题集，管理员审核后给予U币！");
    // Builds the expected question from the amount really charged, which is 1 for a repeated
    // download even when the list price is 5.
    const auto charge = [](int n) {
        return QStringLiteral("下载该试卷将扣减你%1个 U 币！\r\n\r\n点击【是】将继续下载；点击【否】将取消本次操作。").arg(n);
    };
    // 10 coins less the price of 5 leave 5. With a no, the next row keeps all 10.
    QTest::newRow("priced, yes") << 5 << 10.0 << false << false << ui::Result::Yes << charge(5) << ChargePrompt << 5.0;
    QTest::newRow("priced, no") << 5 << 10.0 << false << false << ui::Result::No << charge(5) << ChargePrompt << 10.0;
    QTest::newRow("balance short") << 5 << 4.5 << false << false << ui::Result::Ok << short_
                                   << QStringLiteral("你的虚拟金为：4.5 个 U 币") << 4.5;
    // The server charges one coin for a paper it granted this account before:
    // that is what the balance must hold.
    QTest::newRow("repeated, yes") << 5 << 10.0 << true << true << ui::Result::Yes << charge(1) << ChargePrompt << 9.0;
    // The balance of 4 would not cover the price of 5, but it covers the single coin due, so the
    // download goes on and leaves 3.
    QTest::newRow("repeated: one coin is enough") << 5 << 4.0 << true << true << ui::Result::Yes << charge(1)
                                                  << ChargePrompt << 3.0;
    QTest::newRow("repeated: not even one coin") << 5 << 0.5 << true << true << ui::Result::Ok << short_
                                                 << QStringLiteral("你的虚拟金为：0.5 个 U 币") << 0.5;
    // A paper the installation holds that this account never downloaded (another
    // user's copy, a handed-over bank) costs the full price, and says so.
    QTest::newRow("local copy never granted") << 5 << 10.0 << true << false << ui::Result::Yes << charge(5)
                                              << ChargePrompt << 5.0;
    QTest::newRow("local copy never granted, short") << 5 << 4.0 << true << false << ui::Result::Ok << short_
                                                     << QStringLiteral("你的虚拟金为：4 个 U 币") << 4.0;
    QTest::newRow("the highest price") << 255 << 400.0 << false << false << ui::Result::No << charge(255) << ChargePrompt
                                       << 400.0;
}

void TestFrmXiaZaiSJ::pricedDownloads()
{
    QFETCH(int, price);
    QFETCH(double, balance);
    QFETCH(bool, local);
    QFETCH(bool, granted);
    QFETCH(ui::Result, answer);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(double, balanceAfter);
    remotePaper(QStringLiteral("r1"), 1, {{QStringLiteral("信誉度"), 9}, {QStringLiteral("虚拟金"), price}});
    if (local) {
        f.addLocalPaper(QStringLiteral("r1"), QStringLiteral("user7"), 1);
        // The question about the local copy comes before the one about the charge and uses up this
        // first answer. Without it the row's own answer would go to the wrong question.
        m_messages->queueAnswer(ui::Result::Yes);
    }
    // The server keeps its own record of who downloaded what. This row makes r1 a repeated
    // download for user6.
    if (granted)
        f.remoteAdmin().execute(QStringLiteral("INSERT INTO brx_download_grants (用户号, 试卷号) VALUES ('user6', 'r1')"));
    f.remoteAdmin().execute(QStringLiteral("UPDATE 用户表 SET 虚拟金 = ? WHERE 用户号 = 'user6'"), {balance});
    CurrentUser.虚拟金 = 1000;   // stale: the download reads the balance from the server first
    open();
    pick(QStringLiteral("r1"));
    m_messages->queueAnswer(answer);
    click(QStringLiteral("Com下载数据"));

    // Only the last message is checked, as rows with a local copy show another question before it.
    QCOMPARE(m_messages->texts().last(), text);
    QCOMPARE(m_messages->last().title, title);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 虚拟金 FROM 用户表 WHERE 用户号 = 'user6'")).toDouble(), balanceAfter);
    // The client keeps the balance it read before the charge. In the first row this is still 10
    // while the server already holds 5.
    QCOMPARE(CurrentUser.虚拟金, balance);
    // In these rows a changed balance and a completed download go together, so a difference means
    // that the one question of r1 has arrived.
    QCOMPARE(f.localValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), balanceAfter != balance ? 1 : 0);
}

// The price goes up while the user reads the question: the server refuses
// rather than take more than he agreed to.
void TestFrmXiaZaiSJ::priceRaisedAfterThePrompt()
{
    remotePaper(QStringLiteral("r1"), 1, {{QStringLiteral("信誉度"), 9}, {QStringLiteral("虚拟金"), 5}});
    open();
    pick(QStringLiteral("r1"));
    // Runs when a message is shown, before its answer counts, which places the change exactly
    // between question and consent. The title check limits it to the charge question, so the later
    // refusal does not trigger it.
    m_messages->setOnShow([this](const ui::MessageRequest& request) {
        if (request.title == ChargePrompt)
            f.remoteAdmin().execute(QStringLiteral("UPDATE 试卷库 SET 虚拟金 = 8 WHERE 编号 = 'r1'"));
    });
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("Com下载数据"));
    m_messages->setOnShow({});

    QCOMPARE(m_messages->texts().last(), QStringLiteral("你没能下载此试卷集，出现未知错误或你的权限不足！"));
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 虚拟金 FROM 用户表 WHERE 用户号 = 'user6'")).toDouble(), 10.0);
    QCOMPARE(f.localValue(QStringLiteral("SELECT count(*) FROM 试卷库 WHERE 编号 = 'r1'")).toInt(), 0);
}

// A paper the list shows as free is not charged when it is priced meanwhile.
void TestFrmXiaZaiSJ::pricedAfterTheListWasRead()
{
    remotePaper(QStringLiteral("r1"), 1, {{QStringLiteral("信誉度"), 9}, {QStringLiteral("虚拟金"), 0}});
    open();
    pick(QStringLiteral("r1"));
    f.remoteAdmin().execute(QStringLiteral("UPDATE 试卷库 SET 虚拟金 = 5 WHERE 编号 = 'r1'"));
    click(QStringLiteral("Com下载数据"));

    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("你没能下载此试卷集，出现未知错误或你的权限不足！")});
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 虚拟金 FROM 用户表 WHERE 用户号 = 'user6'")).toDouble(), 10.0);
}

// Picking the paper before it is deleted leaves a row in the grid that the server no longer knows.
// The refusal must leave neither a visible panel nor a local paper row.
void TestFrmXiaZaiSJ::refusedDownload()
{
    remotePaper(QStringLiteral("r1"), 1);
    open();
    pick(QStringLiteral("r1"));
    // Gone from the server since the list was read.
    f.remoteAdmin().execute(QStringLiteral("DELETE FROM 试卷库"));
    click(QStringLiteral("Com下载数据"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("你没能下载此试卷集，出现未知错误或你的权限不足！")});
    QVERIFY(!control(QStringLiteral("FrameXinXi"))->isVisible());
    QCOMPARE(f.localValue(QStringLiteral("SELECT count(*) FROM 试卷库 WHERE 编号 = 'r1'")).toInt(), 0);
    // The panel's texts were reset all the same.
    QCOMPARE(line(1), QStringLiteral("成功新下载试卷数为："));
    QCOMPARE(line(8), QStringLiteral("进度："));
}

void TestFrmXiaZaiSJ::unreadableRow()
{
    // The column does not accept a null until this constraint is dropped, so it has to come before
    // the paper is added.
    f.remoteAdmin().execute(QStringLiteral("ALTER TABLE 试卷库 ALTER COLUMN 虚拟金 DROP NOT NULL"));
    remotePaper(QStringLiteral("r1"), 1, {{QStringLiteral("虚拟金"), QVariant()}});
    open();
    pick(QStringLiteral("r1"));
    click(QStringLiteral("Com下载数据"));
    QCOMPARE(m_messages->texts(), QStringList{GeneralError});
    // The unreadable row itself counts as the one error, and no question is handled.
    QCOMPARE(line(7), QStringLiteral("下载试题出错数为： 1"));
    QCOMPARE(line(8), QStringLiteral("完成处理的总题数为： 0"));
    // The server was not asked.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 下载数 FROM 试卷库")).toInt(), 0);
}

// The download works in two steps, first the paper row, then its questions. A failure in the
// second keeps what the first one wrote.
void TestFrmXiaZaiSJ::connectionLostAfterThePaperRow()
{
    remotePaper(QStringLiteral("r1"), 3);
    open();
    pick(QStringLiteral("r1"));
    // Takes away the right to run the function that reads the questions, so the first step still
    // succeeds and the second fails.
    f.remoteAdmin().execute(QStringLiteral("REVOKE EXECUTE ON FUNCTION brx_paper_questions FROM brx"));
    click(QStringLiteral("Com下载数据"));

    QCOMPARE(m_messages->texts(), QStringList{GeneralError});
    QVERIFY(control(QStringLiteral("FrameXinXi"))->isVisible());
    QCOMPARE(line(1), QStringLiteral("成功新下载试卷数为：1"));
    QCOMPARE(line(3), QStringLiteral("新下载试题数为： 0"));
    // The failed read counts once, not once for each of the 3 questions.
    QCOMPARE(line(7), QStringLiteral("下载试题出错数为： 1"));
    QCOMPARE(line(8), QStringLiteral("完成处理的总题数为： 0"));
    QCOMPARE(ui::twipsGeometry(control(QStringLiteral("LabXinXi8"))).left(), XinXiFrame::LineLeft);
    // The paper row stays, with the server's counts.
    QCOMPARE(f.localValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'r1'")).toInt(), 3);
}

// The list stays empty throughout, which shows the order of the checks: the user first, then the
// network, then the server, and the selection last. Each case passes the checks before its own,
// and its message comes ahead of the one about the missing selection.
void TestFrmXiaZaiSJ::beforeTheServerIsAsked()
{
    open();
    // An empty list.
    click(QStringLiteral("Com下载数据"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("你没有选择试卷，请选择【单个试卷】后再进行操作！")});

    // The single-machine user without a network hears of the user first.
    m_messages->clear();
    m_network->setConnected(false);
    // Set directly, because only the name matters for this check. loginAs brings back an ordinary
    // user afterwards.
    CurrentUser.用户号 = QStringLiteral("单机用户");
    click(QStringLiteral("Com下载数据"));
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("【单机用户】不能进行下载试卷集的操作，请更换其他用户身份登录后再操作！")});

    m_messages->clear();
    f.loginAs(QStringLiteral("user6"));
    click(QStringLiteral("Com下载数据"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("当前无任何网络连接，请检查后再执行此操作！")});

    // No server: the button stays off for the window's life.
    m_messages->clear();
    m_network->setConnected(true);
    // Both strings are replaced so that neither leads to a server; nothing is expected to listen
    // on port 1 of the local host.
    RemoteConnStr = RemoteConnStrBackup = QStringLiteral("host=127.0.0.1 port=1 dbname=x user=brx password=x");
    click(QStringLiteral("Com下载数据"));
    QCOMPARE(m_messages->count(), 2);
    QCOMPARE(m_messages->texts().last(), RemoteDbErrorText);
    QVERIFY(!control(QStringLiteral("Com下载数据"))->isEnabled());
}

// ---- administration -----------------------------------------------------------------

void TestFrmXiaZaiSJ::administration_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paperMark");
    QTest::addColumn<int>("questionMark");
    QTest::addColumn<int>("price");

    const QString changed = QStringLiteral("已成功修改远程数据库中的试卷集。");
    const QString failed = QStringLiteral("设置当前试卷集时出现错误，请将详细情况通知管理员！");
    // The number at the end of the text matches the two questions of the paper. Paper and
    // questions both rise from 3 to 7.
    QTest::newRow("audit") << "user7" << "Com审核试卷" << "" << QStringLiteral("已成功审核远程数据库中的当前试卷集。--- 2")
                           << 7 << 7 << 2;
    // Only the paper's mark changes, from 3 to 4; the questions stay at 3.
    QTest::newRow("audit error") << "user7" << "Com反向审核" << "" << QStringLiteral("已成功反向审核远程数据库中的当前试卷集。")
                                 << 4 << 3 << 2;
    // At level 8 the typed 3 is not used and the mark becomes 8. The same input at level 9 is
    // taken as typed.
    QTest::newRow("mark 3 at level 8") << "user8" << "Com设置信誉度" << "3" << changed << 8 << 8 << 2;
    QTest::newRow("mark 3 at level 9") << "user9" << "Com设置信誉度" << "3" << changed << 3 << 3 << 2;
    // Marks are limited to 0 to 9, so 12 becomes 9 and, in the next row, -2 becomes 0. Both count
    // as a success.
    QTest::newRow("mark 12") << "user9" << "Com设置信誉度" << "12" << changed << 9 << 9 << 2;
    QTest::newRow("mark -2") << "user9" << "Com设置信誉度" << "-2" << changed << 0 << 0 << 2;
    // A half goes to the even neighbour, so 6.5 gives 6 where ordinary rounding would give 7.
    QTest::newRow("mark 6.5 halves to even") << "user9" << "Com设置信誉度" << "6.5" << changed << 6 << 6 << 2;
    // Text that is no number is reported as a failure and leaves all values as they were.
    QTest::newRow("mark ab") << "user9" << "Com设置信誉度" << "ab" << failed << 3 << 3 << 2;
    // Setting a price also lifts the paper's mark to 9, while the marks of its questions stay at
    // 3.
    QTest::newRow("price 5") << "user9" << "Com设置虚拟金" << "5" << changed << 9 << 3 << 5;
    QTest::newRow("price ab") << "user9" << "Com设置虚拟金" << "ab" << failed << 3 << 3 << 2;
}

// The users here have level 7 or above and see papers of any mark, so r1 remains in row 0 even
// when its mark drops to 0.
void TestFrmXiaZaiSJ::administration()
{
    QFETCH(QString, user);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, paperMark);
    QFETCH(int, questionMark);
    QFETCH(int, price);
    remotePaper(QStringLiteral("r1"), 2, {{QStringLiteral("信誉度"), 3}, {QStringLiteral("虚拟金"), 2},
                                           {QStringLiteral("未审题数"), 2}});
    // remotePaper sets no mark for the questions, so they get their starting value here.
    f.remoteAdmin().execute(QStringLiteral("UPDATE 总题库 SET 信誉度 = 3"));
    f.loginAs(user);
    open();
    pick(QStringLiteral("r1"));
    // Sets free text, since values such as 6.5 or ab are typed and not chosen from the list. The
    // audit buttons run with it empty.
    control<QComboBox>(QStringLiteral("Combo数字"))->setEditText(typed);
    click(button);

    // One message in all: these buttons act at once and ask for no confirmation.
    QCOMPARE(m_messages->texts(), QStringList{text});
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 信誉度 FROM 试卷库")).toInt(), paperMark);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT max(信誉度) FROM 总题库")).toInt(), questionMark);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 虚拟金 FROM 试卷库")).toInt(), price);
    // After a success the list shows the server's new values.
    QCOMPARE(cellText(grid(), 0, 17), QString::number(paperMark));
}

// The number of questions decides how often the user is asked: once for an empty paper, twice
// otherwise. The closing notice needs no queued answer, so answers is one shorter than texts when
// the deletion goes through.
void TestFrmXiaZaiSJ::deletion_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<ui::Result>>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("deleted");
    using R = QList<ui::Result>;
    // The 25 is part of the fixed text, so the rows that expect it must use 25 questions.
    const QString first = QStringLiteral("确定要删除远程数据库中的当前试卷及其关联的25道试题吗？");
    const QString second = QStringLiteral("再次确定要删除远程数据库中的当前试卷集吗？--删除之后将无法恢复数据！");
    const QString done = QStringLiteral("已成功删除远程数据库中的当前试卷集。");
    QTest::newRow("no questions: one question") << 0 << R{ui::Result::Yes}
                                                << QStringList{QStringLiteral("真的要删除远程数据库中的当前试卷吗？"), done} << true;
    QTest::newRow("25 questions: two questions") << 25 << R{ui::Result::Yes, ui::Result::Yes}
                                                 << QStringList{first, second, done} << true;
    QTest::newRow("25 questions, no at first") << 25 << R{ui::Result::No} << QStringList{first} << false;
    QTest::newRow("25 questions, no at last") << 25 << R{ui::Result::Yes, ui::Result::No} << QStringList{first, second}
                                              << false;
}

void TestFrmXiaZaiSJ::deletion()
{
    QFETCH(int, questions);
    QFETCH(QList<ui::Result>, answers);
    QFETCH(QStringList, texts);
    QFETCH(bool, deleted);
    remotePaper(QStringLiteral("r1"), questions);
    // A question of another paper shows that the deletion is limited to r1: 1 question is left
    // after it, and 25 + 1 = 26 after a no.
    f.addRemoteQuestion(QStringLiteral("other"), QStringLiteral("r2"));
    f.loginAs(QStringLiteral("user9"));
    open();
    pick(QStringLiteral("r1"));
    for (ui::Result answer : answers)
        m_messages->queueAnswer(answer);
    click(QStringLiteral("cmdDelete"));

    QCOMPARE(m_messages->texts(), texts);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 试卷库")).toInt(), deleted ? 0 : 1);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), deleted ? 1 : questions + 1);
    QCOMPARE(grid()->model()->rowCount(), deleted ? 0 : 1);
}

// The buttons are set up when the window opens and the level is checked again at the click. Level
// 6 is too low for deleting, which needs 9, and for auditing, which needs 7.
void TestFrmXiaZaiSJ::refusalDisablesTheButton()
{
    remotePaper(QStringLiteral("r1"), 1);
    f.loginAs(QStringLiteral("user9"));
    open();
    // The level dropped since the window opened.
    CurrentUser.信誉度 = 6;
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("你无权删除此【试卷集】！")});
    QCOMPARE(m_messages->last().title, QStringLiteral("取消删除操作"));
    QVERIFY(!control(QStringLiteral("cmdDelete"))->isEnabled());
    // The first refusal switched off only the delete button; this one still reacts and is switched
    // off by its own refusal.
    click(QStringLiteral("Com审核试卷"));
    QCOMPARE(m_messages->texts().last(), QStringLiteral("你的权限不足于审核试卷集！"));
    QVERIFY(!control(QStringLiteral("Com审核试卷"))->isEnabled());
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 试卷库")).toInt(), 1);
}

// Creates the QApplication that widgets need and runs the slots. The moc file has to be included
// after it because a Q_OBJECT class defined in a .cpp gets its meta-object code that way.
QTEST_MAIN(TestFrmXiaZaiSJ)
#include "tst_frmxiazaisj.moc"
