// The arrow-and-hourglass pointer shown while a command works. It is set and
// cleared absolutely (not counted), as the original pointer property was.
//
// A command shows it over the window that runs it: that window and its
// controls. A window the command opens meanwhile is a window of its own and
// shows its normal pointer.
#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// Over the window of `widget` (nullptr: over the whole program).
void setBusyPointer(QWidget* widget, bool on);
bool busyPointerOn(const QWidget* widget);
// True while it shows anywhere.
bool busyPointerOn();

// Without a window: on over the modal window in front (the whole program
// when there is none); off everywhere. Windows pass themselves instead.
void setBusyPointer(bool on);

// Shows the busy pointer for a scope and restores the arrow however the
// scope is left. A command that means to keep the pointer past a message
// or window does so by ending the scope later, not by skipping the guard.
class BusyPointerGuard {
public:
    // Over the window running the command.
    explicit BusyPointerGuard(QWidget* window);
    // Over the modal window in front, as setBusyPointer(true).
    BusyPointerGuard();
    ~BusyPointerGuard();
    BusyPointerGuard(const BusyPointerGuard&) = delete;
    BusyPointerGuard& operator=(const BusyPointerGuard&) = delete;

private:
    QPointer<QWidget> m_window;
    bool m_wholeProgram = false;
};

} // namespace ui
