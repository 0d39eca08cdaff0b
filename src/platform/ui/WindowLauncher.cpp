/*
 * Opens windows by name from a table of factories, modally or not. The free functions pass each
 * call to g_launcher, which is the Qt launcher unless a LauncherRecorder has put itself in its
 * place. A modal window's wish for a successor is kept in a frame on the opener's stack, so it can
 * still be read after the window is gone. A name has to be registered before it is asked for; an
 * unknown one gives a warning and no window.
 */
#include "platform/ui/WindowLauncher.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

const char* const NextWindowProperty = "brxNextWindow";

// The table is built at the first call, so registerWindow also works from another file's static
// initialisers, whatever their order.
QHash<QString, WindowFactory>& registry()
{
    static QHash<QString, WindowFactory> factories;
    return factories;
}

// One frame per modal window on screen, innermost last: where a window's
// request for the next window waits until its opener reads it, even when the
// window deleted itself on closing.
struct ModalFrame {
    // Only compared with other pointers, never dereferenced, so it may outlast the window.
    QWidget* window = nullptr;
    QString next;
};
QList<ModalFrame*> g_frames;

// Ends a local event loop when a window that is not a QDialog closes.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* window, QEventLoop* loop)
        : m_loop(loop)
    {
        window->installEventFilter(this);
        // Ends the loop also for a window that is deleted rather than closed.
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The quit waits for the next turn of the event loop, so the window finishes handling its
        // own event first. With the loop as context, the timer lapses if the loop is gone by then.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QTimer::singleShot(0, m_loop, &QEventLoop::quit);
        return false;
    }

private:
    QEventLoop* m_loop;
};

QWidget* defaultParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QWidget* createRealWindow(const QString& name, QWidget* parent)
{
    const auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        qWarning("ui::createWindow: no window registered as %s", qPrintable(name));
        return nullptr;
    }
    QWidget* window = (*it)(parent);
    if (window && window->objectName().isEmpty())
        window->setObjectName(name);
    return window;
}

QString showRealModal(const QString& name, QWidget* parent, const std::function<void(QWidget*)>& onShown)
{
    // Turns null if the window deletes itself while open; the delete at the end then does nothing.
    QPointer<QWidget> window = createRealWindow(name, parent ? parent : defaultParent());
    if (!window)
        return {};

    ModalFrame frame;
    frame.window = window;
    g_frames.append(&frame);

    if (onShown) {
        // Queued before the blocking call below and run by that call's event loop, which is how
        // onShown can act on an open modal window.
        QTimer::singleShot(0, window, [window, onShown] {
            if (window)
                onShown(window);
        });
    }
    if (auto* dialog = qobject_cast<QDialog*>(window.data())) {
        dialog->exec();
    } else {
        QEventLoop loop;
        CloseWatcher watcher(window, &loop);
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
        // If the window was deleted during show(), its quit has already passed and loop.exec()
        // would wait forever.
        if (window && window->isVisible())
            loop.exec();
    }

    // g_frames holds the address of a local variable, so the frame must be taken out before this
    // function returns.
    g_frames.removeOne(&frame);
    delete window.data();
    return frame.next;
}

class QtLauncher final : public Launcher {
public:
    QWidget* createWindow(const QString& name, QWidget* parent) override { return createRealWindow(name, parent); }
    QString showModal(const QString& name, QWidget* parent) override { return showRealModal(name, parent, {}); }
    QWidget* showModeless(const QString& name) override
    {
        QWidget* window = createRealWindow(name, nullptr);
        if (window) {
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
        }
        return window;
    }
};

QtLauncher g_qtLauncher;
// Set before any recorder exists, so it is never null.
Launcher* g_launcher = &g_qtLauncher;

} // namespace

void registerWindow(const QString& name, WindowFactory factory)
{
    registry().insert(name, std::move(factory));
}

bool isWindowRegistered(const QString& name)
{
    return registry().contains(name);
}

QWidget* createWindow(const QString& name, QWidget* parent)
{
    return g_launcher->createWindow(name, parent);
}

QString showModal(const QString& name, QWidget* parent)
{
    return g_launcher->showModal(name, parent);
}

void showModalChain(const QString& name, QWidget* parent)
{
    // If A requests B and B requests nothing, the calls return "B" and then "", which ends the
    // loop. Each window is deleted before the next one opens.
    QString next = name;
    while (!next.isEmpty())
        next = showModal(next, parent);
}

QWidget* showModeless(const QString& name)
{
    return g_launcher->showModeless(name);
}

QWidget* findOpenWindow(const QString& name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->objectName() == name)
            return window;
    }
    return nullptr;
}

void requestNextWindow(QWidget* self, const QString& name)
{
    if (!self)
        return;
    // self may be a control inside the window; frames are kept for top-level windows. A second
    // request replaces the first.
    QWidget* window = self->window();
    window->setProperty(NextWindowProperty, name);
    for (ModalFrame* frame : std::as_const(g_frames)) {
        if (frame->window == window)
            frame->next = name;
    }
}

QString nextWindowRequest(const QWidget* window)
{
    return window ? window->property(NextWindowProperty).toString() : QString();
}

LauncherRecorder::LauncherRecorder(Mode mode)
    : m_mode(mode)
    , m_previous(g_launcher)
{
    // Recorders may nest but must be destroyed in reverse order, as each puts back the launcher it
    // found.
    g_launcher = this;
}

LauncherRecorder::~LauncherRecorder()
{
    g_launcher = m_previous;
}

QWidget* LauncherRecorder::createWindow(const QString& name, QWidget* parent)
{
    m_opened << name;
    return m_mode == Mode::CreateReal ? createRealWindow(name, parent) : nullptr;
}

QString LauncherRecorder::showModal(const QString& name, QWidget* parent)
{
    m_opened << name;
    if (m_mode == Mode::CreateReal)
        return showRealModal(name, parent, m_onShown);
    if (m_onOpen)
        return m_onOpen(name);
    return m_next.isEmpty() ? QString() : m_next.dequeue();
}

QWidget* LauncherRecorder::showModeless(const QString& name)
{
    m_opened << name;
    if (m_mode != Mode::CreateReal)
        return nullptr;
    // Calls the Qt launcher directly, since going through g_launcher could come back here. Unlike
    // the modal case, onShown runs before this call returns.
    QWidget* window = g_qtLauncher.showModeless(name);
    if (window && m_onShown)
        m_onShown(window);
    return window;
}

} // namespace ui
