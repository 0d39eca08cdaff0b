// How the rich-text boxes keep character attributes in a QTextCharFormat.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>

#include <optional>

namespace rtf {

// Vertical offset of the characters in twips (positive raised, negative
// lowered). Kept exactly in a property of its own, since RTF's \up and \dn
// only carry half-points; the baseline shift that draws it is derived.
inline constexpr int CharOffsetProperty = QTextFormat::UserProperty + 0x5254;

// Limits of an offset and a size, as the 16-bit values the boxes have always
// used (sizes in half-points).
inline constexpr int MaxCharOffset = 32767;
inline constexpr int MinHalfPoints = 2;
inline constexpr int MaxHalfPoints = 3276;

int charOffset(const QTextCharFormat &format);

// Stores the offset and sets the drawn baseline shift for a font of
// pointSize points. Call again whenever the size changes.
void setCharOffset(QTextCharFormat &format, int twips, qreal pointSize);

// The attributes a character shows: what its format sets, the rest from the
// document's default font. No colour means the automatic text colour.
struct CharAttributes
{
    QString fontName;
    qreal pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<QColor> color;
    int offset = 0;

    bool operator==(const CharAttributes &) const = default;
};

CharAttributes attributesOf(const QTextCharFormat &format, const QFont &defaultFont);

// The size a format draws in, falling back to the default font.
qreal pointSizeOf(const QTextCharFormat &format, const QFont &defaultFont);

} // namespace rtf
