// The screen's size in twips, as the original screen object gave it.
#pragma once

#include <QSize>

namespace ui {

// The primary screen's size in pixels times 15; an invalid size when there
// is no screen to read, so callers use their documented fallbacks.
QSize screenSizeTwips();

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
