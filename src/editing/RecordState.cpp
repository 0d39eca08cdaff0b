/*
 * Switches a record window's controls between browsing and editing, turns keys into moves, draws
 * the move icons and runs database steps under a guard. BrowseButtons::apply sees only the flag it
 * is given, so the caller must call it whenever its RecordState changes. MoveForKey merely names a
 * move; testing the browse state and moving are left to the caller. Both runners catch db::Error
 * alone, and other exceptions pass through.
 */
#include "editing/RecordState.h"

#include "platform/db/DbLog.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>
#include <QWidget>

namespace editing {

void BrowseButtons::apply(bool browsing) const
{
    // The entries are QPointers, which turn null when their widget is destroyed; such entries are
    // skipped.
    for (QWidget* w : enabledInBrowse) {
        if (w)
            w->setEnabled(browsing);
    }
    for (QWidget* w : shownInBrowse) {
        if (w)
            w->setVisible(browsing);
    }
    for (QWidget* w : shownWhileEditing) {
        if (w)
            w->setVisible(!browsing);
    }
}

std::optional<RecordMove> MoveForKey(const QKeyEvent* event)
{
    constexpr int CtrlAlone = 2;
    // The whole mask is compared, not one bit, so Ctrl+Shift+PageUp counts as a plain PageUp. Home
    // and End ignore the modifiers.
    const bool ctrlAlone = ui::vbShift(event->modifiers()) == CtrlAlone;
    switch (event->key()) {
    case Qt::Key_Home:
        return RecordMove::First;
    case Qt::Key_End:
        return RecordMove::Last;
    case Qt::Key_PageUp:
        return ctrlAlone ? RecordMove::First : RecordMove::Previous;
    case Qt::Key_PageDown:
        return ctrlAlone ? RecordMove::Last : RecordMove::Next;
    default:
        return std::nullopt;
    }
}

namespace {

QPixmap MovePicture(RecordMove move, const QColor& ink)
{
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);

    const bool back = move == RecordMove::First || move == RecordMove::Previous;
    const bool bar = move == RecordMove::First || move == RecordMove::Last;
    // A triangle pointing right, mirrored for the backward moves.
    QPolygonF triangle{{5, 2}, {13, 8}, {5, 14}};
    QRectF barRect(13, 2, 2, 12);
    // Without a bar the triangle spans 4 to 12 instead of 5 to 13, which centres it in the 16
    // pixels.
    if (!bar)
        triangle.translate(-1, 0);
    // Each x becomes 16 - x: the tip moves from 13 to 3, and the bar from 13–15 to 1–3.
    if (back) {
        for (QPointF& pt : triangle)
            pt.setX(size - pt.x());
        barRect.moveLeft(size - barRect.right());
    }
    p.drawPolygon(triangle);
    if (bar)
        p.drawRect(barRect);
    // The painter has to release the pixmap before it is returned.
    p.end();
    return pixmap;
}

} // namespace

QIcon MoveButtonIcon(RecordMove move)
{
    QIcon icon(MovePicture(move, ui::bgrColor(ui::colour::Blue128)));
    // Disabled, the picture fades as a disabled caption does; the style's own
    // greying leaves the dark picture nearly as it was.
    icon.addPixmap(MovePicture(move, QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText)),
                   QIcon::Disabled);
    return icon;
}

bool RunReportingErrors(const char* routine, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), routine, e);
        ui::MsgBox(e.description());
        return false;
    }
}

void RunIgnoringErrors(const char* routine, const std::function<void()>& step)
{
    try {
        step();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), routine, e);
    }
}

} // namespace editing
