// Opening windows by name. Every window is registered once at start-up with a
// factory; openers ask for it by name and always get a fresh instance, so a
// window never reaches into another folder's classes. Tests install a
// LauncherRecorder to see which windows were asked for.
#pragma once

#include <QString>
#include <QStringList>
#include <QQueue>
#include <functional>

class QWidget;

namespace ui {

using WindowFactory = std::function<QWidget*(QWidget* parent)>;

void registerWindow(const QString& name, WindowFactory factory);
bool isWindowRegistered(const QString& name);

// A fresh, unshown instance (nullptr for an unknown name or under a recorder).
QWidget* createWindow(const QString& name, QWidget* parent = nullptr);

// Opens a fresh instance modally and returns when it closes; the window is
// deleted by then. The result is the window's request for another window
// (requestNextWindow), "" when it made none or the name is unknown. With no
// parent the window opens over the window in front.
QString showModal(const QString& name, QWidget* parent = nullptr);

// Opens the named window, then each window that the one before requested,
// until one closes without a request.
void showModalChain(const QString& name, QWidget* parent = nullptr);

// Shows a fresh instance without modality (the main window). It deletes
// itself when closed.
QWidget* showModeless(const QString& name);

// The open window with that name, if any: lets one window refresh another
// that is already open.
QWidget* findOpenWindow(const QString& name);

// Called by a window that unloads itself and wants another window opened in
// its place: the request goes back to the opener once the window has closed.
// The window closes itself afterwards.
void requestNextWindow(QWidget* self, const QString& name);
QString nextWindowRequest(const QWidget* window);

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual QWidget* createWindow(const QString& name, QWidget* parent) = 0;
    virtual QString showModal(const QString& name, QWidget* parent) = 0;
    virtual QWidget* showModeless(const QString& name) = 0;
};

// Test double: records every window asked for (createWindow, showModal and
// showModeless alike). In Record mode nothing is created: showModal answers
// from setOnOpen, else from the queued "next" requests, else "". In
// CreateReal mode the real windows open and setOnShown runs once each is on
// screen, so a test can drive a modal window and close it.
class LauncherRecorder final : public Launcher {
public:
    enum class Mode { Record, CreateReal };

    explicit LauncherRecorder(Mode mode = Mode::Record);
    ~LauncherRecorder() override;
    LauncherRecorder(const LauncherRecorder&) = delete;
    LauncherRecorder& operator=(const LauncherRecorder&) = delete;

    const QStringList& opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

    void queueNext(const QString& next) { m_next.enqueue(next); }
    void setOnOpen(std::function<QString(const QString& name)> onOpen) { m_onOpen = std::move(onOpen); }
    void setOnShown(std::function<void(QWidget* window)> onShown) { m_onShown = std::move(onShown); }

    QWidget* createWindow(const QString& name, QWidget* parent) override;
    QString showModal(const QString& name, QWidget* parent) override;
    QWidget* showModeless(const QString& name) override;

private:
    Mode m_mode;
    Launcher* m_previous = nullptr;
    QStringList m_opened;
    QQueue<QString> m_next;
    std::function<QString(const QString&)> m_onOpen;
    std::function<void(QWidget*)> m_onShown;
};

} // namespace ui
