#include "platform/ui/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {
bool g_busy = false;
}

void setBusyPointer(bool on)
{
    if (on == g_busy)
        return;
    g_busy = on;
    // A program without a screen (a command-line tool, a core test) has no
    // pointer to change.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool busyPointerOn()
{
    return g_busy;
}

} // namespace ui
