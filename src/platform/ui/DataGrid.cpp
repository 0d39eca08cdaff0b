/*
 * Shows a model as a read-only table in which one row is current, tracked separately from the
 * selected row. Binding a model and each later reset of it both go through modelWasReset, which
 * restores the stored column widths and makes the first row current. Changes of the current cell,
 * by the user or through setCurrentRow, arrive at currentChanged, which reports those that change
 * the row as rowColChange.
 */
#include "platform/ui/DataGrid.h"

#include "platform/ui/Twips.h"

#include <QHeaderView>

namespace ui {

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTabKeyNavigation(false);

    const int line = fontMetrics().height();
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(line + 6);
    rows->setFixedWidth(16);
    // Choosing a row at the left edge: Qt selects it and makes it current
    // on the press; the grid then reports the selection.
    connect(rows, &QHeaderView::sectionPressed, this, [this] { Q_EMIT selChange(); });

    QHeaderView* columns = horizontalHeader();
    columns->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    columns->setHighlightSections(false);
    // Narrow columns keep the width they are given.
    columns->setMinimumSectionSize(4);
    columns->setMinimumHeight(2 * line + 8);
}

void DataGrid::setModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* old = this->model())
        disconnect(old, &QAbstractItemModel::modelReset, this, &DataGrid::modelWasReset);
    // The base class connects its own reset handling in this call. Connecting ours afterwards
    // makes modelWasReset run second; in the other order the view's reset would drop the current
    // row just chosen.
    QTableView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::modelWasReset);
    modelWasReset();
}

void DataGrid::setColumnWidthsTwips(const QVector<int>& widths)
{
    // Kept so that modelWasReset can apply the widths again, which also lets them be given before
    // there is a model.
    m_widths = widths;
    for (int i = 0; i < m_widths.size(); ++i)
        setColumnWidth(i, twipsToPixels(m_widths.at(i)));
}

void DataGrid::modelWasReset()
{
    // A reset gives every column the default width again.
    setColumnWidthsTwips(m_widths);
    setCurrentRow(model() && model()->rowCount() > 0 ? 0 : -1);
}

int DataGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DataGrid::setCurrentRow(int row)
{
    if (!model())
        return;
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // NoUpdate moves the current index and leaves the selection as it was.
    selectionModel()->setCurrentIndex(model()->index(row, column), QItemSelectionModel::NoUpdate);
}

QString DataGrid::columnText(int column) const
{
    const int row = currentRow();
    if (row < 0 || !model() || column < 0 || column >= model()->columnCount())
        return {};
    return model()->index(row, column).data(Qt::DisplayRole).toString();
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A move within one row stays silent: (2,0) to (2,3) compares 2 with 2. Going from no current
    // cell to row 0 compares -1 with 0 and emits.
    if (current.row() != previous.row() || current.isValid() != previous.isValid())
        Q_EMIT rowColChange();
}

} // namespace ui
