// The movable answer frame: pressed on its own surface, dragged as an
// outline and dropped on the window or on one of the question's controls,
// where the grabbed point lands on the drop point.
#include "study/FrmKuanPing.h"

#include "display/VokSetWeiZhi.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/Twips.h"
#include "study/StudyMarking.h"

#include <QGroupBox>
#include <QLineF>
#include <QRubberBand>

#include <algorithm>

namespace {

QPoint toTwips(const QPoint& pixels)
{
    return pixels * ui::TwipsPerPixel;
}

// The point (pixels in the line's container) lies on the drawn line.
bool onLine(const ui::LineShape* line, const QPoint& at)
{
    const QPointF from(ui::twipsToPixels(line->X1()), ui::twipsToPixels(line->Y1()));
    const QPointF to(ui::twipsToPixels(line->X2()), ui::twipsToPixels(line->Y2()));
    const QPointF along = to - from;
    const double length2 = QPointF::dotProduct(along, along);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(QPointF(at) - from, along) / length2, 0.0, 1.0) : 0.0;
    return QLineF(QPointF(at), from + t * along).length() < 1.0;
}

} // namespace

void FrmKuanPing::FrameHuiDa_MouseDown(int x, int y)
{
    m_grabX = x;
    m_grabY = y;
}

void FrmKuanPing::beginFrameDrag(const QPoint& pressPixels)
{
    const QPoint grab = toTwips(pressPixels);
    FrameHuiDa_MouseDown(grab.x(), grab.y());
    m_dragging = true;
    if (!m_outline)
        m_outline = new QRubberBand(QRubberBand::Rectangle, this);
    m_outline->setGeometry(FrameHuiDa->geometry());
    m_outline->show();
    m_outline->raise();
}

void FrmKuanPing::dragFrameOutline(const QPoint& globalPixels)
{
    if (!m_outline)
        return;
    const QPoint grab(ui::twipsToPixels(m_grabX), ui::twipsToPixels(m_grabY));
    m_outline->move(mapFromGlobal(globalPixels) - grab);
}

void FrmKuanPing::endFrameDrag(const QPoint& globalPixels)
{
    m_dragging = false;
    if (m_outline)
        m_outline->hide();
    QWidget* target = dropTargetAt(globalPixels);
    if (!target)
        return;
    const QPoint at = toTwips(target->mapFromGlobal(globalPixels));
    AnswerFrameDropped(target, at.x(), at.y());
}

// The control under the point, or the window when the point is on its bare
// surface; nullptr off the window.
QWidget* FrmKuanPing::dropTargetAt(const QPoint& globalPixels) const
{
    const QPoint local = mapFromGlobal(globalPixels);
    if (!rect().contains(local))
        return nullptr;
    QWidget* w = childAt(local);
    while (w && w != this && !m_controls.contains(w))
        w = w->parentWidget();
    if (w && w != this)
        return w;
    // The lines take no mouse input, so childAt passes over them: a drop on
    // one lands on the line, not on the bare surface.
    for (ui::LineShape* line : {LineA, LineB}) {
        if (!line->isHidden() && onLine(line, local))
            return line;
    }
    return const_cast<FrmKuanPing*>(this);
}

void FrmKuanPing::AnswerFrameDropped(QWidget* target, int x, int y)
{
    QPoint topLeft;
    if (target == this) {
        topLeft = QPoint(x - m_grabX, y - m_grabY);
    } else if (m_dropTargets.contains(target)) {
        const QRect place = ui::twipsGeometry(target);
        topLeft = QPoint(place.x() + x - m_grabX, place.y() + y - m_grabY);
    } else {
        return;
    }
    ui::moveTwips(FrameHuiDa, topLeft.x(), topLeft.y());
    KeepAnswerFrameOnForm();
}

void FrmKuanPing::KeepAnswerFrameOnForm()
{
    const QRect frame = ui::twipsGeometry(FrameHuiDa);
    const QPoint kept = KeepFrameOnForm(frame.topLeft(), frame.width(), frame.height(), formWidth(), formHeight());
    ui::moveTwips(FrameHuiDa, kept.x(), kept.y());
}
