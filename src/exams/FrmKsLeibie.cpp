/*
 * Lets administrators edit the exam categories through a grid whose model passes its writes to the
 * server routines. The constructor builds the controls, then loads the rows and hands the buttons
 * to a lock for anyone who is not an administrator. Adding only moves the cursor, and the store
 * follows from the model's writer, while deleting goes through the model after a question. The
 * condition test counts remote questions with the text of the current row and changes nothing.
 */
#include "exams/FrmKsLeibie.h"

#include "core/VokGeShi.h"
#include "exams/ExamGridModel.h"
#include "exams/ExamRights.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageService.h"
#include "exams/VokSqlKuExam.h"

#include <QPushButton>

#include <algorithm>

namespace {

// Both are positions in GridColumns(), so they must move along with that list.
constexpr int CategoryColumn = 1;
constexpr int ConditionColumn = 5;

ExamGridModel* makeModel()
{
    // The model reaches the table only through these two callbacks. Each gets the row's key and
    // version along with the request.
    ExamGridModel::Writer writer{
        [](const QString& key, const QString& version, const QVariantMap& values) {
            return SaveCategoryRow(key, version, values);
        },
        [](const QString& key, const QString& version) { return DeleteCategoryRow(key, version); }};
    return new ExamGridModel(FrmKsLeibie::GridColumns(), QStringLiteral("考类"), {}, true, writer);
}

} // namespace

const QStringList& FrmKsLeibie::GridColumns()
{
    // Built once, so the returned reference stays valid. 说明 stands at positions 9 and 23, so a
    // name alone does not tell those two columns apart.
    static const QStringList columns{
        QStringLiteral("单位"),     QStringLiteral("考类"),     QStringLiteral("有效日"),   QStringLiteral("总题数"),
        QStringLiteral("选择串"),   QStringLiteral("条件串"),   QStringLiteral("排序串"),   QStringLiteral("设置日"),
        QStringLiteral("现用否"),   QStringLiteral("说明"),     QStringLiteral("知识题分"), QStringLiteral("判断题分"),
        QStringLiteral("单选题分"), QStringLiteral("多选题分"), QStringLiteral("多选半分"), QStringLiteral("填空题分"),
        QStringLiteral("解答题分"), QStringLiteral("知识题数"), QStringLiteral("判断题数"), QStringLiteral("单选题数"),
        QStringLiteral("多选题数"), QStringLiteral("填空题数"), QStringLiteral("解答题数"), QStringLiteral("说明")};
    return columns;
}

FrmKsLeibie::FrmKsLeibie(QWidget* parent)
    : ExamGridForm(parent, 0, 30, QStringLiteral("未知记录位置"))
{
    setObjectName(QStringLiteral("FrmKsLeibie"));
    setWindowTitle(QStringLiteral(" 澜舟智苑 -- 考试类别远程设置页"));
    // Form_Load uses the model and the buttons, so they have to exist first.
    buildControls();
    Form_Load();
}

void FrmKsLeibie::buildControls()
{
    // 1215 is the left edge for the buttons placed by buildGrid: cmdAdd starts at 60, is 1095 wide
    // and has a gap of 60 after it. The returned value is where the test button starts.
    const int after = buildGrid(this, makeModel(), 60 + 1095 + 60, &FrmKsLeibie::cmdDelete_Click,
                                &FrmKsLeibie::cmdRefresh_Click);
    const ui::FormRow<FrmKsLeibie, QPushButton> strip[] = {
        {&FrmKsLeibie::cmdAdd, {"cmdAdd", "添加(&A)", stripPlace(60, 1095)}, &FrmKsLeibie::cmdAdd_Click},
        {&FrmKsLeibie::Command测试, {"Command测试", "测 试 连 接 串 正 确 否", stripPlace(after, 3300)},
         &FrmKsLeibie::Command测试_Click},
    };
    ui::addFormControls(this, picButtons, strip);
}

void FrmKsLeibie::Form_Load()
{
    ui::BusyPointerGuard busy;
    db::Recordset rows;
    QString error;
    // A failed read gives the model no rows, and the window still opens after the message.
    if (ReadCategoryRows(rows, &error))
        model()->setRows(rows);
    else
        ui::MsgBox(error);
    // Runs after a failed read as well, so the lock does not depend on the rows.
    if (!IsExamAdministrator())
        lockForUser({cmdAdd, cmdDelete, cmdRefresh, cmdUpdate, Command测试});
}

void FrmKsLeibie::cmdAdd_Click()
{
    finishEditing();
    // The cursor goes to the new-row line below the last row, where the new
    // category is typed; leaving that row stores it.
    grdDataGrid->setCurrentRow(model()->rowCount() - 1);
    grdDataGrid->setFocus();
}

void FrmKsLeibie::cmdDelete_Click()
{
    finishEditing();
    if (!requireCurrentRow())
        return;
    // Remembered before the deletion to place the cursor after it. With five rows, deleting row 2
    // leaves the cursor on 2, now the following row; deleting row 4 gives min(4, 3) = 3.
    const int row = grdDataGrid->currentRow();
    if (ui::MsgBox(QStringLiteral("确信要删除你选中的[ ") + grdDataGrid->columnText(CategoryColumn)
                       + QStringLiteral(" ]考类信息吗？---但不删除考生及试题集"),
                   ui::Buttons::YesNo, QStringLiteral("请谨慎操作！"))
        != ui::Result::Yes)
        return;
    QString error;
    if (!model()->removeRowAt(row, &error)) {
        ui::MsgBox(error);
        return;
    }
    // The next row, or the last one when there is none.
    if (model()->dataRows() > 0)
        grdDataGrid->setCurrentRow(std::min(row, model()->dataRows() - 1));
}

void FrmKsLeibie::cmdRefresh_Click()
{
    // Repaints the rows in hand; the table is not read again.
    grdDataGrid->viewport()->update();
}

void FrmKsLeibie::Command测试_Click()
{
    finishEditing();
    ui::BusyPointerGuard busy;
    if (!requireCurrentRow())
        return;
    // The condition is taken from the grid, not read from the server again, so editing is finished
    // first.
    const QString condition = grdDataGrid->columnText(ConditionColumn);
    if (SortsAfterFiveBlanks(condition)) {
        const int n = CountRemoteQuestions(condition);
        ui::MsgBox(QStringLiteral("本次测试共返回【 ") + QString::number(n) + QStringLiteral(" 】行记录！"));
    } else {
        ui::MsgBox(QStringLiteral("条件串不能为空，请点击选择记录后，再进行测试！"));
    }
}
