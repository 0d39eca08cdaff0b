// Units and colours of the original forms: positions in twips (15 to a
// pixel) and colours as &HBBGGRR numbers.
#pragma once

#include <QColor>
#include <QRect>

namespace ui {

inline constexpr int TwipsPerPixel = 15;

inline constexpr int twipsToPixels(int twips) { return twips / TwipsPerPixel; }
inline constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// &HBBGGRR (blue in the high byte) to a QColor.
inline QColor bgrColor(unsigned int bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace ui
