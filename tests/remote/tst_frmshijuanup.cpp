// The upload window, offscreen, driven by objectName with the message
// recorder: its list, the checks before anything is sent, the message frame
// through a whole run, a run stopped part-way and a paper without questions.
#include "PaperFixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/NetworkState.h"
#include "platform/ui/Twips.h"
#include "remote/FrmShiJuanUp.h"
#include "remote/RemoteWindows.h"
#include "remote/XinXiFrame.h"
#include "brx_settings.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Aimed at port 1 on this machine, with the wait for a connection limited to 2 seconds so that
// these rows stay quick.
const QString DeadServer = QStringLiteral("host=127.0.0.1 port=1 dbname=BrxTiKu100 user=brx password=x connect_timeout=2");
const QString CancelTitle = QStringLiteral("取消上传操作");
const QString StopTitle = QStringLiteral("中断上传操作");
// The limit is strict: 20 questions are refused and 21 pass, which is why the tests use just these
// two sizes.
const QString TooFew = QStringLiteral("请注意，试题数超过20时，才能上传此试卷集！--请录入多道试题后再来！");
const QString Stopped = QStringLiteral("出现网络连接错误或未知错误！中断上传操作！");
// Both confirmations carry this same text and differ only in their titles, so the tests compare
// the titles too.
const QString Overwrite = QStringLiteral("在远程数据库中，该试卷已存在，如选择【是】按钮，将重新上传此试卷集（合并两地试卷集）！"
                                         "\r\n\r\n点击【否】，将取消本次操作，不修改任何信息。");

} // namespace

// Fills local and remote banks with small papers, opens the window and presses the upload button.
// The early tests cover the list and the chain of checks, where nothing may be sent. The later
// ones follow a run through the eight lines of the message frame and compare them with the rows on
// both sides. Answers to the confirmations are queued before the click, because the upload asks
// for them while it runs.
class TestFrmShiJuanUp : public QObject, public PaperWindowTest<FrmShiJuanUp> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listFollowsRights_data();
    void listFollowsRights();
    void checksInOrder_data();
    void checksInOrder();
    void emptyListGivesTheGeneralMessage();
    void wholeRunAndItsRepeat();
    void serverRefusesThePaper_data();
    void serverRefusesThePaper();
    void stopsAtTheFirstFailedQuestion();
    void paperWithoutQuestions();
    void progressStep_data();
    void progressStep();
    void windowsOpenByName();

private:
    // The eighth line is also the progress display: it moves to the right as questions are
    // handled. Its position is read in twips, the unit of XinXiFrame::LineLeft and progressStep.
    int progressLeft() const { return ui::twipsGeometry(control<QLabel>(QStringLiteral("LabXinXi8"))).left(); }
    void pick(const QString& paper);
    void upload() { click(QStringLiteral("Com上传数据")); }
};

void TestFrmShiJuanUp::init()
{
    BRX_PAPER_FIXTURE(f);
    startDoubles();
}

void TestFrmShiJuanUp::cleanup()
{
    stopDoubles();
}

// Finds the paper by the text in column 1 and not by a row number, as the list is sorted and may
// leave papers out.
void TestFrmShiJuanUp::pick(const QString& paper)
{
    auto* grid = control<ui::DataGrid>(QStringLiteral("grdDataGrid"));
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        if (cellText(grid, row, 1) == paper) {
            grid->setCurrentRow(row);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no paper ") + paper));
}

void TestFrmShiJuanUp::listFollowsRights_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("rows");
    // Three papers of three owners exist, so 1 row means only his own and 3 rows mean no filter.
    QTest::newRow("level 7 sees his own") << "user7" << 7 << 1;
    QTest::newRow("level 8 sees all") << "user8" << 8 << 3;
    // The account name is enough by itself: level 0 would otherwise be the lowest right.
    QTest::newRow("administrator account at level 0") << QString::fromUtf8(brx::settings::AdminAccount2) << 0 << 3;
}

void TestFrmShiJuanUp::listFollowsRights()
{
    QFETCH(QString, user);
    QFETCH(int, level);
    QFETCH(int, rows);
    // The sort values 2, 1, 3 differ from the order of insertion and put p7 first. As p7 also
    // belongs to user7, the checks of the first row hold for all three users.
    f.addLocalPaper(QStringLiteral("p6"), QStringLiteral("user6"), 21, {{QStringLiteral("排序"), 2}});
    f.addLocalPaper(QStringLiteral("p7"), QStringLiteral("user7"), 22, {{QStringLiteral("排序"), 1}});
    f.addLocalPaper(QStringLiteral("p8"), QStringLiteral("user8"), 23, {{QStringLiteral("排序"), 3}});
    CurrentUser.用户号 = user;
    CurrentUser.信誉度 = std::uint8_t(level);
    open();

    QCOMPARE(m_window->objectName(), QStringLiteral("FrmShiJuanUp"));
    auto* grid = control<ui::DataGrid>(QStringLiteral("grdDataGrid"));
    QCOMPARE(grid->model()->columnCount(), 17);
    QCOMPARE(grid->model()->headerData(14, Qt::Horizontal).toString(), QStringLiteral("总计题数"));
    QCOMPARE(grid->model()->rowCount(), rows);
    // Ordered by 排序, the first row current; the upload reads 1, 3 and 14.
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->columnText(1), QStringLiteral("p7"));
    QCOMPARE(grid->columnText(3), QStringLiteral("user7"));
    QCOMPARE(grid->columnText(14), QStringLiteral("22"));
    QCOMPARE(grid->columnText(6), QStringLiteral("计算机基础"));
    QVERIFY(!control(QStringLiteral("FrameXinXi"))->isVisible());
    QVERIFY(control(QStringLiteral("Com上传数据"))->isEnabled());
}

// The rows follow the order of the checks, and each gets further than the one before. Early rows
// have neither network nor server, which proves that those refusals come before any connection.
void TestFrmShiJuanUp::checksInOrder_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("levelAtClick");   // the level may drop after the list was read
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<int>("remoteMark");     // -1: not on the server
    QTest::addColumn<QList<ui::Result>>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("buttonAfter");

    const QString dead = QStringLiteral("两个【远程数据库连接串】都无法使用? 远程服务器无法应答！ \r\n\r\n"
                                        "如在局域网内部，可安装【微软局域网及互联网数据补丁SQLNCLI.MSI】后再试！");
    const QString frozen = QStringLiteral("选定的【远程试卷集】已经管理员审核固化了，你无法上传新的试题了。\r\n\r\n"
                                          "如需重新上传,请联系管理员")
        + QString::fromUtf8(brx::settings::FrozenPaperContact);
    const QString again = QStringLiteral("****** 再次确认：是否上传该试卷的所有试题？ ******");
    const QString first = QStringLiteral("是否上传该试卷的所有试题？");
    using R = QList<ui::Result>;

    // This user gets no second try: the button stays disabled, whereas a wrong choice of paper
    // leaves it enabled.
    QTest::newRow("single-machine user") << "单机用户" << 8 << "p20" << false << false << -1 << R{}
                                        << QStringList{QStringLiteral("【单机用户】不能进行上传操作，请更换其他用户身份登录后，再执行此操作！")}
                                        << QStringList{QString()} << false;
    // At level 8 the list shows another's paper. The level falls to 6 before the click, so the
    // upload must check the owner again itself.
    QTest::newRow("another's paper") << "user8" << 6 << "p20" << false << false << -1 << R{}
                                     << QStringList{QStringLiteral("请注意，按权限只能上传自己的试卷，【不能上传他人的试卷】！")}
                                     << QStringList{CancelTitle} << true;
    QTest::newRow("20 questions") << "user6" << 6 << "p20" << false << false << -1 << R{} << QStringList{TooFew}
                                  << QStringList{CancelTitle} << true;
    QTest::newRow("no network") << "user6" << 6 << "p21" << false << false << -1 << R{}
                                << QStringList{QStringLiteral("当前【无网络连接】，请检查后再执行此操作！")}
                                << QStringList{QString()} << false;
    // The mark of 8 would mean a frozen paper, but it cannot be read, so only the connection
    // messages may appear. The second text is a marker that the test replaces with the real one.
    QTest::newRow("server unreachable") << "user6" << 6 << "p21" << true << false << 8 << R{}
                                        << QStringList{dead, QStringLiteral("RemoteDbErrorText")} << QStringList{QString(), QString()} << false;
    // A mark of 8 ends the upload with no question asked, while 7 in the next row still leads to
    // the confirmation.
    QTest::newRow("frozen") << "user6" << 6 << "p21" << true << true << 8 << R{} << QStringList{frozen}
                            << QStringList{QString()} << true;
    QTest::newRow("stored, no") << "user6" << 6 << "p21" << true << true << 7 << R{ui::Result::No}
                                << QStringList{Overwrite} << QStringList{first} << true;
    // Mark 0 still counts as stored. The first yes leads to a second question, and a no there
    // stops the upload.
    QTest::newRow("stored, yes then no") << "user6" << 6 << "p21" << true << true << 0
                                         << R{ui::Result::Yes, ui::Result::No} << QStringList{Overwrite, Overwrite}
                                         << QStringList{first, again} << true;
}

void TestFrmShiJuanUp::checksInOrder()
{
    QFETCH(QString, user);
    QFETCH(int, levelAtClick);
    QFETCH(QString, paper);
    QFETCH(bool, network);
    QFETCH(bool, serverUp);
    QFETCH(int, remoteMark);
    QFETCH(QList<ui::Result>, answers);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, titles);
    QFETCH(bool, buttonAfter);
    // Only the row for user8 needs a paper that belongs to someone else; all the others use a
    // paper of user6.
    const QString owner = user == QLatin1String("user8") ? QStringLiteral("user7") : QStringLiteral("user6");
    f.addLocalPaperWithQuestions(QStringLiteral("p20"), owner, 20);
    f.addLocalPaperWithQuestions(QStringLiteral("p21"), owner, 21);
    if (remoteMark >= 0)
        f.addRemotePaper(paper, owner, {{QStringLiteral("信誉度"), remoteMark}});
    // The single-machine name is put in after a normal login, so the rights for listing papers are
    // in place and only the name differs.
    f.loginAs(user == u"单机用户" ? QStringLiteral("user8") : user);
    if (user == u"单机用户")
        CurrentUser.用户号 = user;
    open();
    pick(paper);
    // Changed after the list has been read, so the paper can still be picked although the level no
    // longer allows its upload.
    CurrentUser.信誉度 = std::uint8_t(levelAtClick);
    m_network->setConnected(network);
    // The string in use and the backup both go dead, under different names, so switching to the
    // backup does not help.
    if (!serverUp) {
        RemoteConnStr = DeadServer;
        RemoteConnStrBackup = DeadServer + QStringLiteral(" application_name=backup");
    }
    for (ui::Result answer : answers)
        m_messages->queueAnswer(answer);

    upload();

    // Puts the real text in place of the marker from the data table; rows without the marker are
    // unchanged.
    texts.replaceInStrings(QStringLiteral("RemoteDbErrorText"), RemoteDbErrorText);
    QCOMPARE(m_messages->texts(), texts);
    QStringList shownTitles;
    for (const ui::RecordedMessage& m : m_messages->messages())
        shownTitles << m.request.title;
    QCOMPARE(shownTitles, titles);
    QCOMPARE(control(QStringLiteral("Com上传数据"))->isEnabled(), buttonAfter);
    // Nothing was sent and nothing changed on either side.
    QCOMPARE(f.localValue(QStringLiteral("SELECT sum(上传数) FROM 试卷库")).toInt(), 0);
    // No row puts questions on the server, so a single one found here would mean that the upload
    // began in spite of the refusal.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), 0);
    QVERIFY(!control(QStringLiteral("FrameXinXi"))->isVisible());
}

void TestFrmShiJuanUp::emptyListGivesTheGeneralMessage()
{
    open();
    QCOMPARE(control<ui::DataGrid>(QStringLiteral("grdDataGrid"))->model()->rowCount(), 0);
    upload();
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("程序运行错误，有可能是无试卷可选或远程数据库没有启用，有疑问请通知【程序员】！")});
    // The recorder keeps the pointer's state at the moment of showing, so this proves it was back
    // to normal before the user had to answer.
    QVERIFY(!m_messages->messages().first().busyPointerOn);
}

void TestFrmShiJuanUp::wholeRunAndItsRepeat()
{
    // The smallest size that passes the check for more than 20 questions.
    f.addLocalPaperWithQuestions(QStringLiteral("p1"), QStringLiteral("user6"), 21);
    // Question 1 gets two pictures and question 2 gets one, hence 2 questions with pictures and 3
    // pictures in the frame. Question 2 also gets kind 13, which the server counts as multiple
    // choice.
    f.local().execute(QStringLiteral("UPDATE 总题库 SET 图片 = 'gif', 图片2 = 'png' WHERE 发表号 = 'p1-1'"));
    f.local().execute(QStringLiteral("UPDATE 总题库 SET 图片 = 'jpg', 性质 = '13' WHERE 发表号 = 'p1-2'"));
    open();
    upload();

    // A paper that is new to the server is sent without any confirmation.
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(control(QStringLiteral("FrameXinXi"))->isVisible());
    QCOMPARE(control<QLabel>(QStringLiteral("LabXinXi"))->text(), QStringLiteral("显示试卷的上传信息"));
    QCOMPARE(line(1), QStringLiteral("成功新上传试卷数为： 1"));
    QCOMPARE(line(2), QStringLiteral("成功新修改试卷数为： 0"));
    QCOMPARE(line(3), QStringLiteral("新上传试题数为：21"));
    QCOMPARE(line(4), QStringLiteral("新修改试题数为：0"));
    QCOMPARE(line(5), QStringLiteral("更新带图片的试题数为：2"));
    QCOMPARE(line(6), QStringLiteral("更新试题中图片总数为：3"));
    QCOMPARE(line(7), QStringLiteral("上传试题出错数为：0"));
    QCOMPARE(line(8), QStringLiteral("完成处理的总题数为：21"));
    // A finished run puts the moving line back at its starting place.
    QCOMPARE(progressLeft(), XinXiFrame::LineLeft);
    // The server recounted the paper from its questions.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 多选题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 1);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 图片题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 2);
    QCOMPARE(f.localValue(QStringLiteral("SELECT 上传数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 1);

    // The server has it now (mark 4): two confirmations, then updates.
    m_messages->queueAnswer(ui::Result::Yes);
    m_messages->queueAnswer(ui::Result::Yes);
    upload();
    QCOMPARE(m_messages->count(), 2);
    // The counters start again with each run, so the 1 and the 21 of the first run move to the
    // lines for changes and do not add up.
    QCOMPARE(line(1), QStringLiteral("成功新上传试卷数为： 0"));
    QCOMPARE(line(2), QStringLiteral("成功新修改试卷数为： 1"));
    QCOMPARE(line(3), QStringLiteral("新上传试题数为：0"));
    QCOMPARE(line(4), QStringLiteral("新修改试题数为：21"));
    // The server keeps a count for each question as well, and the repeat raises it from 1 to 2.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT max(上传数) FROM 总题库")).toInt(), 2);
    QCOMPARE(f.localValue(QStringLiteral("SELECT 上传数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 2);

    click(QStringLiteral("LabelCom"));
    QVERIFY(!control(QStringLiteral("FrameXinXi"))->isVisible());
}

void TestFrmShiJuanUp::serverRefusesThePaper_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("another's paper on the server") << 1;
    // The negative answer stands for a call that failed, as opposed to a refusal given by the
    // server.
    QTest::newRow("call failed") << -2;
}

void TestFrmShiJuanUp::serverRefusesThePaper()
{
    QFETCH(int, answer);
    f.addLocalPaperWithQuestions(QStringLiteral("p1"), QStringLiteral("user6"), 21);
    // Mark 5 is below the frozen level, so the run gets past the confirmations and it is the
    // server that refuses the other owner's paper.
    if (answer == 1)
        f.addRemotePaper(QStringLiteral("p1"), QStringLiteral("user7"), {{QStringLiteral("信誉度"), 5}});
    else
        f.remoteAdmin().execute(QStringLiteral("REVOKE EXECUTE ON FUNCTION shangchuan_shijuan FROM brx"));
    open();
    // Needed only where the paper is already stored. In the failed call the server does not have
    // it, so no question is asked and the answers stay unused.
    m_messages->queueAnswer(ui::Result::Yes);
    m_messages->queueAnswer(ui::Result::Yes);
    upload();

    // A refusal leaves the counts at 0, while a failed call shows the word for an error, so the
    // frame tells the two apart.
    const QString mark = answer == 1 ? QStringLiteral(" 0") : QStringLiteral(" 错误");
    QCOMPARE(line(1), QStringLiteral("成功新上传试卷数为：") + mark);
    QCOMPARE(line(2), QStringLiteral("成功新修改试卷数为：") + mark);
    QCOMPARE(m_messages->texts().last(), answer == 1 ? QStringLiteral("你无权修改此试卷！中断操作！") : Stopped);
    QCOMPARE(m_messages->last().title, answer == 1 ? CancelTitle : StopTitle);
    // The local count went up all the same; no question was sent.
    QCOMPARE(f.localValue(QStringLiteral("SELECT 上传数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 1);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), 0);
}

void TestFrmShiJuanUp::stopsAtTheFirstFailedQuestion()
{
    f.addLocalPaperWithQuestions(QStringLiteral("p1"), QStringLiteral("user6"), 21);
    // Spoils the tenth of 21 questions, so nine go through first and eleven would follow if the
    // run did not stop.
    f.local().execute(QStringLiteral("UPDATE 总题库 SET 性质 = NULL WHERE 发表号 = 'p1-10'"));
    open();
    upload();

    QCOMPARE(m_messages->texts(), QStringList{Stopped});
    QCOMPARE(m_messages->last().title, StopTitle);
    // The frame shows the counts written before the failed question.
    QCOMPARE(line(3), QStringLiteral("新上传试题数为：9"));
    // The progress shows the question being handled and the line above shows those written, hence
    // 10 here and 9 there.
    QCOMPARE(line(8), QStringLiteral("进度：10/21"));
    const int step = XinXiFrame::progressStep(21);
    // 3800 divided by 21 is 180.95, rounded to 181. At the tenth question the line has moved by
    // 1810.
    QCOMPARE(step, 181);
    QCOMPARE(progressLeft(), XinXiFrame::LineLeft + 10 * step);
    // The server's paper row counts the questions it holds, not the 21 the
    // row was sent with.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 9);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT count(*) FROM 总题库")).toInt(), 9);

    // The next run goes on from where the line stopped, and ends back at the start.
    f.local().execute(QStringLiteral("UPDATE 总题库 SET 性质 = '2' WHERE 发表号 = 'p1-10'"));
    // Notes where the line stands whenever a message appears. The first entry is from the
    // confirmation, before any question of the new run is handled.
    QList<int> lefts;
    m_messages->setOnShow([&](const ui::MessageRequest&) { lefts << progressLeft(); });
    m_messages->queueAnswer(ui::Result::Yes);
    m_messages->queueAnswer(ui::Result::Yes);
    upload();
    QCOMPARE(lefts.first(), XinXiFrame::LineLeft + 10 * step);
    QCOMPARE(line(8), QStringLiteral("完成处理的总题数为：21"));
    QCOMPARE(progressLeft(), XinXiFrame::LineLeft);
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 21);
}

void TestFrmShiJuanUp::paperWithoutQuestions()
{
    // The paper's own row claims 25 questions and so passes the size check, though no question
    // rows exist for it.
    f.addLocalPaper(QStringLiteral("p1"), QStringLiteral("user6"), 25);
    open();
    upload();
    QCOMPARE(m_messages->count(), 0);
    // The paper itself is still sent and counted as new, and having no questions is not treated as
    // an error.
    QCOMPARE(line(1), QStringLiteral("成功新上传试卷数为： 1"));
    QCOMPARE(line(3), QStringLiteral("新上传试题数为： 0"));
    QCOMPARE(line(7), QStringLiteral("上传试题出错数为： 0"));
    QCOMPARE(line(8), QStringLiteral("没有试题可以上传！"));
    // The server's row counts no question: it holds none of the paper.
    QCOMPARE(f.remoteValue(QStringLiteral("SELECT 总题数 FROM 试卷库 WHERE 编号 = 'p1'")).toInt(), 0);
}

void TestFrmShiJuanUp::progressStep_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("step");
    QTest::newRow("1") << 1 << 3800;
    QTest::newRow("3") << 3 << 1267;
    QTest::newRow("7") << 7 << 543;
    QTest::newRow("8") << 8 << 475;
    // 3800 divided by 16 is exactly 237.5, which goes to the even neighbour, 238.
    QTest::newRow("16: halves to even") << 16 << 238;
    // 0.95 rounds up to 1, so even with 4000 questions the line still moves.
    QTest::newRow("4000") << 4000 << 1;
}

void TestFrmShiJuanUp::progressStep()
{
    QFETCH(int, questions);
    QFETCH(int, step);
    QCOMPARE(XinXiFrame::progressStep(questions), step);
}

void TestFrmShiJuanUp::windowsOpenByName()
{
    RegisterRemoteWindows();
    for (const QString& name : {QStringLiteral("FrmShiJuanUp"), QStringLiteral("FrmXiaZaiSJ")}) {
        QVERIFY(ui::isWindowRegistered(name));
        // The pointer owns the new window and destroys it at the end of each pass, before the next
        // one is made.
        std::unique_ptr<QWidget> w(ui::createWindow(name));
        QVERIFY(w);
        QCOMPARE(w->objectName(), name);
    }
    // Creating a window must be silent: messages belong to what the user does in it later.
    QCOMPARE(m_messages->count(), 0);
}

QTEST_MAIN(TestFrmShiJuanUp)
#include "tst_frmshijuanup.moc"
