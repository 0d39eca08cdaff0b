/*
 * Maps RTF charset numbers to code pages and back through one table, and converts text between
 * code pages and UTF-16 with iconv. decode and encode take their descriptor from a cache keyed by
 * code page and direction, and reset it before use, since a descriptor carries state from one call
 * to the next. They treat failure differently: decode marks a bad byte and goes on, while encode
 * gives up on the whole text.
 */
#include "CodePage.h"

#include <QtGlobal>

#include <iconv.h>

#include <array>
#include <cerrno>
#include <vector>

namespace rtf {

namespace {

struct CharsetPage
{
    int charset;
    int codePage;
};

// Each charset and each code page stands here once, so the two lookups undo each other for every
// row.
constexpr std::array<CharsetPage, 17> CharsetPages{{
    {0, 1252}, {77, 10000}, {128, 932}, {129, 949}, {134, 936}, {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {254, 437}, {255, 850},
}};

// A null result makes descriptor fall back to the default page, so a page added to the table above
// needs a case here as well.
const char *iconvName(int codePage)
{
    switch (codePage) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 866: return "CP866";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 10000: return "MACINTOSH";
    default: return nullptr;
    }
}

const iconv_t NoDescriptor = reinterpret_cast<iconv_t>(-1);

// QString's units in the machine's byte order.
constexpr const char *Utf16Name = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

} // namespace

std::optional<int> codePageForCharset(int charset)
{
    for (const CharsetPage &entry : CharsetPages) {
        if (entry.charset == charset)
            return entry.codePage;
    }
    return std::nullopt;
}

int charsetForCodePage(int codePage)
{
    for (const CharsetPage &entry : CharsetPages) {
        if (entry.codePage == codePage)
            return entry.charset;
    }
    // 866 can be converted but has no row, so it ends here and gives 0, the same answer as 1252.
    return 0;
}

bool isDoubleByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

bool isLeadByte(int codePage, unsigned char byte)
{
    switch (codePage) {
    case 932:
        // The gap from 0xA0 to 0xDF holds single-byte katakana: 0xB1 is a whole character in 932
        // but starts a pair in 936.
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

CodePageConverter::~CodePageConverter()
{
    for (auto &[key, cd] : m_descriptors) {
        // A failed open is cached too, and iconv_close must not be given its marker value.
        if (cd != NoDescriptor)
            iconv_close(static_cast<iconv_t>(cd));
    }
}

void *CodePageConverter::descriptor(int codePage, bool toUnicode)
{
    // Replaced before the key is built, so all unknown pages share the one descriptor of the
    // default page.
    if (!iconvName(codePage))
        codePage = DefaultCodePage;
    const auto key = std::make_pair(codePage, toUnicode);
    auto found = m_descriptors.find(key);
    if (found != m_descriptors.end())
        return found->second;
    const char *name = iconvName(codePage);
    // iconv_open takes the target encoding first, then the source.
    iconv_t cd = toUnicode ? iconv_open(Utf16Name, name) : iconv_open(name, Utf16Name);
    m_descriptors.emplace(key, cd);
    return cd;
}

QString CodePageConverter::decode(int codePage, const QByteArray &bytes)
{
    QString result;
    if (bytes.isEmpty())
        return result;
    auto cd = static_cast<iconv_t>(descriptor(codePage, true));
    if (cd == NoDescriptor)
        return QString::fromLatin1(bytes);

    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A byte never yields more than one UTF-16 unit in these code pages; the
    // margin covers a converter that writes a pair.
    std::vector<char16_t> out(std::size_t(bytes.size()) + 4);
    char *in = const_cast<char *>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    while (inLeft > 0) {
        char *outPtr = reinterpret_cast<char *>(out.data());
        std::size_t outLeft = out.size() * sizeof(char16_t);
        // iconv moves in and inLeft past what it converted even when it stops early. After E2BIG
        // the next round therefore goes on from there with the buffer empty again, its contents
        // having been appended.
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = rc == std::size_t(-1) ? errno : 0;
        const std::size_t produced = (out.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t);
        result.append(reinterpret_cast<const QChar *>(out.data()), qsizetype(produced));
        if (rc != std::size_t(-1))
            break;
        if (error == E2BIG)
            continue;
        // Invalid or cut-off sequence: mark it and go on after its first byte.
        result.append(QChar::ReplacementCharacter);
        // Skipping one byte gives the next one a fresh try: in 932 the bytes 81 20 become U+FFFD
        // and a space.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

std::optional<QByteArray> CodePageConverter::encode(int codePage, QStringView text)
{
    QByteArray result;
    if (text.isEmpty())
        return result;
    auto cd = static_cast<iconv_t>(descriptor(codePage, false));
    if (cd == NoDescriptor)
        return std::nullopt;

    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char *in = reinterpret_cast<char *>(const_cast<QChar *>(text.data()));
    std::size_t inLeft = std::size_t(text.size()) * sizeof(char16_t);
    // These pages need at most two bytes for a UTF-16 unit, so the single call below cannot run
    // out of space.
    std::vector<char> out(std::size_t(text.size()) * 4 + 8);
    char *outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
        return std::nullopt;
    // A call without input makes iconv write out anything it still holds back, which must land in
    // out before the size is taken.
    if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == std::size_t(-1))
        return std::nullopt;
    result.append(out.data(), qsizetype(out.size() - outLeft));
    return result;
}

} // namespace rtf
