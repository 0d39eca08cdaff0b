/*
 * Converts between numbers and text in a fixed notation that does not depend on the process
 * locale. Output is cut to 15 or 7 significant digits, which hides binary rounding noise. Reading
 * takes the number at the start of a text and brings it back to the same notation, so
 * LeadingNumber and KindOfXingZhi build on LeadingNumberText. Conversions to int share
 * RoundHalfEven, which clamps instead of overflowing.
 */
#include "core/VokNumber.h"

#include "core/VokGeShi.h"
#include "platform/db/Db.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Plain decimal text with at most `digits` significant digits; the exponent
// form below 1E-4 and from 10^digits on.
QString decimalText(double v, int digits)
{
    // Catches negative zero too, which to_chars would write with a sign.
    if (v == 0)
        return QStringLiteral("0");
    // to_chars writes the C syntax whatever the process locale.
    char buf[400];
    // The exponent is read from the rounded text, not from v: 9.9999996 at 7 digits becomes
    // 1.000000e+01, so its exponent is 1 and not 0.
    auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1).ptr;
    const QString sci = QString::fromLatin1(buf, static_cast<int>(end - buf));
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    const int exponent = sci.mid(ePos + 1).toInt();

    auto stripZeros = [](QString t) {
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        return t;
    };

    // At 15 digits, 0.00001 gives "1E-05" and 1e15 gives "1E+15", while 123456789012345 has
    // exponent 14 and stays plain.
    if (exponent < -4 || exponent >= digits) {
        const QString expDigits = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
        return stripZeros(sci.left(ePos)) + QLatin1Char('E') + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            + expDigits;
    }
    // The exponent now lies between -4 and digits - 1, so the number of decimals cannot be
    // negative. For 123.456 at 15 digits it is 12, and stripping the zeros leaves "123.456".
    end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits - 1 - exponent).ptr;
    QString fixed = stripZeros(QString::fromLatin1(buf, static_cast<int>(end - buf)));
    if (fixed == QLatin1String("-0"))
        fixed = QStringLiteral("0");
    return fixed;
}

} // namespace

QString NumberText(double v)
{
    return decimalText(v, 15);
}

// Seven digits hide the widening: 0.1f is 0.100000001490116 as a double but gives "0.1".
QString SingleText(float v)
{
    return decimalText(double(v), 7);
}

// 2.5 gives 2 and 3.5 gives 4; NaN gives 0. The limits are tested before the cast, because
// converting a double outside the int range is undefined.
int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::nearbyint(value);   // the default rounding mode: halves to even
    if (r >= double(INT_MAX))
        return INT_MAX;
    if (r <= double(INT_MIN))
        return INT_MIN;
    return int(r);
}

// Three outcomes: "" when a foreign character comes before any digit, "0" for a blank or malformed
// number, otherwise the number. "3.5kg" gives "3.5", "kg" gives "", and "1-2" gives "0" because
// its characters are all accepted but form no number.
QString LeadingNumberText(const QString& text)
{
    QString s = TrimBlanks(text.toLower());
    if (SortsBeforeBlank(s))
        return QStringLiteral("0");

    static const QString accepted = QStringLiteral("0123456789.+-e");
    int digits = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!accepted.contains(c)) {
            if (digits == 0)
                return {};
            s.truncate(i);
            break;
        }
        if (c.isDigit() && c.unicode() < 0x80)
            ++digits;
    }

    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)(e[+-]?\\d+)?$"));
    if (!number.match(s).hasMatch())
        return QStringLiteral("0");
    // from_chars reads the C syntax whatever the process locale; it takes no '+'.
    QByteArray latin = s.toLatin1();
    if (latin.startsWith('+'))
        latin.remove(0, 1);
    double v = 0;
    const char* first = latin.constData();
    const char* last = first + latin.size();
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // A well-formed number beyond the double range, such as 1e999, ends here as "0".
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return QStringLiteral("0");
    return NumberText(v);
}

double LeadingNumber(const QString& text)
{
    // LeadingNumberText gives "" for a text without a leading number and only
    // decimal texts of finite numbers otherwise.
    return LeadingNumberText(text).toDouble();
}

int KindOfXingZhi(const QString& text)
{
    return RoundHalfEven(LeadingNumber(text));
}

// Rounds halves up on the 15-digit decimal text, not on the binary value. 2.675 is slightly less
// in binary, but its digits read 267500000000000; with 2 decimals three are kept, the next is 5,
// and the result is "2.68".
QString FixedText(double value, int decimals)
{
    decimals = qBound(0, decimals, 15);
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The 15 significant digits and the decimal exponent of the first one.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const QString sci = QString::fromLatin1(buf, int(end - buf));
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(ePos).remove(QLatin1Char('.'));   // 15 digits
    const int exponent = sci.mid(ePos + 1).toInt();

    // Keep the digits down to 10^-decimals; the next one decides, halves up.
    const int keep = exponent + 1 + decimals;
    QString kept;
    bool roundUp = false;
    if (keep >= digits.size()) {
        kept = digits + QString(keep - digits.size(), QLatin1Char('0'));
    } else if (keep >= 0) {
        // keep may be 0: 0.5 without decimals keeps nothing, the 5 rounds up, and the carry below
        // makes "1".
        kept = digits.left(keep);
        roundUp = digits.at(keep) >= QLatin1Char('5');
    }
    if (roundUp) {
        // Carries through trailing nines: 9.99 with 1 decimal keeps "99", which turns to "00" and
        // then "100", giving "10.0".
        int i = int(kept.size()) - 1;
        for (; i >= 0 && kept.at(i) == QLatin1Char('9'); --i)
            kept[i] = QLatin1Char('0');
        if (i >= 0)
            kept[i] = QChar(kept.at(i).unicode() + 1);
        else
            kept.prepend(QLatin1Char('1'));
    }
    // Place the decimal point: the last `decimals` digits are the fraction.
    if (kept.size() <= decimals)
        kept = QString(decimals + 1 - kept.size(), QLatin1Char('0')) + kept;
    QString text = kept.left(kept.size() - decimals);
    while (text.size() > 1 && text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    if (decimals > 0)
        text += QLatin1Char('.') + kept.right(decimals);
    const bool zero = std::all_of(kept.cbegin(), kept.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    // A negative value that rounds to zero loses its sign: -0.004 with 2 decimals gives "0.00".
    return value < 0 && !zero ? QLatin1Char('-') + text : text;
}

// Unlike LeadingNumber, the whole text must be a number: "12abc" gives no value, while "2.5" gives
// 2.
std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return RoundHalfEven(d);
}

QString BoundText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Doubles are taken before the general toString so that they get the same 15-digit notation as
    // NumberText.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return NumberText(value.toDouble());
    if (value.typeId() == QMetaType::QDateTime)
        return db::dateTimeText(value.toDateTime());
    return value.toString();
}
