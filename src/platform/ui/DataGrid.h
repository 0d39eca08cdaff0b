// Stand-in for the data grid that lists a window's recordset: a read-only
// table of the bound model with record selectors at its left edge, column
// widths in twips and captions on up to two lines.
//
// The grid has a current row (the bound recordset's current row) and a
// selection. Clicking a cell or moving with the keys changes the current row
// (rowColChange); choosing a row at the left edge selects it and makes it
// current (selChange, after rowColChange).
#pragma once

#include <QTableView>
#include <QVector>

namespace ui {

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Binds the grid; after the model is set or reset the first row is current.
    void setModel(QAbstractItemModel* model) override;

    // Widths of the columns, in twips, in the model's column order.
    void setColumnWidthsTwips(const QVector<int>& widths);

    // The current row (0-based), -1 when there is none.
    int currentRow() const;
    // Makes a row current without selecting it; -1 clears the current row.
    void setCurrentRow(int row);
    // The shown text of a column in the current row; empty without one.
    QString columnText(int column) const;

Q_SIGNALS:
    void rowColChange();
    void selChange();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void modelWasReset();

    QVector<int> m_widths;
};

} // namespace ui
