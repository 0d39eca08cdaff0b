// The clock and the timers. Windows read the time with ui::now() and count
// with ui::Timer; a test installs a ManualClock and advances it, so an exam
// minute of 60 one-second ticks runs at once.
#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>

namespace ui {

class Timer;

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

protected:
    friend class Timer;
    // A clock that drives timers itself takes the timers created while it is
    // installed; the system clock leaves them to QTimer.
    virtual bool attach(Timer*) { return false; }
    virtual void detach(Timer*) {}
    virtual void schedule(Timer*) {}
};

QDateTime now();

// A repeating (or single-shot) timer, driven by the clock installed when it
// was created.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    // A running timer starts counting the new interval afresh.
    void setInterval(int ms);
    int interval() const { return m_interval; }
    void setSingleShot(bool on) { m_singleShot = on; }
    bool isSingleShot() const { return m_singleShot; }

    void start();
    void start(int ms);
    void stop();
    bool isActive() const;

Q_SIGNALS:
    void timeout();

private:
    friend class ManualClock;

    QTimer m_qtimer;
    Clock* m_clock = nullptr;   // the clock that drives this timer; nullptr: QTimer does
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;      // under a driving clock
    qint64 m_due = 0;           // under a driving clock: its time of the next tick, in ms
    quint64 m_order = 0;        // under a driving clock: start order, for ticks due together
};

// Test double: installs itself for its lifetime. Time stands still until the
// test advances it; timers created meanwhile tick as it passes.
class ManualClock final : public Clock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    QDateTime now() const override;
    void setNow(const QDateTime& time);

    // Moves time forward, firing each due tick at its own time and in order.
    void advance(qint64 ms);
    void advanceSeconds(int seconds) { advance(qint64(seconds) * 1000); }
    int activeTimers() const;

protected:
    bool attach(Timer* timer) override;
    void detach(Timer* timer) override;
    void schedule(Timer* timer) override;

private:
    Clock* m_previous = nullptr;
    QDateTime m_start;
    qint64 m_elapsed = 0;
    quint64 m_nextOrder = 0;
    QList<Timer*> m_timers;
};

} // namespace ui
