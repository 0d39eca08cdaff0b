// Numbers as the windows show and convert them: the runtime's conversions the
// forms relied on, in one place. Pure functions.
#pragma once

#include <QString>

// A number as plain decimal text with at most 15 significant digits ("12",
// "3.5", "0.1"), the exponent form below 1E-4 and from 1E15 on ("1E+15").
QString NumberText(double value);

// A whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2),
// clamped to the int range.
int RoundHalfEven(double value);

// Fixed decimals ("0.0" with decimals 1, "0.00" with 2): the value taken to
// 15 significant digits first, then rounded half away from zero, so 3.125
// gives "3.13" and -0.005 gives "-0.01". A result of zero never shows a sign.
QString FixedText(double value, int decimals);
