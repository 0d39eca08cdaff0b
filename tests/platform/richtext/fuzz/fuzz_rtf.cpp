// libFuzzer target for the RTF reader: any input must read without a crash,
// and what was read must write as RTF that reads back to the same document.
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

namespace {

void checkRoundTrip(const QTextDocument &doc)
{
    const QString written = rtf::write(doc);
    QTextDocument again;
    if (!rtf::read(written, again))
        __builtin_trap();
    if (again.toPlainText() != doc.toPlainText())
        __builtin_trap();
    if (rtf::write(again) != written)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // As a file's bytes.
    QTextDocument fromBytes;
    if (rtf::readBytes(bytes, fromBytes))
        checkRoundTrip(fromBytes);

    // As text from a database column.
    QTextDocument fromText;
    if (rtf::read(QString::fromUtf8(bytes), fromText))
        checkRoundTrip(fromText);
    return 0;
}
