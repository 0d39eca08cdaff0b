// Stand-in for the forms' line control: a straight line between two points
// given in twips in its container's coordinates, solid or dotted. It takes no
// mouse input, so a click falls through to what lies beneath it.
#pragma once

#include <QPoint>
#include <QWidget>

namespace ui {

class LineShape : public QWidget {
    Q_OBJECT
public:
    explicit LineShape(QWidget* parent = nullptr);

    // The end points in twips; the widget covers the line's bounding box.
    void setPoints(int x1, int y1, int x2, int y2);
    int X1() const { return m_from.x(); }
    int Y1() const { return m_from.y(); }
    int X2() const { return m_to.x(); }
    int Y2() const { return m_to.y(); }

    void setDotted(bool dotted);
    bool dotted() const { return m_dotted; }
    // &HBBGGRR; black by default.
    void setLineColour(unsigned bgr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
    bool m_dotted = false;
    unsigned m_colour = 0;
};

} // namespace ui
