// The line control: its box follows the end points in twips, it paints the
// line in its style, and clicks fall through to what lies beneath.
#include "platform/ui/LineShape.h"
#include "platform/ui/Twips.h"

#include <QImage>
#include <QMouseEvent>
#include <QtTest>

namespace {

// Counts the presses that reach it, which tells whether a control lying on top let the click
// through.
class Surface : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

class TestLineShape : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxFollowsPoints_data()
    {
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QRect>("geometry");
        // 240, 720 and 10080 twips are 16, 48 and 672 pixels. Both ends belong to the line, so the
        // width is 672 - 16 + 1 = 657 and the height is 1.
        QTest::newRow("horizontal") << QRect(240, 720, 10080, 720) << QRect(16, 48, 657, 1);
        // The first point is the lower one: y runs from 540 up to 32 pixels. The box still starts
        // at the smaller value and is 540 - 32 + 1 = 509 high.
        QTest::newRow("vertical, drawn upwards") << QRect(9480, 8100, 9480, 480) << QRect(632, 32, 1, 509);
        QTest::newRow("left of the window") << QRect(-120, 0, -120, 11520) << QRect(-8, 0, 1, 769);
    }
    void boxFollowsPoints()
    {
        QFETCH(QRect, twips);   // x1, y1 as the top-left, x2, y2 as the "size"
        QFETCH(QRect, geometry);
        ui::LineShape line;
        line.setPoints(twips.x(), twips.y(), twips.width(), twips.height());
        QCOMPARE(line.geometry(), geometry);
        // The end points must come back in twips and in the order given, even where the box had to
        // swap them.
        QCOMPARE(QRect(line.X1(), line.Y1(), line.X2(), line.Y2()), twips);
    }

    void paintsSolidAndDotted()
    {
        ui::LineShape line;
        line.setPoints(0, 0, 600, 0);
        // The low byte is red, so this is not the usual RGB order, in which 0x0000FF would be
        // blue.
        line.setLineColour(0x0000FF);   // red
        QImage solid = line.grab().toImage();
        QCOMPARE(solid.pixelColor(5, 0), QColor(255, 0, 0));
        QCOMPARE(solid.pixelColor(6, 0), QColor(255, 0, 0));

        line.setDotted(true);
        QImage dotted = line.grab().toImage();
        int gaps = 0;
        // Counts pixels in the line's single row that are not red. Any gap shows that the dotted
        // style was painted.
        for (int x = 0; x < dotted.width(); ++x)
            gaps += dotted.pixelColor(x, 0) != QColor(255, 0, 0) ? 1 : 0;
        QVERIFY(gaps > 0);
    }

    void clicksFallThrough()
    {
        Surface surface;
        surface.resize(200, 100);
        auto* line = new ui::LineShape(&surface);
        line->setPoints(0, 750, 3000, 750);
        surface.show();
        // 750 twips is 50 pixels, so the point lies on the line. `childAt` skips children that are
        // transparent for mouse events, hence no child is found there.
        QCOMPARE(surface.childAt(QPoint(10, 50)), nullptr);
        QTest::mouseClick(&surface, Qt::LeftButton, {}, QPoint(10, 50));
        QCOMPARE(surface.presses, 1);
    }
};

QTEST_MAIN(TestLineShape)
#include "tst_lineshape.moc"
