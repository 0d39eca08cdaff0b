#include "platform/ui/Screen.h"

#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {
ScreenSizeOverride* g_override = nullptr;
}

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
