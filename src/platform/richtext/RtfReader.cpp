/*
 * Parses RTF in one forward pass and writes text and character formats into a QTextDocument
 * through a cursor. The scanner splits the input into braces, control words, escapes and
 * characters, and the destination of the current group decides whether they become text, a font
 * name, a colour or nothing. Encoded bytes are collected and decoded by code page, so they have to
 * be flushed before the group state changes; decoded characters are collected into runs, which
 * keep a copy of their own properties. Reading ends at the outermost closing brace, at the end of
 * the input or at a bound.
 */
#include "platform/richtext/RtfReader.h"

#include "CodePage.h"
#include "platform/richtext/RtfFormat.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace rtf {

namespace {

// Limits that keep hostile input small and fast.
constexpr int MaxControlWordLength = 32;
// Small enough that a parameter and its negation fit in an int.
constexpr int MaxParameter = 1'000'000'000;
constexpr int MaxUnicodeSkip = 16;
constexpr std::size_t MaxFonts = 4096;
constexpr std::size_t MaxColors = 4096;
constexpr qsizetype MaxFontNameLength = 256;
constexpr qsizetype ByteFlushSize = 4096;

// Destinations whose content is never shown.
constexpr std::array<std::string_view, 62> SkippedDestinations{
    "author", "annotation", "atnid", "atnauthor", "bkmkend", "bkmkstart", "buptim", "category",
    "colorschememapping", "comment", "company", "creatim", "datastore", "doccomm", "docvar",
    "falt", "filetbl", "fldinst", "footer", "footerf", "footerl", "footerr", "footnote",
    "ftncn", "ftnsep", "ftnsepc", "generator", "header", "headerf", "headerl", "headerr",
    "info", "keywords", "latentstyles", "listoverridetable", "listtable", "manager", "mmathPr",
    "nonshppict", "object", "objdata", "operator", "panose", "pgdsctbl", "pict", "pn",
    "printim", "private", "revtbl", "revtim", "rsidtbl", "shp", "shpinst", "stylesheet",
    "subject", "template", "themedata", "title", "txe", "userprops", "xmlnstbl", "xe",
};

enum class Destination { Text, FontTable, ColorTable, Skip };

// Character properties as the RTF states them, with font and colour still as table numbers;
// formatFor() turns them into a Qt format. The defaults are what \plain returns to.
struct CharProps
{
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0; // index in the colour table; 0 is the automatic colour
    int offset = 0; // twips

    bool operator==(const CharProps &) const = default;
};

// What an opening brace saves and the matching closing brace restores. A change made inside a
// group therefore ends with it, the destination included.
struct GroupState
{
    Destination destination = Destination::Text;
    CharProps props;
    int unicodeSkip = 1; // \uc
};

// The code page stays unset until \fcharset or \cpg names one; currentCodePage() then falls back
// to that of the document.
struct FontEntry
{
    QString name;
    std::optional<int> codePage;
};

// ASCII only, unlike QChar::isLetter(): an accented letter right after a control word has to end
// the word and count as text.
bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Characters a paragraph may hold: no control characters, and none of the
// characters QTextDocument reserves for its own structure.
bool isTextCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == u'\t';
    return u != QChar::ParagraphSeparator && u != QChar::ObjectReplacementCharacter && u != 0xFDD0 && u != 0xFDD1
           && u != 0x7F;
}

// Every underline style is reduced to plain underlining, since CharProps keeps a single flag.
bool isUnderlineWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 17> words{
        "ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhair", "ulhwave", "ulldash",
        "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
    };
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Words that stand for one character. \cell becomes a tab and word() treats \row as a paragraph
// end, so a table row reads as one line of tab-separated cells. \line gives U+2028, a line break
// inside the same paragraph.
std::optional<char16_t> specialCharacter(std::string_view word)
{
    struct Special
    {
        std::string_view word;
        char16_t ch;
    };
    static constexpr std::array<Special, 16> specials{{
        {"tab", u'\t'}, {"cell", u'\t'}, {"line", 0x2028}, {"emdash", 0x2014}, {"endash", 0x2013},
        {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},
        {"zwj", 0x200D}, {"zwnj", 0x200C}, {"zwbo", 0x200B},
    }};
    for (const Special &s : specials) {
        if (s.word == word)
            return s.ch;
    }
    return std::nullopt;
}

// Reads one input once. It keeps a view of the input and a reference to the document, so both have
// to outlive it, and it expects the document to be empty, with its single initial block.
class Reader
{
public:
    Reader(QStringView input, bool bytes, QTextDocument &document, const Bounds &bounds)
        : m_in(input), m_bytes(bytes), m_doc(document), m_cursor(&document), m_bounds(bounds)
    {
    }

    void run();
    bool cut() const { return m_cut; }

private:
    // Scanning
    void controlSequence();
    void controlWord();
    void hexByte();
    void controlSymbol(QChar c);
    void openGroup();
    void closeGroup();
    void textCharacter(QChar c);

    // Meaning
    void word(std::string_view name, bool hasParam, int param);
    bool formatWord(std::string_view name, bool hasParam, int param);
    void paragraph();
    bool consumeSkip();

    // Output
    void put(QChar c);
    void appendText(QChar c);
    void addByte(unsigned char byte);
    void flushBytes();
    void flushRun();
    void startBlock();
    int currentCodePage() const;
    QTextCharFormat formatFor(const CharProps &props);
    std::optional<QColor> colorAt(int index) const;
    void finishFontName();
    void finishColor();

    QStringView m_in;
    qsizetype m_pos = 0;
    // True when characters 0x80 to 0xFF are raw bytes of a code page rather than Unicode
    // characters.
    const bool m_bytes;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    const Bounds m_bounds;
    // Set at the end of the outermost group or at a bound; m_cut is set only in the second case.
    bool m_done = false;
    bool m_cut = false;

    GroupState m_state;
    std::vector<GroupState> m_stack;
    // Open groups beyond MaxGroupDepth are only counted, not stacked, so deep nesting costs no
    // memory.
    int m_overflowDepth = 0;
    GroupState m_beforeOverflow;
    int m_skipCount = 0; // fallback characters still to skip after \u

    int m_ansiCodePage = DefaultCodePage;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    int m_fontEntry = -1; // entry being read in the font table
    std::vector<std::optional<QColor>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    CodePageConverter m_converter;
    QByteArray m_bytesPending;
    int m_bytesCodePage = DefaultCodePage;
    // True when the last pending byte is a lead byte still waiting for its second half.
    bool m_trailPending = false;

    QString m_run;
    CharProps m_runProps;
    std::optional<CharProps> m_cachedProps;
    QTextCharFormat m_cachedFormat;
    // A paragraph end has been read, but its new block is not inserted until something follows.
    bool m_paragraphPending = false;
    bool m_blockHasText = false;
    // Paragraph ends count as characters here, and the first block, which an empty document
    // already has, counts in m_paragraphs.
    qsizetype m_chars = 0;
    qsizetype m_runs = 0;
    int m_paragraphs = 1;
};

void Reader::run()
{
    // One edit block: the cursor does not lay out the paragraph after every
    // insertion, which would make long paragraphs quadratic.
    m_cursor.beginEditBlock();
    // Skip the blanks isRtf() allowed before the opening brace.
    while (m_pos < m_in.size() && m_in[m_pos] != u'{')
        ++m_pos;
    while (m_pos < m_in.size() && !m_done) {
        const QChar c = m_in[m_pos];
        switch (c.unicode()) {
        case u'{':
            ++m_pos;
            openGroup();
            break;
        case u'}':
            ++m_pos;
            closeGroup();
            break;
        case u'\\':
            controlSequence();
            break;
        // Raw line breaks only wrap the RTF source and carry no text.
        case u'\r':
        case u'\n':
            ++m_pos;
            break;
        default:
            ++m_pos;
            textCharacter(c);
            break;
        }
    }
    // Truncated input ends without a closing brace, so bytes and a run may still be pending. Bytes
    // go first because decoding them can add to the run.
    flushBytes();
    flushRun();
    // A closing \par ends the last paragraph rather than opening an empty one.
    m_cursor.endEditBlock();
}

void Reader::openGroup()
{
    flushBytes();
    m_skipCount = 0;
    if (m_overflowDepth > 0 || m_stack.size() >= std::size_t(MaxGroupDepth)) {
        if (m_overflowDepth == 0) {
            // The first group too deep saves the state once and skips everything inside. With 256
            // groups stacked, the 257th brace sets the depth to 1, and the state returns when the
            // depth is back at 0.
            m_beforeOverflow = m_state;
            m_state.destination = Destination::Skip;
        }
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(m_state);
}

void Reader::closeGroup()
{
    flushBytes();
    m_skipCount = 0;
    if (m_overflowDepth > 0) {
        if (--m_overflowDepth == 0)
            m_state = m_beforeOverflow;
        return;
    }
    // A name may end at the brace without its semicolon, so it is finished while the entry is
    // still current.
    if (m_state.destination == Destination::FontTable)
        finishFontName();
    if (m_stack.empty()) {
        m_done = true;
        return;
    }
    m_state = m_stack.back();
    m_stack.pop_back();
    // The outermost group is closed: whatever follows it in the input is ignored.
    if (m_stack.empty())
        m_done = true;
}

void Reader::controlSequence()
{
    ++m_pos; // the backslash
    // A lone backslash at the end of the input is dropped.
    if (m_pos >= m_in.size())
        return;
    const QChar c = m_in[m_pos];
    if (isLetter(c)) {
        controlWord();
    } else if (c == u'\'') {
        ++m_pos;
        hexByte();
    } else {
        ++m_pos;
        controlSymbol(c);
    }
}

void Reader::controlWord()
{
    const qsizetype start = m_pos;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
        ++m_pos;
    const qsizetype length = m_pos - start;
    char name[MaxControlWordLength + 1] = {};
    // A longer name is still scanned to its end, along with its parameter, so that none of it
    // shows up as text; it is then ignored.
    const bool valid = length <= MaxControlWordLength;
    if (valid) {
        for (qsizetype i = 0; i < length; ++i)
            name[i] = char(m_in[start + i].unicode());
    }

    bool negative = false;
    // A hyphen is a sign only when a digit follows. In "\par-x" it stays in the input and is read
    // as text.
    if (m_pos + 1 < m_in.size() && m_in[m_pos] == u'-' && isDigit(m_in[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    bool hasParam = false;
    long long value = 0;
    while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
        hasParam = true;
        // Saturates at each step, so a parameter of any length cannot overflow.
        value = std::min<long long>(value * 10 + (m_in[m_pos].unicode() - '0'), MaxParameter);
        ++m_pos;
    }
    if (m_pos < m_in.size() && m_in[m_pos] == u' ')
        ++m_pos; // the delimiter belongs to the word
    const int param = int(negative ? -value : value);

    if (!valid) {
        consumeSkip();
        return;
    }
    const std::string_view word(name, std::size_t(length));
    if (word == "bin") {
        // Binary data: never text, never parsed.
        if (hasParam && param > 0)
            m_pos += std::min<qsizetype>(param, m_in.size() - m_pos);
        return;
    }
    // Decoded before the word takes effect, because it may change the font and with it the code
    // page and format of the bytes.
    flushBytes();
    if (consumeSkip())
        return;
    this->word(word, hasParam, param);
}

// Reads up to two hex digits, so \'e4 gives 14 * 16 + 4 = 228. A non-hex character ends the escape
// and stays in the input. The digits are consumed before the skip check, since a skipped escape
// must not leave them behind as text.
void Reader::hexByte()
{
    int value = 0;
    int digits = 0;
    while (digits < 2 && m_pos < m_in.size()) {
        const int h = hexValue(m_in[m_pos]);
        if (h < 0)
            break;
        value = value * 16 + h;
        ++digits;
        ++m_pos;
    }
    if (consumeSkip() || digits == 0 || m_state.destination == Destination::Skip)
        return;
    addByte(static_cast<unsigned char>(value));
}

void Reader::controlSymbol(QChar c)
{
    if (c == u'*') {
        // An optional destination: none of those is shown.
        m_state.destination = Destination::Skip;
        return;
    }
    flushBytes();
    if (consumeSkip() || m_state.destination == Destination::Skip)
        return;
    switch (c.unicode()) {
    case u'\\':
    case u'{':
    case u'}':
        put(c);
        break;
    case u'~':
        put(QChar(0x00A0));
        break;
    case u'_':
        put(QChar(0x2011));
        break;
    // A backslash before a line break means \par. With CR LF the CR makes the paragraph, and run()
    // then ignores the LF.
    case u'\r':
    case u'\n':
        paragraph();
        break;
    default:
        break; // \- (optional hyphen), \: (index entry) and the unknown
    }
}

void Reader::textCharacter(QChar c)
{
    if (consumeSkip() || m_state.destination == Destination::Skip)
        return;
    const char16_t u = c.unicode();
    // Raw bytes take the same way as \'hh escapes, so the two can be mixed, even within one
    // two-byte character.
    if (m_bytes && u >= 0x80 && u <= 0xFF) {
        addByte(static_cast<unsigned char>(u));
        return;
    }
    // The trail byte of a two-byte character may be written as plain ASCII.
    if (m_trailPending && u >= 0x40 && u <= 0x7E) {
        addByte(static_cast<unsigned char>(u));
        return;
    }
    // Earlier bytes have to be decoded first, or this character would overtake them.
    flushBytes();
    put(c);
}

bool Reader::consumeSkip()
{
    if (m_skipCount <= 0)
        return false;
    --m_skipCount;
    return true;
}

void Reader::word(std::string_view name, bool hasParam, int param)
{
    if (m_state.destination == Destination::Skip)
        return;
    if (std::find(SkippedDestinations.begin(), SkippedDestinations.end(), name) != SkippedDestinations.end()) {
        // The skipped content may sit inside a font entry, whose name so far is kept.
        if (m_state.destination == Destination::FontTable)
            finishFontName();
        m_state.destination = Destination::Skip;
        return;
    }

    if (name == "uc") {
        m_state.unicodeSkip = std::clamp(param, 0, MaxUnicodeSkip);
        return;
    }
    if (name == "u") {
        const int code = param < 0 ? param + 0x10000 : param;
        if (code > 0 && code <= 0xFFFF)
            put(QChar(char16_t(code)));
        m_skipCount = m_state.unicodeSkip;
        return;
    }

    if (m_state.destination == Destination::FontTable) {
        if (name == "f") {
            finishFontName();
            // A full table still accepts numbers it already holds. For a refused entry -1 makes
            // the words and characters that follow it go nowhere.
            m_fontEntry = param >= 0 && (m_fonts.size() < MaxFonts || m_fonts.count(param)) ? param : -1;
            if (m_fontEntry >= 0)
                m_fonts[m_fontEntry];
        } else if (name == "fcharset" && m_fontEntry >= 0 && m_fonts.count(m_fontEntry)) {
            m_fonts[m_fontEntry].codePage = codePageForCharset(param);
        } else if (name == "cpg" && m_fontEntry >= 0 && m_fonts.count(m_fontEntry)) {
            m_fonts[m_fontEntry].codePage = param;
        }
        return;
    }
    if (m_state.destination == Destination::ColorTable) {
        // Components not given stay 0, so "\red255;" alone is pure red.
        const int component = std::clamp(param, 0, 255);
        if (name == "red")
            m_red = component;
        else if (name == "green")
            m_green = component;
        else if (name == "blue")
            m_blue = component;
        else
            return;
        m_colorSet = true;
        return;
    }

    if (name == "fonttbl") {
        m_state.destination = Destination::FontTable;
        m_fontEntry = -1;
    } else if (name == "colortbl") {
        m_state.destination = Destination::ColorTable;
        // A later colour table replaces the earlier one, as its indexes start again at 0.
        m_colors.clear();
        m_colorSet = false;
        m_red = m_green = m_blue = 0;
    } else if (name == "ansi") {
        m_ansiCodePage = 1252;
    } else if (name == "mac") {
        m_ansiCodePage = 10000;
    } else if (name == "pc") {
        m_ansiCodePage = 437;
    } else if (name == "pca") {
        m_ansiCodePage = 850;
    } else if (name == "ansicpg") {
        m_ansiCodePage = param;
    } else if (name == "deff") {
        m_defaultFont = param;
    } else if (name == "par" || name == "row" || name == "page" || name == "sect") {
        paragraph();
    } else if (const auto special = specialCharacter(name)) {
        put(QChar(*special));
    } else {
        formatWord(name, hasParam, param);
    }
}

bool Reader::formatWord(std::string_view name, bool hasParam, int param)
{
    CharProps &p = m_state.props;
    // A toggle without a parameter is on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;
    if (name == "plain") {
        p = CharProps();
    } else if (name == "f") {
        p.font = param;
    } else if (name == "fs") {
        // In half-points: \fs24 is 12 points, which is also the size when no number is given.
        p.halfPoints = hasParam ? std::clamp(param, MinHalfPoints, MaxHalfPoints) : 24;
    } else if (name == "b") {
        p.bold = on;
    } else if (name == "i") {
        p.italic = on;
    } else if (isUnderlineWord(name)) {
        p.underline = on;
    } else if (name == "ulnone") {
        p.underline = false;
    } else if (name == "cf") {
        p.color = std::max(param, 0);
    } else if (name == "up") {
        p.offset = std::clamp((hasParam ? param : 6) * 10LL, 0LL, (long long)MaxCharOffset);
    } else if (name == "dn") {
        p.offset = -std::clamp((hasParam ? param : 6) * 10LL, 0LL, (long long)MaxCharOffset);
    } else if (name == "brxoffset") {
        // Our own exact offset in twips, written after \up or \dn.
        p.offset = std::clamp(param, -MaxCharOffset, MaxCharOffset);
    } else {
        return false;
    }
    return true;
}

// Ends the paragraph but leaves the new block to the next character or paragraph end. "a\par" thus
// stays one paragraph, while "a\par\par b" makes three, the middle one empty.
void Reader::paragraph()
{
    if (m_state.destination != Destination::Text)
        return;
    // The run has to be in its own block before the cursor moves to another.
    flushRun();
    if (m_paragraphPending)
        startBlock();
    // An empty paragraph keeps its format for the text typed into it.
    if (!m_blockHasText)
        m_cursor.setBlockCharFormat(formatFor(m_state.props));
    m_paragraphPending = true;
}

void Reader::put(QChar c)
{
    switch (m_state.destination) {
    case Destination::Text:
        if (isTextCharacter(c))
            appendText(c);
        break;
    case Destination::FontTable:
        if (c == u';') {
            finishFontName();
            m_fontEntry = -1;
        } else if (m_fontEntry >= 0 && m_fonts.count(m_fontEntry)) {
            QString &name = m_fonts[m_fontEntry].name;
            // Names beyond the limit are cut, not refused.
            if (name.size() < MaxFontNameLength && c.unicode() >= 0x20)
                name.append(c);
        }
        break;
    case Destination::ColorTable:
        // Only the semicolon matters here; the components arrive as control words.
        if (c == u';')
            finishColor();
        break;
    case Destination::Skip:
        break;
    }
}

void Reader::appendText(QChar c)
{
    // The postponed block comes first, so the character lands in the new paragraph. Starting it
    // may reach a bound, hence the check of m_done after it.
    if (m_paragraphPending)
        startBlock();
    if (m_done)
        return;
    // A run ends when the properties differ, not when a control word is read: \b\b0 between two
    // letters leaves them in one run.
    const bool newRun = !m_run.isEmpty() && !(m_runProps == m_state.props);
    if (m_chars >= m_bounds.chars || (newRun && m_runs >= m_bounds.runs)) {
        // Nothing more will be built: the rest is not read at all.
        m_cut = m_done = true;
        return;
    }
    if (newRun)
        flushRun();
    // Copied because the group state may have changed by the time the run is written.
    m_runProps = m_state.props;
    m_run.append(c);
    m_blockHasText = true;
    ++m_chars;
}

// Inserts the postponed block. The bounds are checked before the insertion, and the break itself
// counts as one character.
void Reader::startBlock()
{
    m_paragraphPending = false;
    if (m_paragraphs >= m_bounds.paragraphs || m_chars >= m_bounds.chars) {
        m_cut = m_done = true;
        return;
    }
    flushRun();
    // The block takes the properties in force now, those of the text that opens it, not those at
    // the \par.
    m_cursor.insertBlock(QTextBlockFormat(), formatFor(m_state.props));
    ++m_paragraphs;
    ++m_chars;
    m_blockHasText = false;
}

// Inserts the collected characters in one step, which is far cheaper than one insertion per
// character. An empty run is neither inserted nor counted.
void Reader::flushRun()
{
    if (m_run.isEmpty())
        return;
    m_cursor.insertText(m_run, formatFor(m_runProps));
    m_run.clear();
    ++m_runs;
}

// Inside the font table the entry being read decides, since a font's name may be written in its
// own character set. Elsewhere it is the current font, or the default font when none is set.
int Reader::currentCodePage() const
{
    int font = -1;
    if (m_state.destination == Destination::FontTable)
        font = m_fontEntry;
    else
        font = m_state.props.font < 0 ? m_defaultFont : m_state.props.font;
    const auto entry = m_fonts.find(font);
    if (entry != m_fonts.end() && entry->second.codePage)
        return *entry->second.codePage;
    return m_ansiCodePage;
}

void Reader::addByte(unsigned char byte)
{
    const int codePage = currentCodePage();
    // Pending bytes share one code page, so a change of it decodes what was collected before.
    if (!m_bytesPending.isEmpty() && codePage != m_bytesCodePage)
        flushBytes();
    // Flushing at the size limit waits for a trail byte, so a two-byte character is not split
    // between two decodings.
    if (m_bytesPending.size() >= ByteFlushSize && !m_trailPending)
        flushBytes();
    m_bytesPending.append(char(byte));
    m_bytesCodePage = codePage;
    // A byte that completes a pair is not tested as a lead byte, even if its value could be one.
    m_trailPending = !m_trailPending && isLeadByte(codePage, byte);
}

void Reader::flushBytes()
{
    if (m_bytesPending.isEmpty())
        return;
    const QString text = m_converter.decode(m_bytesCodePage, m_bytesPending);
    // Cleared before the loop, while put() works on the decoded copy.
    m_bytesPending.clear();
    m_trailPending = false;
    for (QChar c : text)
        put(c);
}

std::optional<QColor> Reader::colorAt(int index) const
{
    // Index 0 and indexes outside the table mean the automatic colour, so no foreground is set for
    // them.
    if (index <= 0 || std::size_t(index) >= m_colors.size())
        return std::nullopt;
    return m_colors[std::size_t(index)];
}

QTextCharFormat Reader::formatFor(const CharProps &props)
{
    // Holds the last format only, which is enough for successive runs and paragraphs with the same
    // properties.
    if (m_cachedProps && *m_cachedProps == props)
        return m_cachedFormat;
    QTextCharFormat format;
    const auto font = m_fonts.find(props.font < 0 ? m_defaultFont : props.font);
    const QString family = font != m_fonts.end() ? font->second.name.trimmed() : QString();
    if (!family.isEmpty())
        format.setFontFamilies(QStringList{family});
    const qreal pointSize = props.halfPoints / 2.0;
    format.setFontPointSize(pointSize);
    // Weight, italic and underline are set even when off, so the document's default font cannot
    // turn them on.
    format.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(props.italic);
    format.setFontUnderline(props.underline);
    if (const auto color = colorAt(props.color))
        format.setForeground(*color);
    // Comes with the size because the drawn shift is a percentage of it.
    setCharOffset(format, props.offset, pointSize);
    m_cachedProps = props;
    m_cachedFormat = format;
    return format;
}

// Trims the name of the current entry. It can run several times for one entry, at the semicolon,
// the next \f and the closing brace, without changing the result.
void Reader::finishFontName()
{
    if (m_fontEntry < 0)
        return;
    const auto entry = m_fonts.find(m_fontEntry);
    if (entry != m_fonts.end())
        entry->second.name = entry->second.name.trimmed();
}

void Reader::finishColor()
{
    // Colours past the limit are dropped at the end, so the indexes of those kept do not move.
    if (m_colors.size() < MaxColors) {
        // An entry without components is the automatic colour. In "\colortbl;\red255;" index 0 is
        // automatic and index 1 is red.
        if (m_colorSet)
            m_colors.emplace_back(QColor(m_red, m_green, m_blue));
        else
            m_colors.emplace_back(std::nullopt);
    }
    m_colorSet = false;
    m_red = m_green = m_blue = 0;
}

qsizetype leadingBlanks(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    return i;
}

// True when text was left out.
bool readInto(QStringView text, bool bytes, QTextDocument &document, const Bounds &bounds = {})
{
    // Turning undo off keeps the many insertions off the undo stack and also clears what was on
    // it, so the reading cannot be undone. The caller's setting is restored afterwards.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Reader reader(text, bytes, document, bounds);
    reader.run();
    document.setUndoRedoEnabled(undo);
    return reader.cut();
}

} // namespace

bool isRtf(QStringView text)
{
    // Tests the beginning only; an empty or blank text fails.
    return text.mid(leadingBlanks(text)).startsWith(u"{\\rtf");
}

bool isRtf(const QByteArray &data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf");
}

bool read(QStringView text, QTextDocument &document)
{
    // A text cut at the default limits still counts as read and returns true.
    return read(text, document, Bounds()) != ReadResult::NotRtf;
}

ReadResult read(QStringView text, QTextDocument &document, const Bounds &bounds)
{
    // Tested first because readInto() clears the document before parsing.
    if (!isRtf(text))
        return ReadResult::NotRtf;
    return readInto(text, false, document, bounds) ? ReadResult::Cut : ReadResult::Whole;
}

bool readBytes(const QByteArray &data, QTextDocument &document)
{
    return readBytes(data, document, Bounds()) != ReadResult::NotRtf;
}

ReadResult readBytes(const QByteArray& data, QTextDocument& document, const Bounds& bounds)
{
    if (!isRtf(data))
        return ReadResult::NotRtf;
    // Latin-1 maps each byte to the character of the same number, so the reader can get the byte
    // back: 0xE4 becomes U+00E4 and is then decoded by the code page of its font. In read() the
    // same U+00E4 is kept as it is.
    const QString text = QString::fromLatin1(data);
    return readInto(text, true, document, bounds) ? ReadResult::Cut : ReadResult::Whole;
}

} // namespace rtf
