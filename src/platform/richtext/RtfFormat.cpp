/*
 * Translates between RTF character attributes and the properties of a QTextCharFormat. The exact
 * twip offset is stored beside the percentage shift that draws it, and only the exact value is
 * read back. What a format leaves unset is resolved against the default font, so attributes can be
 * compared by what is shown.
 */
#include "platform/richtext/RtfFormat.h"

#include <QBrush>

#include <algorithm>

namespace rtf {

int charOffset(const QTextCharFormat &format)
{
    return format.hasProperty(CharOffsetProperty) ? format.intProperty(CharOffsetProperty) : 0;
}

void setCharOffset(QTextCharFormat &format, int twips, qreal pointSize)
{
    twips = std::clamp(twips, -MaxCharOffset, MaxCharOffset);
    if (twips == 0) {
        // Both properties go, so a format set back to 0 equals one that was never shifted.
        format.clearProperty(CharOffsetProperty);
        format.clearProperty(QTextFormat::TextBaselineOffset);
        return;
    }
    format.setProperty(CharOffsetProperty, twips);
    // The shift is a percentage of the font's height; a point is 20 twips.
    const qreal size = pointSize > 0 ? pointSize : 12.0;
    // For example, 60 twips at 12 points give 100 * 60 / 240, a shift of 25 percent.
    format.setBaselineOffset(100.0 * twips / (size * 20.0));
}

qreal pointSizeOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    // pointSizeF() is -1 for a font sized in pixels, hence the last fallback of 12.
    return defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF() : 12.0;
}

CharAttributes attributesOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    CharAttributes a;
    const QStringList families = format.hasProperty(QTextFormat::FontFamilies)
                                     ? format.property(QTextFormat::FontFamilies).toStringList()
                                     : QStringList();
    a.fontName = families.isEmpty() || families.first().isEmpty() ? defaultFont.family() : families.first();
    a.pointSize = pointSizeOf(format, defaultFont);
    a.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                         : defaultFont.bold();
    a.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    a.underline = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
                      ? format.fontUnderline()
                      : defaultFont.underline();
    // Going through rgb() drops alpha, so colours compare by red, green and blue alone.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        a.color = QColor::fromRgb(format.foreground().color().rgb());
    a.offset = charOffset(format);
    return a;
}

} // namespace rtf
