// The arrow-and-hourglass pointer shown while a command works. It is set and
// cleared absolutely (not counted), as the original pointer property was.
#pragma once

namespace ui {

void setBusyPointer(bool on);
bool busyPointerOn();

// Shows the busy pointer for a scope and restores the arrow however the
// scope is left. A command that means to keep the pointer past a message
// or window does so by ending the scope later, not by skipping the guard.
class BusyPointerGuard {
public:
    BusyPointerGuard() { setBusyPointer(true); }
    ~BusyPointerGuard() { setBusyPointer(false); }
    BusyPointerGuard(const BusyPointerGuard&) = delete;
    BusyPointerGuard& operator=(const BusyPointerGuard&) = delete;
};

} // namespace ui
