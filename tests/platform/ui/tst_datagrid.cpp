// The data grid: read-only cells, widths in twips, the current row after the
// model is set or reset, and a row chosen at the left edge.
#include "platform/ui/DataGrid.h"
#include "platform/ui/Twips.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QtTest>

using namespace ui;

class TestDataGrid : public QObject {
    Q_OBJECT

private:
    // Row r holds "P" plus r and ten times r, so row 2 reads "P2" and "20". Clearing first means
    // the grid tests start from exactly `rows` rows.
    static void fill(QStandardItemModel& model, int rows)
    {
        model.clear();
        for (int r = 0; r < rows; ++r)
            model.appendRow({new QStandardItem(QStringLiteral("P%1").arg(r)), new QStandardItem(QString::number(r * 10))});
    }

private Q_SLOTS:
    void currentRowWidthsAndText()
    {
        QStandardItemModel model;
        fill(model, 3);
        DataGrid grid;
        // The widths are given before any column exists, so the grid has to keep them and apply
        // them once the model brings its columns. At 15 twips to a pixel, 405 becomes 27 pixels.
        grid.setColumnWidthsTwips({405, 4305});
        grid.setModel(&model);
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(grid.columnWidth(0), twipsToPixels(405));
        QCOMPARE(grid.columnText(1), QStringLiteral("0"));

        // The spy is created after the model is set, so the move to row 0 is not counted and the
        // single signal belongs to `setCurrentRow(2)`.
        QSignalSpy rowColChange(&grid, &DataGrid::rowColChange);
        grid.setCurrentRow(2);
        QCOMPARE(rowColChange.count(), 1);
        QCOMPARE(grid.columnText(0), QStringLiteral("P2"));
        // Row -1 means no current row, and the column text must then be empty instead of still
        // reading "P2".
        grid.setCurrentRow(-1);
        QCOMPARE(grid.columnText(0), QString());

        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    void resetKeepsWidthsAndGoesToTheFirstRow()
    {
        QStringListModel model({QStringLiteral("a"), QStringLiteral("b")});
        DataGrid grid;
        grid.setColumnWidthsTwips({1500});
        grid.setModel(&model);
        grid.setCurrentRow(1);
        // `setStringList` resets the model. The current row was 1 beforehand, so finding 0
        // afterwards shows that the grid moved and did not merely keep its row.
        model.setStringList({QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(grid.columnWidth(0), twipsToPixels(1500));
        model.setStringList({});
        QCOMPARE(grid.currentRow(), -1);
    }

    void choosingARowAtTheLeftEdge()
    {
        QStandardItemModel model;
        fill(model, 3);
        DataGrid grid;
        grid.setModel(&model);
        grid.resize(300, 200);
        grid.show();
        // The click positions below come from laid-out cells and headers, so the grid must be on
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QSignalSpy selChange(&grid, &DataGrid::selChange);
        // A cell makes its row current but chooses nothing.
        const QRect cell = grid.visualRect(model.index(1, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(selChange.count(), 0);

        QHeaderView* selectors = grid.verticalHeader();
        // The point is the middle of the third row's header section, in the header viewport's own
        // coordinates. Row 1 is current from the cell click, so this click has to both move and
        // choose.
        const QPoint at(selectors->width() / 2, selectors->sectionViewportPosition(2) + selectors->sectionSize(2) / 2);
        QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(selChange.count(), 1);
        QCOMPARE(grid.currentRow(), 2);
        QVERIFY(grid.selectionModel()->isRowSelected(2, {}));
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
