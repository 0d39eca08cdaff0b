/*
 * Opens registered test windows by name and checks what the launcher returns, creates and deletes.
 * A window type is a factory registered under a name; showModal builds a window from it, runs it
 * until it closes and returns the name passed to requestNextWindow, and showModalChain goes on
 * with that name until it is empty. The test windows close themselves from a timer, so the modal
 * loops end without a user. Two globals record creations and showings and are reset before each
 * test. The last tests put a LauncherRecorder in front of the launcher.
 */
#include "platform/ui/WindowLauncher.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using namespace ui;

namespace {

// Counts constructor calls of ClosingWindow, which shows whether the launcher built a real window
// or only recorded the name.
int g_created = 0;
// Names in the order in which the windows' timers fired, used to check the sequence of a chain.
QStringList g_shown;

// A window that, once on screen, asks for `next` (when given) and closes.
class ClosingWindow : public QDialog {
public:
    // An empty next name means the window asks for nothing, which ends a chain.
    ClosingWindow(const QString& next, bool deleteOnClose, QWidget* parent)
        : QDialog(parent)
    {
        ++g_created;
        if (deleteOnClose)
            setAttribute(Qt::WA_DeleteOnClose);
        // A zero timer fires only once an event loop runs, so the window is already in its modal
        // loop when it closes. The name is read then and not in the constructor, because the
        // launcher can set it only after the factory returns. With this as context, the timer dies
        // with the window.
        QTimer::singleShot(0, this, [this, next] {
            g_shown << objectName();
            if (!next.isEmpty())
                requestNextWindow(this, next);
            close();
        });
    }
};

} // namespace

class TestWindowLauncher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Registered once for all tests: FrmA asks for FrmB, and FrmB asks for nothing, so a chain
        // from FrmA ends after two windows.
        registerWindow("FrmA", [](QWidget* p) { return new ClosingWindow("FrmB", false, p); });
        registerWindow("FrmB", [](QWidget* p) { return new ClosingWindow({}, false, p); });
        registerWindow("FrmSelfDeleting", [](QWidget* p) { return new ClosingWindow("FrmB", true, p); });
        registerWindow("FrmPlain", [](QWidget* p) {
            // A plain QWidget has no exec() of its own, so the launcher must supply the modal
            // wait. Qt::Window keeps it a top-level window even with a parent.
            auto* w = new QWidget(p, Qt::Window);
            QTimer::singleShot(0, w, [w] { requestNextWindow(w, "FrmB"); w->close(); });
            return w;
        });
    }
    void init()
    {
        g_created = 0;
        g_shown.clear();
    }

    void modalWindowReturnsItsNextWindowRequestAndIsDeleted()
    {
        // QPointer becomes null when the dialog is deleted, which proves the launcher freed it
        // without touching a dead pointer.
        QPointer<QDialog> seen;
        registerWindow("FrmWatched", [&seen](QWidget* p) {
            auto* w = new ClosingWindow("FrmB", false, p);
            seen = w;
            return w;
        });
        QCOMPARE(showModal("FrmWatched"), QStringLiteral("FrmB"));
        QVERIFY(seen.isNull());
        QCOMPARE(g_shown, QStringList{"FrmWatched"});   // objectName defaults to the registered name
    }

    void windowWithoutRequestReturnsEmpty()
    {
        QCOMPARE(showModal("FrmB"), QString());
    }

    void everyOpeningIsAFreshInstance()
    {
        showModal("FrmB");
        showModal("FrmB");
        QCOMPARE(g_created, 2);
    }

    void requestSurvivesAWindowThatDeletesItself()
    {
        // The window is deleted by its own close, so the request must be kept somewhere that
        // outlives it.
        QCOMPARE(showModal("FrmSelfDeleting"), QStringLiteral("FrmB"));
    }

    void plainWidgetRunsModallyToo()
    {
        QCOMPARE(showModal("FrmPlain"), QStringLiteral("FrmB"));
    }

    void chainOpensEachRequestedWindow()
    {
        showModalChain("FrmA");
        QCOMPARE(g_shown, (QStringList{"FrmA", "FrmB"}));
    }

    void unknownNameOpensNothing()
    {
        // Must stand before the call. The test also fails if this exact warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, "ui::createWindow: no window registered as FrmNone");
        QCOMPARE(showModal("FrmNone"), QString());
    }

    void modelessWindowIsFoundAndDeletedOnClose()
    {
        registerWindow("FrmMain", [](QWidget* p) { return new QWidget(p, Qt::Window); });
        QPointer<QWidget> main = showModeless("FrmMain");
        QVERIFY(main);
        QCOMPARE(findOpenWindow("FrmMain"), main.data());
        main->close();
        // Deletion on close may be deferred to the event loop, so the check is repeated while
        // events are processed.
        QTRY_VERIFY(main.isNull());
        QCOMPARE(findOpenWindow("FrmMain"), nullptr);
    }

    void recorderRecordsNamesAndAnswersScriptedRequests()
    {
        {
            LauncherRecorder recorder;
            // Only the first showModal gets this answer; the second finds the queue empty and
            // returns an empty name.
            recorder.queueNext("FrmB");
            QCOMPARE(showModal("FrmA"), QStringLiteral("FrmB"));
            QCOMPARE(showModal("FrmA"), QString());
            QCOMPARE(showModeless("FrmMain"), nullptr);
            QCOMPARE(createWindow("FrmB"), nullptr);
            QCOMPARE(recorder.opened(), (QStringList{"FrmA", "FrmA", "FrmMain", "FrmB"}));
            // By default the recorder notes names without calling the factories, so nothing was
            // constructed by the four calls.
            QCOMPARE(g_created, 0);

            recorder.clear();
            // Answers by name instead of from the queue: FrmA leads to FrmB, and FrmB gives an
            // empty name, which stops the chain.
            recorder.setOnOpen([](const QString& name) { return name == "FrmA" ? QStringLiteral("FrmB") : QString(); });
            showModalChain("FrmA");
            QCOMPARE(recorder.opened(), (QStringList{"FrmA", "FrmB"}));
        }
        // The real launcher is back.
        QCOMPARE(showModal("FrmA"), QStringLiteral("FrmB"));
        // One creation, not two: showModal returns the requested name but leaves opening it to the
        // caller.
        QCOMPARE(g_created, 1);
    }

    void recorderCanOpenRealWindowsAndLetTheTestDriveThem()
    {
        // This dialog never closes by itself, so the callback below has to close it or showModal
        // would not return.
        registerWindow("FrmStays", [](QWidget* p) { return new QDialog(p); });
        // In this mode the names are still recorded, but the registered factory runs and the
        // window is really shown.
        LauncherRecorder recorder(LauncherRecorder::Mode::CreateReal);
        QString shownName;
        bool wasModal = false;
        recorder.setOnShown([&](QWidget* window) {
            shownName = window->objectName();
            // Noted inside the callback, since the window is modal only while showModal is
            // waiting.
            wasModal = window->isModal() && QApplication::activeModalWidget() == window;
            // The request goes in before close(), while the window is certain to exist.
            requestNextWindow(window, "FrmB");
            window->close();
        });
        QCOMPARE(showModal("FrmStays"), QStringLiteral("FrmB"));
        QCOMPARE(shownName, QStringLiteral("FrmStays"));
        QVERIFY(wasModal);
        QCOMPARE(recorder.opened(), QStringList{"FrmStays"});
    }
};

QTEST_MAIN(TestWindowLauncher)
#include "tst_windowlauncher.moc"
