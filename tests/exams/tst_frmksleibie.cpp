// The exam categories window on a central bank of its own: the rights lock,
// the 24-column grid, writes through the server when a row is left or with
// 更新, a row changed meanwhile refused, adding on the new-row line, deleting,
// the condition test and the record position.
#include "ExamFixture.h"
#include "WindowTest.h"
#include "exams/ExamGridModel.h"
#include "exams/FrmKsLeibie.h"
#include "platform/ui/MessageRecorder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace exams_test;

namespace {

// Expected for a condition string that holds nothing but blanks, as category A's five spaces do.
const QString EmptyCondition = QStringLiteral("条件串不能为空，请点击选择记录后，再进行测试！");

// The message the condition test shows for n rows. A condition the server cannot run is reported
// through the same text with -1.
QString tested(int n)
{
    return QStringLiteral("本次测试共返回【 ") + QString::number(n) + QStringLiteral(" 】行记录！");
}

} // namespace

// WindowTest supplies open(), click(), control(), m_window and m_messages. The tests address rows
// by number and rely on init()'s categories appearing as A, B, C in rows 0, 1 and 2, with the
// new-row line in row 3.
class TestFrmKsLeibie : public QObject, public testsupport::WindowTest<FrmKsLeibie> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lockedForOthers_data();
    void lockedForOthers();
    void gridColumnsAndRows();
    void leavingAChangedRowWritesIt();
    void rowChangedMeanwhileIsRefused();
    void addOnTheNewRowLine();
    void deleteAsks();
    void conditionTest_data();
    void conditionTest();
    void recordPosition();

private:
    QTableView* grid() { return control<QTableView>(QStringLiteral("grdDataGrid")); }
    ExamGridModel* model() { return m_window->model(); }
    // Makes the cell current before editing it, as a user would, so calling this for another row
    // also leaves the previous row and can trigger its write. A failed QVERIFY returns from this
    // helper only; the calling test goes on.
    void type(int row, int column, const QString& text)
    {
        grid()->setCurrentIndex(model()->index(row, column));
        QVERIFY(model()->setData(model()->index(row, column), text, Qt::EditRole));
    }

    std::unique_ptr<ExamServer> m_db;
};

void TestFrmKsLeibie::init()
{
    m_db = std::make_unique<ExamServer>();
    BRX_REQUIRE_EXAMS(*m_db);
    m_messages = std::make_unique<ui::MessageRecorder>();
    // Three questions, one of which B's condition excludes, so testing B has to report 2.
    m_db->addQuestions(QStringLiteral("Q"), 3);
    // The categories go in as B, A, C on purpose: the grid is expected to show A, B, C, so it
    // cannot merely be repeating insertion order.
    m_db->addCategory(QStringLiteral("B"), QStringLiteral("WHERE 发表号 <> 'Q001'"));
    m_db->addCategory(QStringLiteral("A"), QStringLiteral("     "));
    m_db->addCategory(QStringLiteral("C"), QStringLiteral("WHERE ("));
    // Gives each row texts of its own, so a cell reading 说明B identifies both the column and the
    // row.
    m_db->exec(QStringLiteral("UPDATE 考类表 SET 说明 = '说明' || 考类, 单位 = '单位' || 考类"));
    m_db->beAdministrator(8);
}

void TestFrmKsLeibie::cleanup()
{
    // The window goes first, while the recorder and the database it works with still exist.
    closeWindow();
    m_messages.reset();
    m_db.reset();
}

void TestFrmKsLeibie::lockedForOthers_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("locked");
    // Account and level both count: an administrator account at level 7 is locked out, and so is
    // another user at level 9.
    QTest::newRow("first account, level 7") << AdminAccount1() << 7 << true;
    QTest::newRow("another user, level 9") << QStringLiteral("user9") << 9 << true;
    QTest::newRow("second account, level 8") << AdminAccount2() << 8 << false;
}

void TestFrmKsLeibie::lockedForOthers()
{
    QFETCH(QString, account);
    QFETCH(int, level);
    QFETCH(bool, locked);
    // Replaces the level 8 administrator from init(), and has to happen before the window opens.
    m_db->beUser(account, level);
    open();
    if (!locked) {
        QCOMPARE(m_messages->count(), 0);
        QVERIFY(grid()->isVisible());
        QCOMPARE(m_window->windowTitle(), QStringLiteral(" 澜舟智苑 -- 考试类别远程设置页"));
        return;
    }
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("用户身份不允许执行此远程操作，已锁定各项按钮！")});
    QCOMPARE(m_window->windowTitle(), QStringLiteral("没有操作数据的权限，显示空白页！"));
    QVERIFY(!grid()->isVisible());
    QVERIFY(!grid()->isEnabled());
    // The name doubles as the failure text, so a failing run tells which button stayed enabled.
    for (const char* name : {"cmdAdd", "cmdUpdate", "cmdDelete", "cmdRefresh", "Command测试"})
        QVERIFY2(!control<QPushButton>(QString::fromUtf8(name))->isEnabled(), name);
    // Closing stays possible, otherwise a locked window could not be left by its own buttons.
    QVERIFY(control<QPushButton>(QStringLiteral("cmdClose"))->isEnabled());
    click(QStringLiteral("cmdClose"));
    QVERIFY(!m_window->isVisible());
}

void TestFrmKsLeibie::gridColumnsAndRows()
{
    open();
    QCOMPARE(model()->columnCount(), 24);
    QStringList headers;
    for (int c = 0; c < 24; ++c)
        headers << model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(headers, FrmKsLeibie::GridColumns());
    QCOMPARE(headers.at(1), QStringLiteral("考类"));
    QCOMPARE(headers.at(5), QStringLiteral("条件串"));
    QCOMPARE(model()->dataRows(), 3);
    QCOMPARE(model()->rowCount(), 4);   // and the new-row line
    QCOMPARE(model()->cellText(0, 1), QStringLiteral("A"));
    QCOMPARE(model()->cellText(2, 1), QStringLiteral("C"));
    // Columns 9 and 23 both show 说明, so one stored value appears twice in a row.
    QCOMPARE(model()->cellText(1, 9), QStringLiteral("说明B"));
    QCOMPARE(model()->cellText(1, 23), QStringLiteral("说明B"));
    QCOMPARE(model()->cellText(1, 3), QStringLiteral("100"));
    QCOMPARE(model()->cellText(1, 2), db::dateTimeText(Now().addDays(30)));

    // Refresh repaints the rows in hand: a row added elsewhere stays unseen.
    m_db->addCategory(QStringLiteral("D"), QStringLiteral(" "));
    click(QStringLiteral("cmdRefresh"));
    QCOMPARE(model()->dataRows(), 3);
}

void TestFrmKsLeibie::leavingAChangedRowWritesIt()
{
    open();
    type(1, 23, QStringLiteral("新说明"));      // the second 说明 column
    type(1, 3, QStringLiteral("150"));
    // The text was typed in column 23 and is read back in column 9: both columns edit the same
    // value.
    QCOMPARE(model()->cellText(1, 9), QStringLiteral("新说明"));
    // Moving from column 23 to column 3 stayed within row 1, so both edits are still waiting to be
    // written together.
    QVERIFY(model()->isPending(1));
    // Going from row 1 to row 2 is what writes the row here; no button is clicked.
    grid()->setCurrentIndex(model()->index(2, 0));
    QCOMPARE(m_messages->count(), 0);
    QVERIFY(!model()->isPending(1));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT 说明 FROM 考类表 WHERE 考类 = 'B'")).toString(), QStringLiteral("新说明"));
    QCOMPARE(m_db->count(QStringLiteral("SELECT 总题数 FROM 考类表 WHERE 考类 = 'B'")), 150);

    // The row can be written again at its new version, key renamed too.
    type(1, 1, QStringLiteral("B2"));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 0);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考类表 WHERE 考类 = 'B2' AND 总题数 = 150")), 1);

    // A value that does not fit its column: the server's description.
    type(0, 3, QStringLiteral("many"));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY2(m_messages->last().text.contains(QStringLiteral("integer")), qPrintable(m_messages->last().text));
    // A refused write keeps the edit pending instead of dropping it.
    QVERIFY(model()->isPending(0));
}

void TestFrmKsLeibie::rowChangedMeanwhileIsRefused()
{
    open();
    // Runs after open(), so the grid holds the older row. It changes 条件串 while the user edits 说明:
    // the refusal covers the whole row, even when the two edits touch different columns.
    m_db->exec(QStringLiteral("UPDATE 考类表 SET 条件串 = 'WHERE false' WHERE 考类 = 'B'"));
    type(1, 9, QStringLiteral("mine"));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 1);
    QVERIFY2(m_messages->last().text.contains(QStringLiteral("已被其他用户修改")), qPrintable(m_messages->last().text));
    // Joins both columns in one check: 说明B shows the user's text was not stored, WHERE false that
    // the other change survived.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT 说明 || 条件串 FROM 考类表 WHERE 考类 = 'B'")).toString(),
             QStringLiteral("说明BWHERE false"));
    QVERIFY(model()->isPending(1));

    // A row deleted meanwhile cannot be deleted again either.
    m_db->exec(QStringLiteral("DELETE FROM 考类表 WHERE 考类 = 'C'"));
    grid()->setCurrentIndex(model()->index(2, 0));
    // Row 1 is still pending, and leaving it may bring up its refusal again. Clearing here makes
    // the 2 below mean the delete question and its refusal.
    m_messages->clear();
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->count(), 2);
    QVERIFY(m_messages->last().text.contains(QStringLiteral("已被其他用户修改")));
    // The refused delete leaves all three rows in the grid, although C is gone from the table.
    QCOMPARE(model()->dataRows(), 3);
}

void TestFrmKsLeibie::addOnTheNewRowLine()
{
    open();
    grid()->setCurrentIndex(model()->index(0, 0));
    click(QStringLiteral("cmdAdd"));
    // Data rows are 0 to 2, so the new-row line is row 3.
    QCOMPARE(grid()->currentIndex().row(), 3);
    QVERIFY(model()->isNewRowLine(3));
    QCOMPARE(control<QLineEdit>(QStringLiteral("TextJiLu"))->text(), QStringLiteral("未知记录位置"));
    type(3, 1, QStringLiteral("新类"));
    type(3, 5, QStringLiteral("WHERE 性质 = '2'"));
    QCOMPARE(model()->rowCount(), 5);            // a fresh new-row line below
    // Leaving the line inserts the new category, just as leaving a changed row updates it.
    grid()->setCurrentIndex(model()->index(0, 0));
    QCOMPARE(m_messages->count(), 0);
    db::Recordset row = m_db->query(QStringLiteral("SELECT 条件串, 总题数, 现用否 FROM 考类表 WHERE 考类 = '新类'"));
    QCOMPARE(row.RecordCount(), 1);
    row.MoveFirst();
    QCOMPARE(row.text(QStringLiteral("条件串")), QStringLiteral("WHERE 性质 = '2'"));
    QCOMPARE(row.toInt(QStringLiteral("总题数")), 100);   // the table's default

    // A category that exists already is refused by the server.
    click(QStringLiteral("cmdAdd"));
    // 新类 now occupies row 3, which moves the new-row line to row 4.
    type(4, 1, QStringLiteral("A"));
    click(QStringLiteral("cmdUpdate"));
    QCOMPARE(m_messages->count(), 1);
    // Three categories from init() plus 新类; the second A was not added.
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考类表")), 4);
}

void TestFrmKsLeibie::deleteAsks()
{
    open();
    grid()->setCurrentIndex(model()->index(1, 0));
    // Answers are queued before the click, because the question is answered while the click is
    // being handled.
    m_messages->queueAnswer(ui::Result::No);
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_messages->last().text, QStringLiteral("确信要删除你选中的[ B ]考类信息吗？---但不删除考生及试题集"));
    QCOMPARE(m_messages->last().title, QStringLiteral("请谨慎操作！"));
    QCOMPARE(m_messages->last().buttons, ui::Buttons::YesNo);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考类表")), 3);

    // An examinee in B makes the promise in the question testable: deleting the category must not
    // remove its examinees.
    m_db->addExaminee(QStringLiteral("B"), QStringLiteral("e1"));
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考类表 WHERE 考类 = 'B'")), 0);
    QCOMPARE(m_db->count(QStringLiteral("SELECT count(*) FROM 考生表")), 1);   // examinees stay
    // C has moved up into row 1, and the cursor is on it.
    QCOMPARE(model()->cellText(grid()->currentIndex().row(), 1), QStringLiteral("C"));

    // The last row: the cursor stays on the new last row.
    m_messages->queueAnswer(ui::Result::Yes);
    click(QStringLiteral("cmdDelete"));
    QCOMPARE(model()->dataRows(), 1);
    QCOMPARE(grid()->currentIndex().row(), 0);
    // One question for each of the three clicks, the first answered No; no error message came in
    // between.
    QCOMPARE(m_messages->count(), 3);
}

void TestFrmKsLeibie::conditionTest_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("messages");
    // Rows 0 to 2 are A, B and C from init(), and row 3 is the new-row line, which has no record
    // to test.
    QTest::newRow("five blanks") << 0 << QStringList{EmptyCondition};
    QTest::newRow("selects two") << 1 << QStringList{tested(2)};
    // C's condition has an unclosed bracket. The error comes first and the count of -1 after it;
    // the test compares the whole list, so the order matters too.
    QTest::newRow("no valid SQL") << 2 << QStringList{QStringLiteral("无法打开远程数据库！"), tested(-1)};
    QTest::newRow("new-row line") << 3 << QStringList{ExamGridModel::noCurrentRowText()};
}

void TestFrmKsLeibie::conditionTest()
{
    QFETCH(int, row);
    QFETCH(QStringList, messages);
    open();
    grid()->setCurrentIndex(model()->index(row, 0));
    click(QStringLiteral("Command测试"));
    QCOMPARE(m_messages->texts(), messages);
}

void TestFrmKsLeibie::recordPosition()
{
    // K01 to K47 join the three categories from init(), giving 50 rows.
    m_db->exec(QStringLiteral("INSERT INTO 考类表 (考类) SELECT 'K' || lpad(i::text, 2, '0') FROM generate_series(1, 47) i"));
    open();
    auto* position = control<QLineEdit>(QStringLiteral("TextJiLu"));
    QCOMPARE(model()->dataRows(), 50);
    QCOMPARE(position->text(), QStringLiteral("第 1 条记录"));
    // Row indexes start at 0 and the position text at 1, so index 6 reads as record 7.
    grid()->setCurrentIndex(model()->index(6, 2));
    QCOMPARE(position->text(), QStringLiteral("第 7 条记录"));
}

QTEST_MAIN(TestFrmKsLeibie)
#include "tst_frmksleibie.moc"
