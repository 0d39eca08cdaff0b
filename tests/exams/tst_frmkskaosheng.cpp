// The examinees window on a central bank of its own: the rights lock, the
// 18-column grid per category, adding an examinee, building one and every
// question set, deleting a category's sets, marking and ranking, deleting
// one examinee and printing the window.
#include "ExamFixture.h"
#include "RemoteUserFixture.h"
#include "WindowTest.h"
#include "exams/ExamGridModel.h"
#include "exams/FrmKsKaoSheng.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/PrintForm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTemporaryDir>

using namespace exams_test;

namespace {

// The message buildAll expects when the whole category fails, in place of the closing count.
const QString RemoteFailure = QStringLiteral("处理远程数据库时出现错误，可能远程连接线路已断开？");
// The questions are compared as whole strings, so a change in the window's wording, even of the
// brackets or punctuation, has to be repeated here.
const QString BuildOneQuestion =
    QStringLiteral("确定要生成[单个考生+该考类]的试题集吗？这将删除以前的远程考试数据，生成新的试题集。");
const QString BuildAllQuestion =
    QStringLiteral("确定要生成[该考试类别下所有考生]的试题集吗？这将删除以前的远程考试数据，生成新的试题集。");
const QString DeleteAllQuestion = QStringLiteral("真的要删除[此考类下所有考生]的试题集吗？这将删除以前的远程考试数据。");

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each data row, so a test
// may wreck its server freely. A test first adds the rows it needs and then calls open(), because
// the grid holds what was read last: addExaminee shows that a new row stays out of it until a
// refresh. After that the test works the controls by their objectName, compares the recorded
// messages in order, and checks the tables through m_db instead of trusting the grid.
class TestFrmKsKaoSheng : public QObject, public testsupport::WindowTest<FrmKsKaoSheng> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lockedBelowLevel8();
    void gridAndCategoryChoice();
    void addExaminee();
    void addNeedsCategoryAndNumber();
    void buildOne();
    void buildAll();
    void answeringNoLeavesTheNormalPointer_data();
    void answeringNoLeavesTheNormalPointer();
    void deleteSetsOfACategory();
    void markAndRank();
    void deleteOneExaminee();
    void failureMessages();
    void positionOfNoRow();
    void categoryListFitsTheLongest();
    void printToPdf();
    void screenshots();

private:
    QTableView* grid() { return control<QTableView>(QStringLiteral("grdDataGrid")); }
    ExamGridModel* model() { return m_window->model(); }
    void chooseCategory(const QString& category)
    {
        // setCurrentIndex() by itself does not emit activated(), which Qt keeps for a choice made
        // by the user, so the signal is sent by hand. The category must have been added before
        // open(): a text that is not in the list gives index -1.
        auto* box = control<QComboBox>(QStringLiteral("Combo考类"));
        box->setCurrentIndex(box->findText(category));
        emit box->activated(box->currentIndex());
    }
    // The grid's row of the examinee, made current.
    void goTo(const QString& category, const QString& examinee)
    {
        // Rows are found by their category and examinee cells and not by a fixed number, since a
        // re-read of the grid may move them. Tests therefore call this again after each build,
        // deletion of sets or marking before they look at a cell.
        for (int r = 0; r < model()->dataRows(); ++r) {
            if (model()->cellText(r, 1) == category && model()->cellText(r, 2) == examinee) {
                // The current row is what the buttons take their category and examinee from.
                grid()->setCurrentIndex(model()->index(r, 0));
                return;
            }
        }
        QFAIL(qPrintable(examinee));
    }

    // Made anew in init() and destroyed last in cleanup(), after the window that reads from it.
    std::unique_ptr<ExamServer> m_db;
};

void TestFrmKsKaoSheng::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    // The recorder has to exist before a window opens, since lockedBelowLevel8 expects a message
    // from the opening itself.
    m_messages = std::make_unique<ui::MessageRecorder>();
    // As many questions as the build tests expect in one examinee's set.
    m_db->addQuestions(QStringLiteral("Q"), 100);
    // K can be built and L cannot. buildOne and buildAll use the pair to reach both the success
    // and the failure messages.
    m_db->addCategory(QStringLiteral("K"), QStringLiteral(" "));
    m_db->addCategory(QStringLiteral("L"), QStringLiteral(""));
    // Three examinees in K and one in L give the row counts 4, 3 and 1 used below. They share the
    // password pw, so a password written by a build can be told from the old one.
    for (const char* e : {"k1", "k2", "k3"})
        m_db->addExaminee(QStringLiteral("K"), QString::fromLatin1(e), QStringLiteral("pw"));
    m_db->addExaminee(QStringLiteral("L"), QStringLiteral("l1"), QStringLiteral("pw"));
    // Level 8 is enough to unlock the window; a test that wants another level sets it again before
    // open().
    m_db->beAdministrator(8);
}

void TestFrmKsKaoSheng::cleanup()
{
    // The reverse of init(): the window goes while its server and the recorder still exist.
    closeWindow();
    m_messages.reset();
    m_db.reset();
}

void TestFrmKsKaoSheng::lockedBelowLevel8()
{
    // Replaces the level 8 of init(). It must come before open(), because the lock and its message
    // are part of the opening.
    m_db->beAdministrator(7);
    open();
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("用户身份不允许执行此远程操作，已锁定各项按钮！")});
    QCOMPARE(m_window->windowTitle(), QStringLiteral("没有操作数据的权限，显示空白页！"));
    QVERIFY(!grid()->isVisible());
    // The names hold Chinese characters, hence fromUtf8(). QVERIFY2 prints the name, so a failure
    // tells which button stayed enabled.
    for (const char* name : {"Command添加考生", "cmdDelete", "cmdRefresh", "cmdUpdate", "Command考生", "Command删除",
                             "Command整理", "Command成绩"})
        QVERIFY2(!control<QPushButton>(QString::fromUtf8(name))->isEnabled(), name);
    // Closing and printing stay possible under the lock.
    QVERIFY(control<QPushButton>(QStringLiteral("cmdClose"))->isEnabled());
    QVERIFY(control<QPushButton>(QStringLiteral("dcButPrint"))->isEnabled());
    // The list is filled with K and L even though no examinee row is loaded.
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo考类"))->count(), 2);
    QCOMPARE(model()->dataRows(), 0);
}

void TestFrmKsKaoSheng::gridAndCategoryChoice()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("《澜舟智苑》-- 设置考生表信息"));
    QCOMPARE(model()->columnCount(), 18);
    QStringList headers;
    for (int c = 0; c < 18; ++c)
        headers << model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The other tests address cells by column number: 1 is the category, 2 the examinee, 3 the
    // password, 4 the name and 15 the rank. A column inserted into GridColumns() shifts those
    // numbers.
    QCOMPARE(headers, FrmKsKaoSheng::GridColumns());
    // Before a category is chosen the grid shows the examinees of both categories, K's three ahead
    // of L's one.
    QCOMPARE(model()->dataRows(), 4);
    QCOMPARE(model()->cellText(3, 1), QStringLiteral("L"));
    QCOMPARE(model()->cellText(0, 3), QStringLiteral("pw"));   // administrators see the passwords
    // The position counts from 1, so row 0 reads as record 1.
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextJiLu"))->text(), QStringLiteral("第 1 条记录"));
    QVERIFY(!(model()->flags(model()->index(0, 0)) & Qt::ItemIsEditable));   // 主键

    chooseCategory(QStringLiteral("L"));
    QCOMPARE(model()->dataRows(), 1);
    QCOMPARE(model()->cellText(0, 2), QStringLiteral("l1"));

    // An edit is written when 更新 is pressed.
    grid()->setCurrentIndex(model()->index(0, 4));
    // The edit goes straight into the model, without an editor widget. The value is then read from
    // the table, which proves that it was written and not merely shown.
    QVERIFY(model()->setData(model()->index(0, 4), QStringLiteral("赵六"), Qt::EditRole));
    click(QStringLiteral("cmdUpdate"));
    // A successful update says nothing.
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_db->examineeValue(QStringLiteral("L"), QStringLiteral("l1"), QStringLiteral("姓名")).toString(),
             QStringLiteral("赵六"));
}

void TestFrmKsKaoSheng::addExaminee()
{
    open();
    chooseCategory(QStringLiteral("K"));
    auto* number = control<QLineEdit>(QStringLiteral("Text考生"));
    QCOMPARE(number->toolTip(), QStringLiteral("请输入[新考生ID]"));
    // Blanks and quotes are taken out of the number: "a b'c" becomes "abc", which is both put back
    // into the box and stored.
    number->setText(QStringLiteral("a b'c"));
    click(QStringLiteral("Command添加考生"));
    QCOMPARE(number->text(), QStringLiteral("abc"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("已经顺利添加该考生ID号！")});
    db::Recordset row = m_db->query(QStringLiteral("SELECT * FROM 考生表 WHERE 考试人 = 'abc'"));
    QCOMPARE(row.RecordCount(), 1);
    row.MoveFirst();
    QCOMPARE(row.text(QStringLiteral("考类")), QStringLiteral("K"));
    // A new examinee has no password yet; buildOne shows the build writing one.
    QCOMPARE(row.text(QStringLiteral("密码")), QString());
    QCOMPARE(row.toInt(QStringLiteral("考试分钟")), 90);
    QCOMPARE(row.toInt(QStringLiteral("总题数")), 100);
    QCOMPARE(row.toInt(QStringLiteral("考类排名")), 990000);
    QCOMPARE(row.toDateTime(QStringLiteral("考试日")), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // Compared for equality, so Now() has to give the same value here as it did during the click.
    // The same holds for the valid-until day, 20 days later.
    QCOMPARE(row.toDateTime(QStringLiteral("设置日")), Now());
    QCOMPARE(row.toDateTime(QStringLiteral("有效日")), Now().addDays(20));
    QCOMPARE(model()->dataRows(), 3);   // shown once the rows are read again

    // The box still holds abc, so the second click tries the same examinee in the same category.
    click(QStringLiteral("Command添加考生"));
    QCOMPARE(m_messages->last().text, QStringLiteral("该考生已经存在，不用重复添加！"));
    click(QStringLiteral("cmdRefresh"));
    // Three rows plus the one added; the refused duplicate left no second row.
    QCOMPARE(model()->dataRows(), 4);
}

void TestFrmKsKaoSheng::addNeedsCategoryAndNumber()
{
    // Empties the list of categories before the window fills it. The examinees stay, which the
    // last check of this test counts on.
    m_db->exec(QStringLiteral("DELETE FROM 考类表"));
    open();
    control<QLineEdit>(QStringLiteral("Text考生"))->setText(QStringLiteral("x1"));
    click(QStringLiteral("Command添加考生"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("考类不能为空！")});

    m_db->addCategory(QStringLiteral("K2"), QStringLiteral(" "));
    // A second window, so that its list is filled with K2.
    closeWindow();
    open();
    control<QComboBox>(QStringLiteral("Combo考类"))->setCurrentIndex(0);
    // A blank, a quote and a full-width blank: each is removed, so nothing is left and the input
    // counts as empty.
    control<QLineEdit>(QStringLiteral("Text考生"))->setText(QStringLiteral(" '　"));
    click(QStringLiteral("Command添加考生"));
    QCOMPARE(m_messages->last().text, QStringLiteral("考生不能为空！"));
    // Still the four of init(): neither refused attempt wrote a row.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表")), 4);
}

void TestFrmKsKaoSheng::buildOne()
{
    open();
    goTo(QStringLiteral("K"), QStringLiteral("k2"));
    click(QStringLiteral("Command考生"));
    // The question comes first and the result second. No answer is queued, and the build goes
    // ahead.
    QCOMPARE(m_messages->texts(), (QStringList{BuildOneQuestion, QStringLiteral("已成功生成该考生的 100 道试题！")}));
    QVERIFY(m_messages->messages().first().request.title.isEmpty());
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("k2")), 100);
    // The grid is read again: the new password shows.
    const QString password = m_db->examineeValue(QStringLiteral("K"), QStringLiteral("k2"), QStringLiteral("密码")).toString();
    // Checked on the server first; comparing the grid with it alone would also pass if the
    // password had stayed as it was.
    QVERIFY(password != QStringLiteral("pw"));
    goTo(QStringLiteral("K"), QStringLiteral("k2"));
    QCOMPARE(model()->cellText(grid()->currentIndex().row(), 3), password);

    // A category without a condition: the routine's own message.
    m_messages->clear();
    goTo(QStringLiteral("L"), QStringLiteral("l1"));
    click(QStringLiteral("Command考生"));
    // The question is asked before the failure shows, so both texts are recorded.
    QCOMPARE(m_messages->texts(), (QStringList{BuildOneQuestion, QStringLiteral("无法打开远程数据库！")}));
}

void TestFrmKsKaoSheng::buildAll()
{
    // The trigger raises an error for an update of k3's row and lets the others through. That
    // makes one build out of three fail in the middle of the run.
    m_db->exec(QStringLiteral("CREATE FUNCTION fail_k3() RETURNS trigger LANGUAGE plpgsql AS $$"
                              " BEGIN IF NEW.考试人 = 'k3' THEN RAISE EXCEPTION 'no'; END IF; RETURN NEW; END $$"));
    m_db->exec(QStringLiteral("CREATE TRIGGER fail_k3 BEFORE UPDATE ON 考生表 FOR EACH ROW EXECUTE FUNCTION fail_k3()"));
    open();
    goTo(QStringLiteral("K"), QStringLiteral("k1"));
    click(QStringLiteral("Command整理"));
    // A failed examinee does not stop the run: its message appears once, and the closing text
    // counts the 2 x 100 questions of k1 and k2.
    QCOMPARE(m_messages->texts(), (QStringList{BuildAllQuestion, QStringLiteral("无法打开远程数据库！"),
                                               QStringLiteral("已成功生成 3 个考生的共 200 道试题！")}));
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("k1")), 100);
    // Nothing of k3's set remains after its failure, not even a part of it.
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("k3")), 0);

    m_messages->clear();
    goTo(QStringLiteral("L"), QStringLiteral("l1"));
    click(QStringLiteral("Command整理"));
    // With no set built in the category there is one general message and no closing count.
    QCOMPARE(m_messages->texts(), (QStringList{BuildAllQuestion, RemoteFailure}));
    QVERIFY(!ui::busyPointerOn());
}

void TestFrmKsKaoSheng::answeringNoLeavesTheNormalPointer_data()
{
    // The objectName of the button; each of the three asks before it touches the server.
    QTest::addColumn<QString>("button");
    QTest::newRow("build one") << "Command考生";
    QTest::newRow("build all") << "Command整理";
    QTest::newRow("delete sets") << "Command删除";
}

void TestFrmKsKaoSheng::answeringNoLeavesTheNormalPointer()
{
    QFETCH(QString, button);
    // One question makes the outcome readable: a deletion would leave 0 and a rebuild 100, so the
    // 1 checked below means untouched.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('K', 'k1', 'Q001')"));
    open();
    goTo(QStringLiteral("K"), QStringLiteral("k1"));
    // Queued before the click, because the question is asked and answered while click() runs.
    m_messages->queueAnswer(ui::Result::No);
    click(button);
    QCOMPARE(m_messages->count(), 1);
    QCOMPARE(m_messages->last().buttons, ui::Buttons::YesNo);
    // The busy pointer is already on while the question is shown, so the path taken on No has to
    // switch it off itself.
    QVERIFY(m_messages->messages().first().busyPointerOn);
    QVERIFY(!ui::busyPointerOn());
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("k1")), 1);
    QCOMPARE(m_db->examineeValue(QStringLiteral("K"), QStringLiteral("k1"), QStringLiteral("密码")).toString(),
             QStringLiteral("pw"));
}

void TestFrmKsKaoSheng::deleteSetsOfACategory()
{
    // One question in each category, so that the counts below show the deletion keeping to K.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('K', 'k1', 'Q001'), ('L', 'l1', 'Q001')"));
    open();
    goTo(QStringLiteral("K"), QStringLiteral("k1"));
    click(QStringLiteral("Command删除"));
    QCOMPARE(m_messages->texts(),
             (QStringList{DeleteAllQuestion, QStringLiteral("已成功删除[此考类下所有考生]的试题集！ 数据自动刷新。")}));
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考类 = 'K'")), 0);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考题库 WHERE 考类 = 'L'")), 1);
    // Deleting the sets also puts the valid-until day of K's three examinees back to 2010-01-01;
    // the examinees themselves stay.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表 WHERE 考类 = 'K' AND 有效日 = '2010-01-01'")), 3);
    goTo(QStringLiteral("K"), QStringLiteral("k1"));
    QCOMPARE(model()->cellText(grid()->currentIndex().row(), 9), db::dateTimeText(EmptyDate()));

    m_messages->clear();
    // Changed after open(), so the window has its rows and a current examinee, and the failure
    // hits the deletion itself.
    RemoteConnStr = NoServer;
    click(QStringLiteral("Command删除"));
    QCOMPARE(m_messages->texts(),
             (QStringList{DeleteAllQuestion, QStringLiteral("删除【考题库】数据时出现错误，可能远程连接线路已断开？")}));
}

void TestFrmKsKaoSheng::markAndRank()
{
    // The right answer is A: k1 gets 0 and the other two 100. k2 and k3 are equal on points, and
    // the 50 minutes used by k2 put it behind k3.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 顺序号, 考试回答) VALUES"
                              " ('K', 'k1', 'Q001', 1, 'B'), ('K', 'k2', 'Q001', 1, 'A'), ('K', 'k3', 'Q001', 1, 'A')"));
    m_db->exec(QStringLiteral("UPDATE 考生表 SET 已用分钟 = 50 WHERE 考试人 = 'k2'"));
    open();
    goTo(QStringLiteral("K"), QStringLiteral("k1"));
    click(QStringLiteral("Command成绩"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("已顺利完成：[K]考类下所有考生的成绩整理任务。")});
    // Joins examinee, rank and percentage in rank order, so one comparison covers the points, the
    // ranks and the tie.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT string_agg(考试人 || '=' || 考类排名 || '/' || 百分分, ' ' ORDER BY 考类排名)"
                                         " FROM 考生表 WHERE 考类 = 'K'")).toString(),
             QStringLiteral("k3=1/100 k2=2/100 k1=3/0"));
    goTo(QStringLiteral("K"), QStringLiteral("k3"));
    QCOMPARE(model()->cellText(grid()->currentIndex().row(), 15), QStringLiteral("1"));
}

void TestFrmKsKaoSheng::deleteOneExaminee()
{
    // k3's question is there to prove that only k2's goes.
    m_db->exec(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号) VALUES ('K', 'k2', 'Q001'), ('K', 'k3', 'Q001')"));
    open();
    goTo(QStringLiteral("K"), QStringLiteral("k2"));
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("cmdDelete"));
    // The question names the examinee, which shows that the current row was the one picked up.
    QCOMPARE(m_messages->messages().first().request.text,
             QStringLiteral("确信要删除你选中的[ k2 ]考生在该考类下的信息及相关试题集吗？"));
    QCOMPARE(m_messages->messages().first().request.title, QStringLiteral("请谨慎操作！"));
    QCOMPARE(m_messages->last().text, QStringLiteral("已成功删除此人的考类试题集！"));
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表 WHERE 考试人 = 'k2'")), 0);
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("k2")), 0);
    QCOMPARE(m_db->setSize(QStringLiteral("K"), QStringLiteral("k3")), 1);
    QCOMPARE(model()->dataRows(), 3);
    // The row after the deleted one becomes current.
    QCOMPARE(model()->cellText(grid()->currentIndex().row(), 2), QStringLiteral("k3"));
}

// The messages of the category builds, the marking and the deletion when the
// server has nothing or fails.
void TestFrmKsKaoSheng::failureMessages()
{
    open();
    goTo(QStringLiteral("K"), QStringLiteral("k1"));
    // Another administrator removed the category's examinees meanwhile.
    m_db->exec(QStringLiteral("DELETE FROM 考生表 WHERE 考类 = 'K'"));
    // The grid still shows K's rows, so the button starts from a row that the server no longer
    // has. The question is asked all the same, and the empty result is found afterwards.
    click(QStringLiteral("Command整理"));
    QCOMPARE(m_messages->texts(),
             (QStringList{BuildAllQuestion, QStringLiteral("该考类中无考生记录，无法完成处理？？？")}));

    m_messages->clear();
    goTo(QStringLiteral("L"), QStringLiteral("l1"));
    RemoteConnStr = NoServer;
    // Marking asks no question, so its failure is the single message.
    click(QStringLiteral("Command成绩"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("程序出错了？")});

    m_messages->clear();
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("cmdDelete"));
    // mid(1) leaves out the question, whose text deleteOneExaminee checks. The connection error
    // comes before the message of the deletion.
    QCOMPARE(m_messages->texts().mid(1),
             (QStringList{RemoteDbErrorText, QStringLiteral("删除此人的考类试题集时，出现错误！")}));
    // A failed deletion must leave the row in the grid as well as in the table.
    QCOMPARE(model()->cellText(grid()->currentIndex().row(), 2), QStringLiteral("l1")); // kept
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表 WHERE 考试人 = 'l1'")), 1);
}

// No current row: the position box says so.
void TestFrmKsKaoSheng::positionOfNoRow()
{
    // A category without examinees is what leaves the grid with no current row.
    m_db->addCategory(QStringLiteral("M"), QStringLiteral(" "));
    open();
    chooseCategory(QStringLiteral("M"));
    QCOMPARE(model()->dataRows(), 0);
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextJiLu"))->text(), QStringLiteral("记录未定位！"));
}

// The category list shows its longest category whole; the controls beside it
// make room.
void TestFrmKsKaoSheng::categoryListFitsTheLongest()
{
    const QString longest = QStringLiteral("2024年安全知识考试");
    m_db->addCategory(longest, QStringLiteral(" "));
    open();
    auto* box = control<QComboBox>(QStringLiteral("Combo考类"));
    QStyleOptionComboBox option;
    option.initFrom(box);
    // The edit field is the combo box without its frame and arrow, that is, the room the text
    // really has. Comparing with the full width of the box would let a cut-off text pass.
    const QRect text = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    QVERIFY2(box->fontMetrics().horizontalAdvance(longest) <= text.width(),
             qPrintable(
                 QStringLiteral("%1 > %2").arg(box->fontMetrics().horizontalAdvance(longest)).arg(text.width())));
    // QRect::right() is left + width - 1, so a label that starts directly at the box's edge passes
    // too.
    QVERIFY(control<QWidget>(QStringLiteral("Label考生"))->x() >= box->geometry().right());
    auto* last = control<QWidget>(QStringLiteral("Command成绩"));
    // The buttons further along must have moved as well and must not overlap.
    QVERIFY(last->geometry().left() > control<QWidget>(QStringLiteral("Command删除"))->geometry().right());
}

void TestFrmKsKaoSheng::printToPdf()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    // Has to exist before the click and live until the end of the test, as it sends the page to
    // the file instead of a printer.
    ui::PrintToPdf printer(pdf);
    open();
    click(QStringLiteral("dcButPrint"));
    QCOMPARE(m_messages->count(), 0);
    // A missing file has size 0 and fails here too. The limit merely tells a written page from an
    // empty file.
    QVERIFY(QFileInfo(pdf).size() > 1000);
}

// With BRX_SCREENSHOT_DIR set: the window with a long category chosen.
void TestFrmKsKaoSheng::screenshots()
{
    if (qEnvironmentVariableIsEmpty("BRX_SCREENSHOT_DIR"))
        QSKIP("BRX_SCREENSHOT_DIR not set");
    m_db->addCategory(QStringLiteral("2024年安全知识考试"), QStringLiteral(" "));
    m_db->addExaminee(QStringLiteral("2024年安全知识考试"), QStringLiteral("s001"), QStringLiteral("123456"));
    open();
    chooseCategory(QStringLiteral("2024年安全知识考试"));
    saveScreenshot(m_window.get(), QStringLiteral("FrmKsKaoSheng.png"));
}

// The moc output is included below because the class with Q_OBJECT is declared in this .cpp and
// not in a header.
QTEST_MAIN(TestFrmKsKaoSheng)
#include "tst_frmkskaosheng.moc"
