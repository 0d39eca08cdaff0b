#include "platform/ui/BusyPointer.h"

#include <QGuiApplication>
#include <QtTest>

using namespace ui;

namespace {

Qt::CursorShape overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// A command with an early return, as the windows' handlers have.
int busyCommand(bool stopEarly, Qt::CursorShape* shapeWhileWorking)
{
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
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void guardRestoresArrowWhenAnExceptionLeaves()
    {
        try {
            BusyPointerGuard busy;
            throw 1;
        } catch (int) {
        }
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void setAndClearAreAbsolute()
    {
        setBusyPointer(true);
        setBusyPointer(true);
        QVERIFY(busyPointerOn());
        setBusyPointer(false);
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        setBusyPointer(false);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void innerClearEndsTheBusyPointerAtOnce()
    {
        BusyPointerGuard outer;
        setBusyPointer(false);   // the original cleared it absolutely, mid-command
        QVERIFY(!busyPointerOn());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TestBusyPointer)
#include "tst_busypointer.moc"
