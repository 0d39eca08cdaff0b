// Reads the RTF that the rich-text boxes store into a QTextDocument.
//
// Stored RTF comes from other installations, so it is treated as outside
// input: malformed, truncated or hostile text never crashes, runs in time
// linear in its length, and builds a document no larger than set limits.
#pragma once

#include <QByteArray>
#include <QStringView>

class QTextDocument;

namespace rtf {

// Limits of what one document may build; the rest of the input is dropped.
inline constexpr int MaxGroupDepth = 256;
inline constexpr qsizetype MaxDocumentChars = 2'000'000;
inline constexpr int MaxParagraphs = 100'000;

// How much of a text a reading builds: characters (paragraph ends included),
// paragraphs and runs of one format. Reading stops where one is reached.
struct Bounds
{
    qsizetype chars = MaxDocumentChars;
    int paragraphs = MaxParagraphs;
    qsizetype runs = MaxDocumentChars;
};

enum class ReadResult { NotRtf, Whole, Cut };

// True when the text (after leading blanks) opens with "{\rtf".
bool isRtf(QStringView text);
bool isRtf(const QByteArray &data);

// Replaces the document's content with the RTF text. Characters above
// U+007F in the text stand for themselves. Returns false, leaving the
// document as it was, when the text is not RTF.
bool read(QStringView text, QTextDocument &document);
// The same within the bounds; Cut when text was left out.
ReadResult read(QStringView text, QTextDocument &document, const Bounds &bounds);

// The same for the bytes of an RTF file: bytes above 0x7F are characters of
// the document's code page, as \'hh escapes are.
bool readBytes(const QByteArray &data, QTextDocument &document);
ReadResult readBytes(const QByteArray& data, QTextDocument& document, const Bounds& bounds);

} // namespace rtf
