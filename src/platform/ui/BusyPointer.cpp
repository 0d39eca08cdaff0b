/*
 * Keeps two independent states: a flag for the whole program, shown through Qt's override cursor,
 * and a list of windows whose own cursor was replaced. Callers are routed to one or the other by
 * whether they pass a widget, and the guard does the same for a scope. Closed windows are dropped
 * from the list before it is searched.
 */
#include "platform/ui/BusyPointer.h"

#include <QApplication>
#include <QCursor>
#include <QList>

namespace ui {

namespace {

// The windows showing it, with the pointer each had of its own before.
struct BusyWindow {
    QPointer<QWidget> window;
    bool hadOwnPointer = false;
    QCursor ownPointer;
};

QList<BusyWindow>& busyWindows()
{
    static QList<BusyWindow> windows;
    return windows;
}

bool g_wholeProgram = false;

// A program without windows (a command-line tool, a core test) has no
// pointer to change.
bool withWindows()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* modalWindowInFront()
{
    return withWindows() ? QApplication::activeModalWidget() : nullptr;
}

void dropClosedWindows()
{
    busyWindows().removeIf([](const BusyWindow& b) { return b.window.isNull(); });
}

qsizetype indexOf(const QWidget* window)
{
    const QList<BusyWindow>& windows = busyWindows();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (windows.at(i).window == window)
            return i;
    }
    return -1;
}

void setWholeProgram(bool on)
{
    // Qt stacks override cursors, so repeated calls must not push twice; one restore has to match
    // one set.
    if (on == g_wholeProgram)
        return;
    g_wholeProgram = on;
    if (!withWindows())
        return;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void setOverWindow(QWidget* window, bool on)
{
    dropClosedWindows();
    const qsizetype i = indexOf(window);
    // Already in the wanted state. Without this, a second "on" would save the busy cursor as the
    // window's own pointer.
    if (on == (i >= 0))
        return;
    if (on) {
        // Saved before setCursor(), which sets WA_SetCursor itself. The flag tells a pointer of
        // the window's own from an inherited one, which unsetCursor() brings back.
        busyWindows().append({window, window->testAttribute(Qt::WA_SetCursor), window->cursor()});
        window->setCursor(Qt::BusyCursor);
        return;
    }
    const BusyWindow b = busyWindows().takeAt(i);
    if (b.hadOwnPointer)
        window->setCursor(b.ownPointer);
    else
        window->unsetCursor();
}

} // namespace

void setBusyPointer(QWidget* widget, bool on)
{
    if (widget)
        setOverWindow(widget->window(), on);
    else
        setWholeProgram(on);
}

bool busyPointerOn(const QWidget* widget)
{
    if (!widget)
        return g_wholeProgram;
    dropClosedWindows();
    return indexOf(widget->window()) >= 0;
}

bool busyPointerOn()
{
    dropClosedWindows();
    return g_wholeProgram || !busyWindows().isEmpty();
}

void setBusyPointer(bool on)
{
    if (on) {
        setBusyPointer(modalWindowInFront(), true);
        return;
    }
    setWholeProgram(false);
    dropClosedWindows();
    while (!busyWindows().isEmpty())
        setOverWindow(busyWindows().constLast().window, false);
}

BusyPointerGuard::BusyPointerGuard(QWidget* window)
    : m_window(window)
    , m_wholeProgram(!window)
{
    setBusyPointer(window, true);
}

BusyPointerGuard::BusyPointerGuard()
    : BusyPointerGuard(modalWindowInFront())
{
}

BusyPointerGuard::~BusyPointerGuard()
{
    // m_window also turns null when its window is destroyed, so the flag decides; otherwise a
    // closed window would switch off the whole program's pointer.
    if (m_wholeProgram)
        setBusyPointer(nullptr, false);
    else if (m_window)
        setBusyPointer(m_window, false);
}

} // namespace ui
