/*
 * Draws a one-pixel line inside a widget sized to the line's bounding box. The end points stay in
 * twips in the container's coordinates; setPoints derives the geometry from them and paintEvent
 * converts them again for drawing.
 */
#include "platform/ui/LineShape.h"

#include "platform/ui/Twips.h"

#include <QPainter>

namespace ui {

LineShape::LineShape(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LineShape::setPoints(int x1, int y1, int x2, int y2)
{
    m_from = QPoint(x1, y1);
    m_to = QPoint(x2, y2);
    // One pixel more than the box, so a horizontal or vertical line has room.
    const int left = qMin(x1, x2);
    const int top = qMin(y1, y2);
    setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(qAbs(x2 - x1)) + 1,
                twipsToPixels(qAbs(y2 - y1)) + 1);
    update();
}

void LineShape::setDotted(bool dotted)
{
    m_dotted = dotted;
    update();
}

void LineShape::setLineColour(unsigned bgr)
{
    m_colour = bgr;
    update();
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(bgrColor(m_colour), 1, m_dotted ? Qt::DotLine : Qt::SolidLine));
    // The same corner that setPoints passed to setGeometry, so subtracting it turns container
    // pixels into widget pixels. Ends (300,100) and (100,500) give the corner (100,100), and the
    // line still runs from top right to bottom left.
    const QPoint origin(twipsToPixels(qMin(m_from.x(), m_to.x())), twipsToPixels(qMin(m_from.y(), m_to.y())));
    painter.drawLine(QPoint(twipsToPixels(m_from.x()), twipsToPixels(m_from.y())) - origin,
                     QPoint(twipsToPixels(m_to.x()), twipsToPixels(m_to.y())) - origin);
}

} // namespace ui
