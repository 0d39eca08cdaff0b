#include "remote/PaperGrid.h"

#include "platform/db/RecordsetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"

ui::DataGrid* addPaperGrid(QWidget* window, db::RecordsetModel*& model, const QStringList& captions,
                           const QVector<int>& widthsTwips, int left, int top, int width, int height)
{
    model = new db::RecordsetModel(window);
    model->setCaptions(captions);
    auto* grid = new ui::DataGrid(window);
    grid->setObjectName(QStringLiteral("grdDataGrid"));
    grid->setModel(model);
    grid->setColumnWidthsTwips(widthsTwips);
    ui::placeTwips(grid, left, top, width, height);
    return grid;
}

std::optional<QString> currentCell(const ui::DataGrid* grid, int column)
{
    if (grid->currentRow() < 0)
        return std::nullopt;
    return grid->columnText(column);
}
