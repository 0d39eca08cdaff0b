// Units and argument forms of the original forms: positions in twips (15 to
// a pixel), colours as &HBBGGRR numbers, mouse buttons and shift states as
// the original event handlers received them. Every window converts through
// this one module.
#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

class QWidget;

namespace ui {

inline constexpr int TwipsPerPixel = 15;

// The one rounding rule, for pixels and whole twips alike: to the nearest
// whole number, halves to the even neighbour (the original platform's
// rounding). A whole number of twips never lies half-way between two pixels,
// so twips to pixels is simply the nearest pixel: the layout tables' sizes
// read this way (13360 twips → 891 pixels).
int twipsToPixels(int twips);
int twipsToPixels(double twips);
// A computed place (1.6 times a size, a centre) in whole twips.
int roundTwips(double twips);
inline constexpr int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }
QRect twipsRect(int left, int top, int width, int height);

// Puts a child at a place given in twips and remembers the exact twips, so a
// later step that reads the place back (a magnified picture at left -3321,
// a dragged frame) gets the twips it set, not a rounded pixel times 15.
void placeTwips(QWidget* widget, int left, int top, int width, int height);
void moveTwips(QWidget* widget, int left, int top);
void resizeTwips(QWidget* widget, int width, int height);
// The remembered place in twips; the pixel geometry times 15 for a widget
// never placed in twips, or whose pixel geometry changed since.
QRect twipsGeometry(const QWidget* widget);

// &HBBGGRR (blue in the high byte) to a QColor and back.
QColor bgrColor(unsigned int bgr);
unsigned int bgrNumber(const QColor& colour);
// A colour setting as the original stored it: &HBBGGRR, or with the high bit
// set one of the system colours (&H8000000F button face, &H80000012 button
// text …), taken from the palette.
QColor oleColor(unsigned int value, const QPalette& palette);

// Mouse button (1 left, 2 right, 4 middle) and shift state (1 Shift, 2 Ctrl,
// 4 Alt) as the original handlers received them.
int vbButton(Qt::MouseButton button);
int vbButtons(Qt::MouseButtons buttons);
int vbShift(Qt::KeyboardModifiers modifiers);
// Key codes as the original platform numbered them (vbKeyF1 = 112, vbKeyEnd
// = 35 …); 0 for a key it had no code for.
int vbKeyCode(int qtKey);

} // namespace ui
