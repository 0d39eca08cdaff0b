/*
 * Turns a document into RTF in two passes. collect() reduces the blocks to paragraphs of runs and
 * numbers their fonts and colours. write() then builds the body: appendChanges() emits the
 * attributes that differ from the last ones written, kept in m_current, and appendText() escapes
 * the characters. The header with both tables is made last but put in front. Tables and current
 * attributes build up inside a Writer, so each document gets a fresh one.
 */
#include "platform/richtext/RtfWriter.h"

#include "CodePage.h"
#include "platform/richtext/RtfFormat.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace rtf {

namespace {

constexpr int WriterCodePage = 936;

struct Run
{
    QString text;
    CharAttributes attributes;
};

struct Paragraph
{
    std::vector<Run> runs;
    CharAttributes blockAttributes; // for an empty paragraph
};

// RTF sizes are whole half-points: 10.5 pt gives 21, and 12.1 pt gives 24.2, rounded to 24. The
// result is clamped to the format's limits.
int halfPoints(qreal pointSize)
{
    return std::clamp(int(std::lround(pointSize * 2)), MinHalfPoints, MaxHalfPoints);
}

void appendUnicode(QString &out, char16_t u)
{
    // \u takes a signed 16-bit value.
    out += QStringLiteral("\\u%1?").arg(u > 0x7FFF ? int(u) - 0x10000 : int(u));
}

// The characters of a run as RTF.
void appendText(QString &out, QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            out += u'\\';
            out += c;
            break;
        case u'\t':
            out += QLatin1String("\\tab ");
            break;
        // QTextDocument marks a line break inside a paragraph with U+2028. The space after \line
        // ends the control word and is not read as text.
        case 0x2028:
            out += QLatin1String("\\line ");
            break;
        case 0x00A0:
            out += QLatin1String("\\~");
            break;
        case QChar::ObjectReplacementCharacter:
            break; // embedded objects are not kept
        default:
            if (u < 0x20 || u == 0x7F)
                break;
            if (u < 0x80)
                out += c;
            else
                appendUnicode(out, u);
        }
    }
}

class Writer
{
public:
    explicit Writer(const QTextDocument &document) : m_doc(document) {}
    QString write();

private:
    void collect();
    int fontIndex(const QString &name);
    int colorIndex(const std::optional<QColor> &color);
    void appendHeader(QString &out);
    void appendFontName(QString &out, const QString &name);
    void appendChanges(QString &out, const CharAttributes &a);

    const QTextDocument &m_doc;
    std::vector<Paragraph> m_paragraphs;
    QStringList m_fonts;
    std::vector<QRgb> m_colors;
    std::optional<CharAttributes> m_current;
    CodePageConverter m_converter;
};

QString Writer::write()
{
    collect();
    // The body comes first because appendChanges() asks for table numbers and may add entries; the
    // header made afterwards lists every number the body uses.
    QString body;
    for (const Paragraph &paragraph : m_paragraphs) {
        // A blank line still writes its attributes, so that its \par carries the block's font and
        // size.
        if (paragraph.runs.empty())
            appendChanges(body, paragraph.blockAttributes);
        for (const Run &run : paragraph.runs) {
            appendChanges(body, run.attributes);
            appendText(body, run.text);
        }
        body += QLatin1String("\\par\r\n");
    }
    QString out;
    appendHeader(out);
    out += body;
    out += u'}';
    return out;
}

void Writer::collect()
{
    const QFont defaultFont = m_doc.defaultFont();
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        Paragraph paragraph;
        paragraph.blockAttributes = attributesOf(block.charFormat(), defaultFont);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            Run run{fragment.text(), attributesOf(fragment.charFormat(), defaultFont)};
            if (!paragraph.runs.empty() && paragraph.runs.back().attributes == run.attributes)
                paragraph.runs.back().text += run.text;
            else
                paragraph.runs.push_back(std::move(run));
        }
        m_paragraphs.push_back(std::move(paragraph));
    }
    // The first font used becomes \deff0.
    for (const Paragraph &paragraph : m_paragraphs) {
        // This loop visits the fonts in the order the body will, so number 0 is the font of the
        // first run, or of the block if the first paragraph is empty.
        if (paragraph.runs.empty())
            fontIndex(paragraph.blockAttributes.fontName);
        for (const Run &run : paragraph.runs) {
            fontIndex(run.attributes.fontName);
            colorIndex(run.attributes.color);
        }
        colorIndex(paragraph.blockAttributes.color);
    }
}

int Writer::fontIndex(const QString &name)
{
    qsizetype index = m_fonts.indexOf(name);
    if (index < 0) {
        m_fonts.append(name);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

// Gives the number for \cf, adding a new colour at the end. 0 means no colour of its own and
// matches the empty first entry of the colour table, so m_colors[0] is number 1. Alpha plays no
// part in the comparison.
int Writer::colorIndex(const std::optional<QColor> &color)
{
    if (!color)
        return 0;
    const QRgb rgb = color->rgb();
    for (std::size_t i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i] == rgb)
            return int(i) + 1;
    }
    m_colors.push_back(rgb);
    return int(m_colors.size());
}

void Writer::appendHeader(QString &out)
{
    out += QLatin1String("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const QString &name = m_fonts[i];
        bool ascii = true;
        for (QChar c : name)
            ascii = ascii && c.unicode() < 0x80;
        out += QStringLiteral("{\\f%1\\fnil\\fcharset%2 ").arg(i).arg(ascii ? 0 : charsetForCodePage(WriterCodePage));
        appendFontName(out, name);
        out += QLatin1String(";}");
    }
    out += u'}';
    if (!m_colors.empty()) {
        out += QLatin1String("{\\colortbl ;");
        for (QRgb rgb : m_colors)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
        out += u'}';
    }
    // \pard needs no space after it: the first appendChanges() call has nothing to compare with,
    // writes every attribute and so starts the body with a backslash.
    out += QLatin1String("\r\n\\uc1\\pard");
}

void Writer::appendFontName(QString &out, const QString &name)
{
    QString clean = name.trimmed();
    clean.remove(u';'); // the entry's terminator
    for (QChar c : clean) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (u >= 0x80) {
            // Other programs find CJK font names in the font's code page.
            const auto bytes = m_converter.encode(WriterCodePage, QStringView(&c, 1));
            if (bytes && !bytes->isEmpty() && m_converter.decode(WriterCodePage, *bytes) == QString(c)) {
                for (char b : *bytes)
                    out += QStringLiteral("\\'%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0'));
            } else {
                appendUnicode(out, u);
            }
        }
    }
}

void Writer::appendChanges(QString &out, const CharAttributes &a)
{
    const CharAttributes *was = m_current ? &*m_current : nullptr;
    const qsizetype before = out.size();
    if (!was || was->fontName != a.fontName)
        out += QStringLiteral("\\f%1").arg(fontIndex(a.fontName));
    // Sizes are compared as they would be written, so 12.1 pt after 12 pt gives no second \fs24.
    if (!was || halfPoints(was->pointSize) != halfPoints(a.pointSize))
        out += QStringLiteral("\\fs%1").arg(halfPoints(a.pointSize));
    if (!was || was->bold != a.bold)
        out += a.bold ? QLatin1String("\\b") : QLatin1String("\\b0");
    if (!was || was->italic != a.italic)
        out += a.italic ? QLatin1String("\\i") : QLatin1String("\\i0");
    if (!was || was->underline != a.underline)
        out += a.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone");
    if (!was || colorIndex(was->color) != colorIndex(a.color))
        out += QStringLiteral("\\cf%1").arg(colorIndex(a.color));
    if (!was || was->offset != a.offset) {
        const int half = int(std::lround(std::abs(a.offset) / 10.0));
        if (a.offset >= 0)
            out += QStringLiteral("\\up%1").arg(half);
        else
            out += QStringLiteral("\\dn%1").arg(half);
        // \up and \dn carry half-points; keep the exact twips as well.
        if (a.offset != half * (a.offset < 0 ? -10 : 10))
            out += QStringLiteral("\\brxoffset%1").arg(a.offset);
    }
    // The space ends the last control word; without it, \cf1 before the text "5" would read as
    // \cf15. When nothing was written, a space would itself become text.
    if (out.size() != before)
        out += u' ';
    m_current = a;
}

} // namespace

QString write(const QTextDocument &document)
{
    return Writer(document).write();
}

} // namespace rtf
