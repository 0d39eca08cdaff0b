/*
 * Shows the examinee records in an editable grid and runs the jobs that build, delete or rank
 * question sets. A choice in the category list is kept in m_category, and readRows loads the
 * matching rows into the model; the jobs return to readRows so that the grid shows their outcome.
 * Adding an examinee works from the controls above the grid, whereas the jobs and the deletion
 * take their category, and where needed the examinee, from the grid's current row. Edits reach the
 * database through the writer functions given to the model. Rights are tested when the window
 * loads and again in readRows.
 */
#include "exams/FrmKsKaoSheng.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "exams/ExamGridModel.h"
#include "exams/ExamRights.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/PrintForm.h"
#include "exams/VokSqlKuExam.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Positions in GridColumns(), counted from 0: 主键 is 0, 考类 is 1 and 考试人 is 2. They have to change
// with that list, because the jobs and the deletion find their target through them.
constexpr int CategoryColumn = 1;
constexpr int ExamineeColumn = 2;
constexpr int GridTop = 500;
constexpr int Reserved = 530;

const QString RemoteFailureText = QStringLiteral("处理远程数据库时出现错误，可能远程连接线路已断开？");

ExamGridModel* makeModel()
{
    // The model holds its key as text while the database functions take a number, so both writers
    // convert it; toInt gives 0 for a text that is no number. The row's version is passed on
    // unchanged.
    ExamGridModel::Writer writer{
        [](const QString& key, const QString& version, const QVariantMap& values) {
            return SaveExamineeRow(key.toInt(), version, values);
        },
        [](const QString& key, const QString& version) { return DeleteExamineeRow(key.toInt(), version); }};
    return new ExamGridModel(FrmKsKaoSheng::GridColumns(), QStringLiteral("主键"), {QStringLiteral("主键")}, false,
                             writer);
}

} // namespace

// The list is built once, at the first call, and the reference stays valid afterwards. It is
// public because makeModel, which is outside the class, builds the model from it.
const QStringList& FrmKsKaoSheng::GridColumns()
{
    static const QStringList columns{
        QStringLiteral("主键"),     QStringLiteral("考类"),     QStringLiteral("考试人"),   QStringLiteral("密码"),
        QStringLiteral("姓名"),     QStringLiteral("部门"),     QStringLiteral("电话"),     QStringLiteral("设置日"),
        QStringLiteral("考试日"),   QStringLiteral("有效日"),   QStringLiteral("考毕否"),   QStringLiteral("百分分"),
        QStringLiteral("总题分"),   QStringLiteral("考试分钟"), QStringLiteral("已用分钟"), QStringLiteral("考类排名"),
        QStringLiteral("总题数"),   QStringLiteral("总对数")};
    return columns;
}

FrmKsKaoSheng::FrmKsKaoSheng(QWidget* parent)
    : ExamGridForm(parent, GridTop, Reserved, QStringLiteral("记录未定位！"))
{
    setObjectName(QStringLiteral("FrmKsKaoSheng"));
    setWindowTitle(QStringLiteral("《澜舟智苑》-- 设置考生表信息"));
    // Form_Load fills the category list and locks buttons, so the controls have to exist first.
    buildControls();
    Form_Load();
}

void FrmKsKaoSheng::buildControls()
{
    // The grid is built before the print button is described, because buildGrid returns the left
    // position at which that button is placed.
    const int after =
        buildGrid(this, makeModel(), 60, &FrmKsKaoSheng::cmdDelete_Click, &FrmKsKaoSheng::cmdRefresh_Click);

    const ui::FormRow<FrmKsKaoSheng, QLabel> categoryCaption[] = {
        {&FrmKsKaoSheng::Label考类, {"Label考类", "考试类别：", {60, 150, 900, 300}}},
    };
    const ui::FormRow<FrmKsKaoSheng, QComboBox> category[] = {
        {&FrmKsKaoSheng::Combo考类, {"Combo考类", "", {960, 90, 1800, 345}}},
    };
    const ui::FormRow<FrmKsKaoSheng, QLabel> examineeCaption[] = {
        {&FrmKsKaoSheng::Label考生, {"Label考生", "考试人ID：", {2880, 150, 1000, 300}}},
    };
    const ui::FormRow<FrmKsKaoSheng, QLineEdit> examinee[] = {
        {&FrmKsKaoSheng::Text考生, {"Text考生", "", {3880, 90, 1300, 345}, "请输入[新考生ID]"}},
    };
    const ui::FormRow<FrmKsKaoSheng, QPushButton> commands[] = {
        {&FrmKsKaoSheng::Command添加考生, {"Command添加考生", "添加新考生", {5260, 75, 1350, 375}},
         &FrmKsKaoSheng::Command添加考生_Click},
        {&FrmKsKaoSheng::Command考生, {"Command考生", "生成该类下单人试题", {6700, 75, 1950, 375}},
         &FrmKsKaoSheng::Command考生_Click},
        {&FrmKsKaoSheng::Command整理, {"Command整理", "生成该类下所有的试题", {8730, 75, 2100, 375}},
         &FrmKsKaoSheng::Command整理_Click},
        {&FrmKsKaoSheng::Command删除, {"Command删除", "删除该类的所有试题", {10910, 75, 1950, 375}},
         &FrmKsKaoSheng::Command删除_Click},
        {&FrmKsKaoSheng::Command成绩, {"Command成绩", "整理该类成绩排名", {12940, 75, 1800, 375}},
         &FrmKsKaoSheng::Command成绩_Click},
    };
    const ui::FormRow<FrmKsKaoSheng, ui::DcButton> print[] = {
        {&FrmKsKaoSheng::dcButPrint, {"dcButPrint", "打印此页", {after, 120, 1200, 375}}, &FrmKsKaoSheng::dcButPrint_Click},
    };
    // Each array holds one type of control. Adding them from left to right makes Qt's default tab
    // order, the order of creation, follow the row on screen.
    ui::addFormControls(this, this, categoryCaption);
    ui::addFormControls(this, this, category);
    // Makes sizeHint() follow the longest entry, which fitCategoryList relies on to find the width
    // needed.
    Combo考类->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(Combo考类, &QComboBox::activated, this, &FrmKsKaoSheng::Combo考类_Click);
    ui::addFormControls(this, this, examineeCaption);
    ui::addFormControls(this, this, examinee);
    ui::addFormControls(this, this, commands);
    ui::addFormControls(this, picButtons, print);
}

void FrmKsKaoSheng::Form_Load()
{
    ui::BusyPointerGuard busy;
    // While this is false, Combo考类_Click ignores calls, so filling the list cannot start a read of
    // rows.
    m_loaded = false;
    fillCategories();
    m_loaded = true;
    // Someone without the right still gets the filled category list, but the commands are locked
    // and no rows are read.
    if (!IsExamAdministrator()) {
        lockForUser({Command添加考生, cmdDelete, cmdRefresh, cmdUpdate, Command考生, Command删除, Command整理, Command成绩});
        return;
    }
    readRows();
}

void FrmKsKaoSheng::fillCategories()
{
    // A list that cannot be read stays empty, without a message.
    Combo考类->addItems(ReadCategoryNames(CategoryList::All).value_or(QStringList()));
    // Qt selects the first entry when an empty list is filled. Taking that back keeps the list in
    // step with the empty m_category, for which the first read brings the rows of all categories.
    Combo考类->setCurrentIndex(-1);
    // Comes after the filling, since the width depends on the entries.
    fitCategoryList();
}

// The category list as wide as its longest category, never narrower than
// drawn; the controls to its right move along.
void FrmKsKaoSheng::fitCategoryList()
{
    // With a hint of 260 and a width of 200, extra is 60: the list grows to 260 and the seven
    // controls to its right move by 60. At 0 or less nothing changes, so the list never shrinks.
    const int extra = Combo考类->sizeHint().width() - Combo考类->width();
    if (extra <= 0)
        return;
    Combo考类->resize(Combo考类->width() + extra, Combo考类->height());
    for (QWidget* w : std::initializer_list<QWidget*>{Label考生, Text考生, Command添加考生, Command考生, Command整理,
                                                      Command删除, Command成绩})
        w->move(w->x() + extra, w->y());
}

void FrmKsKaoSheng::readRows()
{
    if (!IsExamAdministrator())
        return;   // the rows are the administrators'; a locked window shows none
    db::Recordset rows;
    QString error;
    if (ReadExamineeRows(m_category, rows, &error)) {
        model()->setRows(rows);
    } else {
        // Emptied on failure, so that rows of the previous category do not stay on screen under
        // the new choice.
        model()->clearRows();
        ui::MsgBox(error);
    }
}

bool FrmKsKaoSheng::confirm(const QString& question)
{
    // Only an explicit yes counts; closing the box in another way stops the job.
    return ui::MsgBox(question, ui::Buttons::YesNo) == ui::Result::Yes;
}

void FrmKsKaoSheng::Combo考类_Click()
{
    const QString category = Combo考类->currentText();
    // A blank entry is ignored, so m_category and the grid keep the last real choice.
    if (!m_loaded || SortsBeforeBlank(category))
        return;
    m_category = category;
    readRows();
}

void FrmKsKaoSheng::Command添加考生_Click()
{
    const QString category = Combo考类->currentText();
    const QString examinee = CleanAccountText(Text考生->text());
    // Written back so that the user sees the number in the form in which it is added.
    Text考生->setText(examinee);
    if (SortsBeforeBlank(category)) {
        ui::MsgBox(QStringLiteral("考类不能为空！"));
        return;
    }
    if (SortsBeforeBlank(examinee)) {
        ui::MsgBox(QStringLiteral("考生不能为空！"));
        return;
    }
    // A negative result is a failure. Otherwise it is judged as the count of records already
    // there: 0 means the number has now been added, 1 that it existed, and 2 or more that there
    // are duplicates.
    const int found = AddExaminee(category, examinee);
    if (found < 0) {
        ui::MsgBox(RemoteDbErrorText);
    } else if (found == 0) {
        // The new row shows once the rows are read again.
        grdDataGrid->viewport()->update();
        ui::MsgBox(QStringLiteral("已经顺利添加该考生ID号！"));
    } else if (found == 1) {
        ui::MsgBox(QStringLiteral("该考生已经存在，不用重复添加！"));
    } else {
        ui::MsgBox(QStringLiteral("有多个重复考生记录，错误！"));
    }
}

void FrmKsKaoSheng::Command考生_Click()
{
    // Comes before the question and before the row is read, so the job does not start in the
    // middle of an edit.
    finishEditing();
    ui::BusyPointerGuard busy;
    if (!confirm(QStringLiteral("确定要生成[单个考生+该考类]的试题集吗？这将删除以前的远程考试数据，生成新的试题集。")))
        return;
    if (!requireCurrentRow())
        return;
    // Taken from the current row and not from Combo考类, because the grid may show all categories
    // while nothing is chosen in the list.
    const QString category = grdDataGrid->columnText(CategoryColumn);
    const QString examinee = grdDataGrid->columnText(ExamineeColumn);
    const int built = BuildExamineeQuestions(examinee, category, GetCategoryQuestionCount(category));
    if (built >= 0) {
        ui::MsgBox(QStringLiteral("已成功生成该考生的 ") + QString::number(built) + QStringLiteral(" 道试题！"));
        readRows();
    }
}

void FrmKsKaoSheng::Command整理_Click()
{
    finishEditing();
    ui::BusyPointerGuard busy;
    if (!confirm(QStringLiteral("确定要生成[该考试类别下所有考生]的试题集吗？这将删除以前的远程考试数据，生成新的试题集。")))
        return;
    const QString category = grdDataGrid->columnText(CategoryColumn);
    // A blank category, or one whose condition is blank, ends the job before any set is built.
    if (SortsBeforeBlank(category) || SortsBeforeBlank(GetCategoryCondition(category))) {
        ui::MsgBox(RemoteFailureText);
        return;
    }
    const CategoryBuild built = BuildCategorySets(category, GetCategoryQuestionCount(category));
    // Negative means failure and 0 a category without examinees. Only a positive count leads to
    // the totals: 3 examinees with 50 questions each are reported as 3 and 150.
    if (built.examinees < 0) {
        ui::MsgBox(RemoteFailureText);
    } else if (built.examinees == 0) {
        ui::MsgBox(QStringLiteral("该考类中无考生记录，无法完成处理？？？"));
    } else {
        ui::MsgBox(QStringLiteral("已成功生成 ") + QString::number(built.examinees) + QStringLiteral(" 个考生的共 ")
                   + QString::number(built.questions) + QStringLiteral(" 道试题！"));
        readRows();
    }
}

void FrmKsKaoSheng::Command删除_Click()
{
    finishEditing();
    ui::BusyPointerGuard busy;
    if (!confirm(QStringLiteral("真的要删除[此考类下所有考生]的试题集吗？这将删除以前的远程考试数据。")))
        return;
    if (!requireCurrentRow())
        return;
    // The current row only names the category; the reset covers the sets of all its examinees. The
    // rows are read again only when it succeeded.
    if (!ResetCategorySets(grdDataGrid->columnText(CategoryColumn))) {
        ui::MsgBox(QStringLiteral("删除【考题库】数据时出现错误，可能远程连接线路已断开？"));
        return;
    }
    ui::MsgBox(QStringLiteral("已成功删除[此考类下所有考生]的试题集！ 数据自动刷新。"));
    readRows();
}

void FrmKsKaoSheng::Command成绩_Click()
{
    finishEditing();
    ui::BusyPointerGuard busy;
    const QString category = grdDataGrid->columnText(CategoryColumn);
    // The blank test stands first, so marking is not called without a category.
    if (SortsBeforeBlank(category) || MarkAndRankCategory(category) < 0) {
        ui::MsgBox(QStringLiteral("程序出错了？"));
        return;
    }
    // Read before the message, so the new ranking is already in the grid while the message box is
    // open.
    readRows();
    ui::MsgBox(QStringLiteral("已顺利完成：[") + category + QStringLiteral("]考类下所有考生的成绩整理任务。"));
}

void FrmKsKaoSheng::cmdDelete_Click()
{
    finishEditing();
    if (!requireCurrentRow())
        return;
    // Row, category and examinee are noted before the question is asked, so question and deletion
    // concern the same record.
    const int row = grdDataGrid->currentRow();
    const QString category = grdDataGrid->columnText(CategoryColumn);
    const QString examinee = grdDataGrid->columnText(ExamineeColumn);
    if (ui::MsgBox(QStringLiteral("确信要删除你选中的[ ") + examinee
                       + QStringLiteral(" ]考生在该考类下的信息及相关试题集吗？"),
                   ui::Buttons::YesNo, QStringLiteral("请谨慎操作！"))
        == ui::Result::Yes) {
        // The question sets go first and the record second. If the sets cannot be deleted the
        // record stays, so the deletion can be repeated and no sets are left without their
        // examinee.
        if (DeleteExamineeQuestions(examinee, category)) {
            ui::MsgBox(QStringLiteral("已成功删除此人的考类试题集！"));
            QString error;
            // After a removal the same index means the next record. Deleting the last of 5 rows,
            // index 4, leaves 4 rows, and min(4, 3) selects index 3. With no rows left, nothing is
            // selected.
            if (!model()->removeRowAt(row, &error))
                ui::MsgBox(error);
            else if (model()->dataRows() > 0)
                grdDataGrid->setCurrentRow(std::min(row, model()->dataRows() - 1));
        } else {
            ui::MsgBox(QStringLiteral("删除此人的考类试题集时，出现错误！"));
        }
    }
    grdDataGrid->viewport()->update();
}

void FrmKsKaoSheng::cmdRefresh_Click()
{
    ui::BusyPointerGuard busy;
    // m_category is unchanged, so the same selection is read again.
    readRows();
}

void FrmKsKaoSheng::dcButPrint_Click()
{
    if (!ui::printForm(this))
        ui::MsgBox(QStringLiteral("打印当前屏幕时，出现异常！请检查打印机状态？"));
}
