#include "platform/ui/Clock.h"

namespace ui {

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;

} // namespace

QDateTime now()
{
    return g_clock->now();
}

Timer::Timer(QObject* parent)
    : QObject(parent)
{
    if (g_clock->attach(this))
        m_clock = g_clock;
    else
        connect(&m_qtimer, &QTimer::timeout, this, &Timer::timeout);
}

Timer::~Timer()
{
    if (m_clock)
        m_clock->detach(this);
}

void Timer::setInterval(int ms)
{
    m_interval = ms;
    m_qtimer.setInterval(ms);   // restarts a running QTimer
    if (m_clock && m_active)
        m_clock->schedule(this);
}

void Timer::start()
{
    if (m_clock) {
        m_active = true;
        m_clock->schedule(this);
        return;
    }
    m_qtimer.setSingleShot(m_singleShot);
    m_qtimer.start();
}

void Timer::start(int ms)
{
    setInterval(ms);
    start();
}

void Timer::stop()
{
    m_active = false;
    m_qtimer.stop();
}

bool Timer::isActive() const
{
    return m_clock ? m_active : m_qtimer.isActive();
}

ManualClock::ManualClock(const QDateTime& start)
    : m_previous(g_clock)
    , m_start(start)
{
    g_clock = this;
}

ManualClock::~ManualClock()
{
    // Timers that outlive the clock stop for good.
    for (Timer* timer : std::as_const(m_timers)) {
        timer->m_clock = nullptr;
        timer->m_active = false;
    }
    g_clock = m_previous;
}

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsed);
}

void ManualClock::setNow(const QDateTime& time)
{
    m_start = time.addMSecs(-m_elapsed);
}

bool ManualClock::attach(Timer* timer)
{
    m_timers.append(timer);
    return true;
}

void ManualClock::detach(Timer* timer)
{
    m_timers.removeOne(timer);
}

void ManualClock::schedule(Timer* timer)
{
    // Like QTimer, a zero interval still waits for the next pass; here that
    // is the next millisecond.
    timer->m_due = m_elapsed + qMax(1, timer->m_interval);
    timer->m_order = m_nextOrder++;
}

void ManualClock::advance(qint64 ms)
{
    const qint64 end = m_elapsed + qMax<qint64>(0, ms);
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : std::as_const(m_timers)) {
            if (!timer->m_active || timer->m_due > end)
                continue;
            if (!next || timer->m_due < next->m_due
                || (timer->m_due == next->m_due && timer->m_order < next->m_order))
                next = timer;
        }
        if (!next)
            break;
        m_elapsed = next->m_due;
        // Reschedule before the tick: its handler may stop, restart or
        // delete the timer.
        if (next->m_singleShot)
            next->m_active = false;
        else
            next->m_due = m_elapsed + qMax(1, next->m_interval);
        Q_EMIT next->timeout();
    }
    // A handler may have advanced the clock itself, past this call's end.
    m_elapsed = qMax(m_elapsed, end);
}

int ManualClock::activeTimers() const
{
    int count = 0;
    for (const Timer* timer : m_timers)
        count += timer->m_active ? 1 : 0;
    return count;
}

} // namespace ui
