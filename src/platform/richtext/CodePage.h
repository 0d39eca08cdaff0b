// Windows code pages as RTF uses them (\ansicpg, \fcharset), converted with
// iconv: Qt's own converters know no GBK.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>

namespace rtf {

inline constexpr int DefaultCodePage = 1252;

// The code page of an RTF \fcharset value; std::nullopt for charsets that
// name no code page (default, symbol), which then follow \ansicpg.
std::optional<int> codePageForCharset(int charset);

// The \fcharset value that stands for a code page (0 when none does).
int charsetForCodePage(int codePage);

// True for the code pages whose characters may take two bytes.
bool isDoubleByteCodePage(int codePage);

// True when byte starts a two-byte character in the given code page.
bool isLeadByte(int codePage, unsigned char byte);

// Converts between Unicode and the code pages iconv knows. Descriptors are
// opened on first use and kept for the converter's lifetime; unknown code
// pages fall back to Windows-1252, so hostile values never reach iconv.
class CodePageConverter
{
public:
    CodePageConverter() = default;
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter &) = delete;
    CodePageConverter &operator=(const CodePageConverter &) = delete;

    // Bytes that do not form a character become U+FFFD.
    QString decode(int codePage, const QByteArray &bytes);
    // std::nullopt when some character has no form in the code page.
    std::optional<QByteArray> encode(int codePage, QStringView text);

private:
    void *descriptor(int codePage, bool toUnicode);

    std::map<std::pair<int, bool>, void *> m_descriptors;
};

} // namespace rtf
