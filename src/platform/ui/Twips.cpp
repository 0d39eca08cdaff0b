/*
 * Converts positions, colours, mouse buttons, modifiers and keys between the forms' numbers and
 * Qt's. A placed widget carries two dynamic properties: the exact twips requested and the pixels
 * they became. placeTwips() writes both, while moveTwips() and resizeTwips() read the place
 * through twipsGeometry() and place the widget again, so repeated steps do not gather rounding
 * errors.
 */
#include "platform/ui/Twips.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

constexpr const char* TwipsProperty = "brxTwipsGeometry";
constexpr const char* PixelsProperty = "brxTwipsPixels";

} // namespace

int twipsToPixels(int twips)
{
    // The division must be done in double: 13360 / 15 is 890.67 and rounds to 891, where integer
    // division would cut it to 890.
    return roundTwips(double(twips) / TwipsPerPixel);
}

int twipsToPixels(double twips)
{
    return roundTwips(twips / TwipsPerPixel);
}

int roundTwips(double twips)
{
    // So 2.5 becomes 2 and 3.5 becomes 4.
    return int(std::nearbyint(twips));   // the default rounding mode: halves to even
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Each value is rounded by itself, so edges can differ by a pixel from a rounded sum: left 10
    // and width 10 give 1 + 1 = 2, while 20 twips alone give 1.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    if (!widget)
        return;
    const QRect pixels = twipsRect(left, top, width, height);
    widget->setGeometry(pixels);
    widget->setProperty(TwipsProperty, QRect(left, top, width, height));
    // These are the pixels asked for. If the widget's minimum or maximum size alters them, the
    // comparison in twipsGeometry() fails and the remembered twips are not used.
    widget->setProperty(PixelsProperty, pixels);
}

void moveTwips(QWidget* widget, int left, int top)
{
    // A null widget gives an empty rectangle here, and placeTwips() then returns without doing
    // anything.
    const QRect r = twipsGeometry(widget);
    placeTwips(widget, left, top, r.width(), r.height());
}

void resizeTwips(QWidget* widget, int width, int height)
{
    const QRect r = twipsGeometry(widget);
    placeTwips(widget, r.x(), r.y(), width, height);
}

QRect twipsGeometry(const QWidget* widget)
{
    if (!widget)
        return {};
    const QVariant twips = widget->property(TwipsProperty);
    // A left of -3321 becomes -221 pixels, which times 15 would read back as -3315; while the
    // geometry is unchanged the stored -3321 is returned instead.
    if (twips.isValid() && widget->property(PixelsProperty).toRect() == widget->geometry())
        return twips.toRect();
    const QRect g = widget->geometry();
    return QRect(pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()), pixelsToTwips(g.height()));
}

QColor bgrColor(unsigned int bgr)
{
    // Red sits in the low byte: 0xF0FAFA gives red 250, green 250 and blue 240.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

unsigned int bgrNumber(const QColor& colour)
{
    // The number has no place for alpha, so a colour's transparency is lost.
    return unsigned(colour.red()) | (unsigned(colour.green()) << 8) | (unsigned(colour.blue()) << 16);
}

QColor oleColor(unsigned int value, const QPalette& palette)
{
    if (!(value & 0x80000000u))
        return bgrColor(value);
    // Only the low byte selects the system colour: 0x80000012 gives 18, the button text.
    switch (value & 0xFFu) {
    case 5: return palette.color(QPalette::Base);            // window background
    case 8: return palette.color(QPalette::Text);            // window text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 16: return palette.color(QPalette::Dark);           // button shadow
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);          // button highlight
    default: return palette.color(QPalette::Button);         // 15: button face
    }
}

int vbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbButtons(Qt::MouseButtons buttons)
{
    // Held buttons add up as bits: left and middle together give 5.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

int vbKeyCode(int key)
{
    // Qt numbers these keys by their ASCII capitals and digits, so A is 65 and passes through
    // unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // F5 lies four past F1 and gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

} // namespace ui
