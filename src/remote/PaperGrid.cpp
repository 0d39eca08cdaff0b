/*
 * Sets up the columns of a paper grid and reads single cells of its current row; the model belongs
 * to the grid's window and is returned for binding.
 */
#include "remote/PaperGrid.h"

#include "platform/db/RecordsetModel.h"
#include "platform/ui/DataGrid.h"

db::RecordsetModel* setPaperColumns(ui::DataGrid* grid, const QStringList& captions, const QVector<int>& widthsTwips)
{
    auto* model = new db::RecordsetModel(grid->window());
    model->setCaptions(captions);
    grid->setModel(model);
    grid->setColumnWidthsTwips(widthsTwips);
    return model;
}

std::optional<QString> currentCell(const ui::DataGrid* grid, int column)
{
    if (grid->currentRow() < 0)
        return std::nullopt;
    return grid->columnText(column);
}
