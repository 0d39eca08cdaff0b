// The screen's size in twips, as the original screen object gave it.
#pragma once

#include <QSize>

class QWidget;

namespace ui {

// The primary screen's size in pixels times 15; an invalid size when there
// is no screen to read, so callers use their documented fallbacks.
QSize screenSizeTwips();

// Whenever the window becomes active while the screen is at most
// `heightTwips` high (768 pixels by default), it moves up to the screen's
// top edge, so that a tall window stays whole on a small screen.
void keepAtTopOnSmallScreen(QWidget* window, int heightTwips = 11520);

// Test double: installed for its lifetime, reports the given size.
class ScreenSizeOverride {
public:
    explicit ScreenSizeOverride(QSize twips);
    ~ScreenSizeOverride();
    ScreenSizeOverride(const ScreenSizeOverride&) = delete;
    ScreenSizeOverride& operator=(const ScreenSizeOverride&) = delete;

    void setSize(QSize twips) { m_size = twips; }

private:
    friend QSize screenSizeTwips();
    ScreenSizeOverride* m_previous = nullptr;
    QSize m_size;
};

} // namespace ui
