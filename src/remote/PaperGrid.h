// The paper grid of the upload window and the remote paper list: the data
// grid grdDataGrid over a recordset model, with the captions and widths of
// its fixed columns, which other code reads by position.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace db {
class RecordsetModel;
}
namespace ui {
class DataGrid;
}

// Gives the grid its model, owned by the grid's window, with the columns'
// captions and widths; the model is bound to a recordset later.
db::RecordsetModel* setPaperColumns(ui::DataGrid* grid, const QStringList& captions, const QVector<int>& widthsTwips);

// The text of a column of the grid's current row; nothing without one.
std::optional<QString> currentCell(const ui::DataGrid* grid, int column);
