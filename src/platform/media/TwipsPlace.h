// Child geometry in twips. Qt places widgets in whole pixels, but the forms
// compute places in twips (15 to a pixel) and later steps read those twips
// back (a magnified picture at left -3321, say). placeTwips keeps the exact
// twips beside the rounded pixel geometry so that nothing drifts.
#pragma once

#include <QRect>

class QWidget;

namespace media {

// Rounds twips to the nearest pixel (halves away from zero, as Qt does).
int twipsToPixelsRounded(int twips);

// Puts the widget at the place given in twips and remembers the twips.
void placeTwips(QWidget* widget, int left, int top, int width, int height);
void moveTwips(QWidget* widget, int left, int top);
void resizeTwips(QWidget* widget, int width, int height);

// The remembered place in twips; the pixel geometry times 15 for a widget
// that was never placed in twips, or whose pixel geometry changed since.
QRect twipsGeometry(const QWidget* widget);

} // namespace media
