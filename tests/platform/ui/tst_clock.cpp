/*
 * Checks timers and the current time, both under a clock moved by hand and on the real system
 * clock. While a ManualClock exists, ui::now() gives its time and the timers started under it tick
 * inside advance(), so long stretches run without waiting. Their handlers run in the middle of
 * that call and may stop, restart or delete timers, or advance the clock further. The clock must
 * therefore exist before the timers start; when it goes, its timers stop and system time returns.
 */
#include "platform/ui/Clock.h"

#include <QtTest>
#include <memory>

using namespace ui;

class TestClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void manualClockRunsAnExamMinuteOfOneSecondTicks()
    {
        const QDateTime start(QDate(2024, 3, 1), QTime(8, 0));
        ManualClock clock(start);
        Timer timer;
        timer.setInterval(1000);
        QList<int> secondsAtTick;
        // Stores the time each handler sees. The values 1 to 60 checked below show that the clock
        // stands at the tick's own moment, not at the end of the advance.
        connect(&timer, &Timer::timeout, this, [&] { secondsAtTick << int(start.secsTo(ui::now())); });
        timer.start();

        clock.advanceSeconds(59);
        QCOMPARE(secondsAtTick.size(), 59);
        // Brings the clock to 59.999 s, one millisecond short of the sixtieth tick.
        clock.advance(999);
        QCOMPARE(secondsAtTick.size(), 59);
        clock.advance(1);
        QCOMPARE(secondsAtTick.size(), 60);
        QCOMPARE(secondsAtTick.first(), 1);
        QCOMPARE(secondsAtTick.last(), 60);
        QCOMPARE(ui::now(), start.addSecs(60));
        QVERIFY(timer.isActive());
    }

    // No ManualClock here, so the ticks come from the real event loop, which QTRY_COMPARE keeps
    // running while it waits. Stopping at 60 keeps the count from running past the value compared.
    void realTimerRunsSixtyShortTicks()
    {
        Timer timer;
        int ticks = 0;
        connect(&timer, &Timer::timeout, this, [&] {
            if (++ticks == 60)
                timer.stop();
        });
        timer.start(1);
        QTRY_COMPARE(ticks, 60);
        QVERIFY(!timer.isActive());
    }

    void ticksOfSeveralTimersComeInTimeOrder()
    {
        ManualClock clock;
        Timer slow, fast;
        QStringList log;
        connect(&slow, &Timer::timeout, this, [&] { log << "slow"; });
        connect(&fast, &Timer::timeout, this, [&] { log << "fast"; });
        slow.start(1000);
        fast.start(500);
        clock.advance(2000);
        // Fast is due at 500, 1000, 1500 and 2000, slow at 1000 and 2000. Where both are due at
        // once, slow, which was started first, comes first.
        QCOMPARE(log, (QStringList{"fast", "slow", "fast", "fast", "slow", "fast"}));
    }

    void handlersMayStopRestartOrDeleteTheirTimer()
    {
        ManualClock clock;
        Timer restarted;
        int restartedTicks = 0;
        connect(&restarted, &Timer::timeout, this, [&] {
            ++restartedTicks;
            restarted.start(3000);   // from now on every three seconds
        });
        restarted.start(1000);

        auto doomed = std::make_unique<Timer>();
        Timer* doomedRaw = doomed.get();
        int doomedTicks = 0;
        connect(doomedRaw, &Timer::timeout, this, [&] {
            ++doomedTicks;
            // Deletes the timer while its own signal is being delivered, so the clock must not
            // touch it after the handler returns.
            doomed.reset();
        });
        doomedRaw->start(500);

        Timer once;
        once.setSingleShot(true);
        int onceTicks = 0;
        connect(&once, &Timer::timeout, this, [&] { ++onceTicks; });
        once.start(100);

        // A tick due exactly at the end of the advance still counts, which makes the one at 10 s
        // the fourth.
        clock.advance(10000);   // restarted: 1, 4, 7, 10 s
        QCOMPARE(restartedTicks, 4);
        QCOMPARE(doomedTicks, 1);
        QCOMPARE(onceTicks, 1);
        QVERIFY(!once.isActive());
        // Only the restarted timer is left: one was deleted and the single shot ended itself.
        QCOMPARE(clock.activeTimers(), 1);
    }

    void handlerThatAdvancesTheClockNeverTurnsTimeBack()
    {
        ManualClock clock;
        const QDateTime start = ui::now();
        Timer timer;
        timer.setSingleShot(true);
        // The tick at 1000 moves the clock to 6000, past the 2000 the outer advance was heading
        // for. That outer call must then leave the time at 6000.
        connect(&timer, &Timer::timeout, this, [&] { clock.advance(5000); });   // a slow handler
        timer.start(1000);
        clock.advance(2000);
        QCOMPARE(start.msecsTo(ui::now()), qint64(6000));
    }

    // As QTimer does: a new interval on a running timer counts from the change.
    void newIntervalRestartsTheCount_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("firstTickAt");
        // The change comes at 600 ms, so the tick is due at 600 + 1000 = 1600 even though the
        // interval is the same; a count kept from the start would tick at 1000.
        QTest::newRow("same interval") << 1000 << 1600;
        QTest::newRow("shorter") << 300 << 900;
        QTest::newRow("longer") << 2000 << 2600;
    }
    void newIntervalRestartsTheCount()
    {
        QFETCH(int, interval);
        QFETCH(int, firstTickAt);
        ManualClock clock;
        const QDateTime start = ui::now();
        Timer timer;
        QList<qint64> ticks;
        connect(&timer, &Timer::timeout, this, [&] { ticks << start.msecsTo(ui::now()); });
        timer.start(1000);
        clock.advance(600);
        timer.setInterval(interval);
        clock.advance(3000);
        QVERIFY(!ticks.isEmpty());
        QCOMPARE(ticks.first(), qint64(firstTickAt));

        Timer idle;
        idle.setInterval(500);   // not started: stays off
        clock.advance(1000);
        QVERIFY(!idle.isActive());
    }

    void stoppedTimerDoesNotTick()
    {
        ManualClock clock;
        Timer timer;
        int ticks = 0;
        connect(&timer, &Timer::timeout, this, [&] { ++ticks; });
        timer.start(1000);
        // One tick at 1000; the stop comes at 1500, before the second would be due at 2000.
        clock.advance(1500);
        timer.stop();
        clock.advance(5000);
        QCOMPARE(ticks, 1);
    }

    void systemClockIsBackAfterTheManualOne()
    {
        // Declared outside the block so that the timer outlives the clock it was started under.
        std::unique_ptr<Timer> leftOver;
        {
            ManualClock clock(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
            clock.setNow(QDateTime(QDate(2010, 1, 1), QTime(12, 0)));
            QCOMPARE(ui::now(), QDateTime(QDate(2010, 1, 1), QTime(12, 0)));
            leftOver = std::make_unique<Timer>();
            leftOver->start(1000);
        }
        QVERIFY(!leftOver->isActive());
        // The two times are read one after the other, so a few seconds of difference are allowed.
        QVERIFY(qAbs(ui::now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
