// The paper grid of the upload window and the remote paper list: the data
// grid grdDataGrid over a recordset model, with the captions and widths of
// its fixed columns, which other code reads by position.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class QWidget;

namespace db {
class RecordsetModel;
}
namespace ui {
class DataGrid;
}

// Makes the grid and its model on the window, at a place in twips; the model
// is bound to a recordset later.
ui::DataGrid* addPaperGrid(QWidget* window, db::RecordsetModel*& model, const QStringList& captions,
                           const QVector<int>& widthsTwips, int left, int top, int width, int height);

// The text of a column of the grid's current row; nothing without one.
std::optional<QString> currentCell(const ui::DataGrid* grid, int column);
