// Writes a QTextDocument as the RTF the rich-text boxes store.
#pragma once

#include <QString>

class QTextDocument;

namespace rtf {

// The document as RTF: \ansicpg936 with font and colour tables, characters
// beyond ASCII as \uN with a "?" fallback, so the result is plain ASCII.
// Reading it back with rtf::read() gives the same text and attributes.
QString write(const QTextDocument &document);

} // namespace rtf
