/*
 * Converts between twips and whole pixels, and keeps the exact twips as dynamic properties on the
 * widget itself. placeTwips stores both the twips and the pixels they gave. twipsGeometry returns
 * the stored twips only while those pixels still match the widget; moveTwips and resizeTwips read
 * through it, so the half they leave alone keeps its exact value.
 */
#include "TwipsPlace.h"

#include <QVariant>
#include <QWidget>

#include <cmath>

namespace media {

namespace {

constexpr int TwipsPerPixel = 15;
constexpr const char* TwipsProperty = "brxTwipsGeometry";
constexpr const char* PixelsProperty = "brxTwipsPixels";

} // namespace

int twipsToPixelsRounded(int twips)
{
    // -3321 / 15 is -221.4 and gives -221; multiplying back would give -3315, not the twips asked
    // for.
    return int(std::lround(double(twips) / TwipsPerPixel));
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    if (!widget)
        return;
    const QRect pixels(twipsToPixelsRounded(left), twipsToPixelsRounded(top),
                       twipsToPixelsRounded(width), twipsToPixelsRounded(height));
    widget->setGeometry(pixels);
    widget->setProperty(TwipsProperty, QRect(left, top, width, height));
    // These are the pixels asked for: if a size limit made the widget take others, twipsGeometry
    // sees the difference and uses the real ones.
    widget->setProperty(PixelsProperty, pixels);
}

void moveTwips(QWidget* widget, int left, int top)
{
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
    if (twips.isValid() && widget->property(PixelsProperty).toRect() == widget->geometry())
        return twips.toRect();
    const QRect g = widget->geometry();
    return QRect(g.x() * TwipsPerPixel, g.y() * TwipsPerPixel, g.width() * TwipsPerPixel,
                 g.height() * TwipsPerPixel);
}

} // namespace media
