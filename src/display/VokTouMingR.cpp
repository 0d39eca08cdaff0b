/*
 * Makes a widget's background see-through by changing its palette, and does the same for a scroll
 * area's viewport, a separate widget.
 */
#include "display/VokTouMingR.h"

#include <QAbstractScrollArea>
#include <QPalette>
#include <QWidget>

namespace {

void clearBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    // Each colour group is set, so the background stays transparent when the window is inactive or
    // the control disabled.
    for (const auto role : {QPalette::Base, QPalette::Window}) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, Qt::transparent);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(false);
}

} // namespace

void MakeWindowTransparent(QWidget* control)
{
    if (!control)
        return;
    clearBackground(control);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        clearBackground(area->viewport());
}
