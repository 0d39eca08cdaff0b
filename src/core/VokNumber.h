// Numbers as the windows show and convert them: the runtime's conversions the
// forms relied on, in one place. Pure functions.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A number as plain decimal text with at most 15 significant digits ("12",
// "3.5", "0.1"), the exponent form below 1E-4 and from 1E15 on ("1E+15").
QString NumberText(double value);

// A single-precision number as the runtime wrote one: at most 7 significant
// digits, no trailing zeros ("85.5", "100", "56.67" for 56.67f, "0.3" for the
// single sum 0.1f + 0.2f); the exponent form below 1E-4 and from 1E7 on.
QString SingleText(float value);

// A whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2),
// clamped to the int range.
int RoundHalfEven(double value);

// The number at the start of a text, written back in decimal with up to 15
// significant digits; "0" for an empty or unconvertible text, empty text when
// the text does not begin with a number.
QString LeadingNumberText(const QString& text);

// The number at the start of a typed or stored text, as the forms read one:
// the leading numeric part that LeadingNumberText finds, 0 when the text
// begins with no number ("12abc" gives 12, "2.5" 2.5, "x" and "" give 0).
double LeadingNumber(const QString& text);

// The QuestionKind of a 性质 text: its leading number taken to the nearest
// whole number, halves to even ("3" gives 3, "" and "x" give 0).
int KindOfXingZhi(const QString& text);

// A shown or typed number as a whole number: the trimmed text read as a
// decimal number, halves to the even neighbour; nothing when it is no number
// (an empty text included).
std::optional<int> WholeNumber(const QString& text);

// A bound value as the windows show it: nothing for no value, numbers in
// their plain decimal form ("0.5", "10"), date-times as the banks write them
// ("2024-03-01 10:30:15").
QString BoundText(const QVariant& value);

// Fixed decimals ("0.0" with decimals 1, "0.00" with 2): the value taken to
// 15 significant digits first, then rounded half away from zero, so 3.125
// gives "3.13" and -0.005 gives "-0.01". A result of zero never shows a sign.
QString FixedText(double value, int decimals);
