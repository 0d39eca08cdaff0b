// The system beep. Tests count beeps with a BeepCounter.
#pragma once

namespace ui {

void beep();

// Test double: installed for its lifetime, counts beeps instead of sounding them.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    friend void beep();
    BeepCounter* m_previous = nullptr;
    int m_count = 0;
};

} // namespace ui
