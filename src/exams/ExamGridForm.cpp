/*
 * Lays out an editable grid above a button strip and keeps the grid's pending edits, the record
 * position and the model in step. A derived window calls buildGrid, which makes the grid and
 * strip, then the buttons, then the position box; this has to happen before the window is shown,
 * as resizeEvent uses both widgets unchecked. Typed text goes from the cell editor into the model,
 * and from there to the writer when the cursor leaves the row or cmdUpdate is clicked. Failed
 * writes come back as an error text shown in a message box.
 */
#include "exams/ExamGridForm.h"

#include "exams/ExamGridModel.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageService.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Positions and sizes here are in twips, converted to pixels where a widget is placed directly. A
// button ends at 120 + 375 = 495, inside the strip's 600.
constexpr int StripHeight = 600;
constexpr int ButtonTop = 120;
constexpr int ButtonWidth = 1095;
constexpr int ButtonHeight = 375;
constexpr int ButtonGap = 60;
constexpr int ButtonStep = ButtonWidth + ButtonGap;
constexpr int CommonButtons = 4;   // cmdUpdate, cmdDelete, cmdRefresh, cmdClose
constexpr int PositionWidth = 2100;
constexpr int MaxColumnWidth = 4500;

} // namespace

ExamGridForm::ExamGridForm(QWidget* parent, int gridTop, int reserved, const QString& lostPositionText)
    : ui::FormBase(parent)
    , m_gridTop(gridTop)
    , m_reserved(reserved)
    , m_lostPositionText(lostPositionText)
{
    setCentred(false);
    setWindowState(Qt::WindowMaximized);
    resize(1024, 700);
}

void ExamGridForm::makeGrid(ExamGridModel* model)
{
    m_model = model;
    // The form becomes the model's Qt parent and deletes it with itself.
    model->setParent(this);
    grdDataGrid = new ui::DataGrid(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    // Setting the model also creates the selection model that addPositionBox connects to, so this
    // must come first.
    grdDataGrid->setModel(model);
    // Cells are edited in place, as the bound grid allowed.
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdDataGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
}

ui::Place ExamGridForm::stripPlace(int left, int width)
{
    return {left, ButtonTop, width, ButtonHeight};
}

ui::ControlRow ExamGridForm::stripButton(int n, int firstLeft, const char* name, const char* caption)
{
    // With firstLeft 100, button 3 starts at 100 + 3 x 1155 = 3565.
    return {QString::fromUtf8(name), QString::fromUtf8(caption), stripPlace(firstLeft + n * ButtonStep, ButtonWidth)};
}

int ExamGridForm::addPositionBox(int firstLeft)
{
    // With firstLeft 0 the box starts at 4 x 1155 = 4620, and the caller gets 4620 + 2100 + 60 =
    // 6780 for its next control.
    const int left = firstLeft + CommonButtons * ButtonStep;
    TextJiLu = ui::addControl<QLineEdit>(picButtons,
                                         {QStringLiteral("TextJiLu"), QStringLiteral(" 记录 N"),
                                          stripPlace(left, PositionWidth)});
    TextJiLu->setReadOnly(true);

    connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                currentRowChanged(current.isValid() ? current.row() : -1, previous.isValid() ? previous.row() : -1);
            });
    // A reset drops the current cell without a currentRowChanged signal, so the position has to be
    // refreshed here. For the same reason the pending edits of the old rows are not written on a
    // reload.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        showPosition();
    });
    return left + PositionWidth + ButtonGap;
}

void ExamGridForm::fitColumns()
{
    // Wide enough for dates and names; a long condition does not take the row.
    grdDataGrid->resizeColumnsToContents();
    const int widest = ui::twipsToPixels(MaxColumnWidth);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (grdDataGrid->columnWidth(c) > widest)
            grdDataGrid->setColumnWidth(c, widest);
    }
}

bool ExamGridForm::requireCurrentRow()
{
    const int row = grdDataGrid->currentRow();
    // The new-row line can be current but holds no record to act on.
    if (row >= 0 && !m_model->isNewRowLine(row))
        return true;
    ui::MsgBox(ExamGridModel::noCurrentRowText());
    return false;
}

void ExamGridForm::finishEditing()
{
    QWidget* editor = grdDataGrid->indexWidget(grdDataGrid->currentIndex());
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = grdDataGrid->itemDelegateForIndex(grdDataGrid->currentIndex());
    // Committing must come before closing: it copies the typed text into the model through
    // setData, whereas closing alone would discard it.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ExamGridForm::currentRowChanged(int current, int previous)
{
    Q_UNUSED(current);
    // Leaving a changed row writes it, as the bound grid did; a refused row
    // stays pending for 更新.
    if (previous >= 0 && m_model->isPending(previous)) {
        QString error;
        if (!m_model->submitRow(previous, &error))
            ui::MsgBox(error);
    }
    showPosition();
}

void ExamGridForm::showPosition()
{
    const int row = grdDataGrid->currentRow();
    if (row < 0 || m_model->isNewRowLine(row))
        TextJiLu->setText(m_lostPositionText);
    else
        TextJiLu->setText(QStringLiteral("第 ") + QString::number(row + 1) + QStringLiteral(" 条记录"));
}

void ExamGridForm::lockForUser(const QList<QPushButton*>& buttons)
{
    ui::MsgBox(QStringLiteral("用户身份不允许执行此远程操作，已锁定各项按钮！"));
    // Only the buttons passed in are disabled; the caller decides which ones stay usable, such as
    // one for closing.
    for (QPushButton* b : buttons)
        b->setEnabled(false);
    grdDataGrid->setEnabled(false);
    grdDataGrid->hide();
    setWindowTitle(QStringLiteral("没有操作数据的权限，显示空白页！"));
}

void ExamGridForm::cmdUpdate_Click()
{
    // Without this, text still in an open cell editor would not be in the model yet and would miss
    // the write.
    finishEditing();
    QString error;
    if (!m_model->submitAll(&error))
        ui::MsgBox(error);
}

void ExamGridForm::resizeEvent(QResizeEvent* event)
{
    ui::FormBase::resizeEvent(event);
    const int strip = ui::twipsToPixels(StripHeight);
    picButtons->setGeometry(0, height() - strip, width(), strip);
    // The grid starts at m_gridTop but its height is reduced by m_reserved, so m_reserved must be
    // at least m_gridTop or the grid would run under the strip. The lower bound of 0 keeps a very
    // small window from giving negative sizes.
    grdDataGrid->setGeometry(0, ui::twipsToPixels(m_gridTop), std::max(0, width() - ui::twipsToPixels(100)),
                             std::max(0, height() - ui::twipsToPixels(m_reserved) - strip));
}

void ExamGridForm::closeEvent(QCloseEvent* event)
{
    // Restores the normal pointer if the window closes while the busy one is still shown.
    ui::setBusyPointer(false);
    ui::FormBase::closeEvent(event);
}
