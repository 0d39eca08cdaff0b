/*
 * Measures the primary screen in twips and moves registered windows to the top edge when they are
 * activated on a low screen. The size is read anew at each activation, so an override or a changed
 * resolution applies to windows already registered. Overrides nest through g_override and must be
 * destroyed in reverse order of creation.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

ScreenSizeOverride* g_override = nullptr;

class TopOnSmallScreen : public QObject {
public:
    TopOnSmallScreen(QWidget* window, int heightTwips)
        : QObject(window)
        , m_window(window)
        , m_height(heightTwips)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowActivate) {
            const QSize screen = screenSizeTwips();
            // An invalid size has a height of -1, which would pass the height test without the
            // isValid() check.
            if (screen.isValid() && screen.height() <= m_height && m_window->y() != 0)
                m_window->move(m_window->x(), 0);
        }
        return false;
    }

private:
    QWidget* m_window;
    int m_height;
};

} // namespace

QSize screenSizeTwips()
{
    if (g_override)
        return g_override->m_size;
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    const QSize pixels = screen->size();
    return QSize(pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height()));
}

void keepAtTopOnSmallScreen(QWidget* window, int heightTwips)
{
    // The window becomes the filter's parent and deletes it, so `window` must not be null.
    new TopOnSmallScreen(window, heightTwips);
}

ScreenSizeOverride::ScreenSizeOverride(QSize twips)
    : m_previous(g_override)
    , m_size(twips)
{
    g_override = this;
}

ScreenSizeOverride::~ScreenSizeOverride()
{
    g_override = m_previous;
}

} // namespace ui
