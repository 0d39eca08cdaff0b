/*
 * Checks that the busy pointer appears and goes away again for the whole program, for one window
 * and for a modal dialog. BusyPointerGuard turns it on for a scope and setBusyPointer() switches
 * it directly; the tests read the result through busyPointerOn() and through Qt's own cursors.
 * With no window named and no modal window open, it is the application's override cursor; with a
 * window named, it is that window's cursor. This state outlives a single test, so each test has to
 * end with the pointer off.
 */
#include "platform/ui/BusyPointer.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

using namespace ui;

namespace {

// Qt returns null when no override is set; the arrow stands for that case.
Qt::CursorShape overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// A command with an early return, as the windows' handlers have.
int busyCommand(bool stopEarly, Qt::CursorShape* shapeWhileWorking)
{
    // The guard has to live before the shape is read, and its destructor ends the busy pointer on
    // both returns below.
    BusyPointerGuard busy;
    *shapeWhileWorking = overrideShape();
    if (stopEarly)
        return 1;
    return 2;
}

} // namespace

class TestBusyPointer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guardRestoresArrowOnEveryReturnPath_data()
    {
        QTest::addColumn<bool>("stopEarly");
        QTest::newRow("early return") << true;
        QTest::newRow("normal end") << false;
    }
    void guardRestoresArrowOnEveryReturnPath()
    {
        QFETCH(bool, stopEarly);
        Qt::CursorShape during = Qt::ArrowCursor;
        busyCommand(stopEarly, &during);
        QCOMPARE(during, Qt::BusyCursor);
        // Both are checked because they could part: the flag might be off while an override cursor
        // is still in place.
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void guardRestoresArrowWhenAnExceptionLeaves()
    {
        try {
            BusyPointerGuard busy;
            // Unwinding destroys the guard before the handler is entered, so the pointer is
            // already off after the catch.
            throw 1;
        } catch (int) {
        }
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void setAndClearAreAbsolute()
    {
        setBusyPointer(true);
        // Qt keeps override cursors on a stack, so two plain pushes would need two pops. Here one
        // clear must undo both sets, and a further clear must do no harm.
        setBusyPointer(true);
        QVERIFY(busyPointerOn());
        setBusyPointer(false);
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        setBusyPointer(false);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void windowPointerLeavesOtherWindowsAlone()
    {
        QWidget main;
        auto* control = new QWidget(&main);
        QWidget opened;
        {
            BusyPointerGuard busy(control);   // a control stands for its window
            QCOMPARE(main.cursor().shape(), Qt::BusyCursor);
            QVERIFY(busyPointerOn(&main));
            QVERIFY(busyPointerOn());
            QVERIFY(!busyPointerOn(&opened));
            QCOMPARE(opened.cursor().shape(), Qt::ArrowCursor);
            // An override cursor would cover the opened window too, so a busy pointer for one
            // window must not use it.
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        }
        QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!busyPointerOn());
    }

    void windowGetsItsOwnPointerBack()
    {
        QWidget main;
        main.setCursor(Qt::PointingHandCursor);
        setBusyPointer(&main, true);
        // The second set must not remember the busy cursor as the window's own, or the clear would
        // give that back instead of the hand.
        setBusyPointer(&main, true);
        QCOMPARE(main.cursor().shape(), Qt::BusyCursor);
        setBusyPointer(&main, false);
        QCOMPARE(main.cursor().shape(), Qt::PointingHandCursor);
        setBusyPointer(&main, false);
        QCOMPARE(main.cursor().shape(), Qt::PointingHandCursor);
    }

    void closedWindowLeavesNothingBehind()
    {
        auto* main = new QWidget;
        setBusyPointer(main, true);
        // Deleted while still busy, with no clear: the window must drop out of the count by
        // itself.
        delete main;
        QVERIFY(!busyPointerOn());
    }

    // Callers that name no window: the modal window in front takes it, and
    // a clear ends it everywhere.
    void withoutWindowTheModalWindowTakesIt()
    {
        QWidget main;
        setBusyPointer(&main, true);
        QDialog dialog;
        bool overDialog = false;
        bool wholeProgram = true;
        // exec() blocks, so the check runs from a timer inside the dialog's event loop. The lambda
        // only records results; a failing QVERIFY there would return before accept() and leave the
        // dialog open.
        QTimer::singleShot(0, &dialog, [&] {
            BusyPointerGuard busy;
            overDialog = busyPointerOn(&dialog);
            wholeProgram = QGuiApplication::overrideCursor() != nullptr;
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(overDialog);
        QVERIFY(!wholeProgram);
        QVERIFY(!busyPointerOn(&dialog));
        // The guard's end lifted the dialog's pointer only; the one set on main by name stays
        // until the clear without a window ends it.
        QVERIFY(busyPointerOn(&main));
        setBusyPointer(false);
        QVERIFY(!busyPointerOn());
        QCOMPARE(main.cursor().shape(), Qt::ArrowCursor);
    }

    void innerClearEndsTheBusyPointerAtOnce()
    {
        BusyPointerGuard outer;
        // The guard is still alive here: guards aren't counted, and its destructor later finds the
        // pointer already off.
        setBusyPointer(false);   // the original cleared it absolutely, mid-command
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TestBusyPointer)
#include "tst_busypointer.moc"
