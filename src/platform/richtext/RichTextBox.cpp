/*
 * Makes a QTextEdit a rich text control whose value is set and read as RTF or plain text, with
 * selection properties, a length limit and bounded pasting. Of a long value the document shows
 * only the beginning, while m_partValue keeps all of it and answers TextRTF and Text until the
 * document is modified. New content therefore calls showWhole before it fills the document, and
 * setTextRTF and setText call showPart afterwards if something was cut. Selection formats are read
 * through selectionAttributes and written through changeSelectionFormat, which both walk the
 * selection with forEachSelectedPiece.
 */
#include "platform/richtext/RichTextBox.h"

#include "platform/richtext/RtfFormat.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

namespace {

// A help file is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

// The clipboard format of RTF on Linux desktops.
constexpr char RtfMimeType[] = "text/rtf";

constexpr double MinPointSize = rtf::MinHalfPoints / 2.0;
constexpr double MaxPointSize = rtf::MaxHalfPoints / 2.0;

QString withNewlines(QString text)
{
    // The pair must go first: with lone carriage returns replaced before it, one "\r\n" would
    // become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Pasted HTML is laid out by Qt's parser, whose time grows with the length
// of the text times the depth its elements nest to: HTML beyond these
// bounds is pasted as its plain text.
constexpr qsizetype MaxPastedHtml = 256 * 1024;
constexpr int MaxHtmlDepth = 256;

// True when the elements of the HTML nest deeper than `limit` (counted
// without a parse: every start tag that is not empty opens one, every end
// tag closes one).
bool nestsDeeperThan(QStringView html, int limit)
{
    static const QStringList emptyElements{u"area"_qs,  u"base"_qs,   u"br"_qs,    u"col"_qs,  u"embed"_qs,
                                           u"hr"_qs,    u"img"_qs,    u"input"_qs, u"link"_qs, u"meta"_qs,
                                           u"param"_qs, u"source"_qs, u"track"_qs, u"wbr"_qs};
    int depth = 0;
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i + 1 < html.size(); i = html.indexOf(u'<', i + 1)) {
        // Tags inside a comment are not elements, so the scan jumps to the comment's end.
        if (html.sliced(i).startsWith(u"<!--")) {
            i = html.indexOf(u"-->", i);
            if (i < 0)
                break;
            continue;
        }
        const bool endTag = html[i + 1] == u'/';
        const qsizetype nameStart = i + (endTag ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && html[nameEnd].isLetterOrNumber())
            ++nameEnd;
        const qsizetype close = html.indexOf(u'>', nameEnd);
        // Passes over a "<" that starts no named tag, as in "a < b" or "<!DOCTYPE", and a tag that
        // has no ">".
        if (nameEnd == nameStart || close < 0)
            continue;
        // Start tags raise depth only in the last test, after "<br>" and "<img/>" have dropped
        // out. End tags stop at zero so that stray ones cannot offset later start tags:
        // "</p></p><b>" gives 1, not -1.
        if (endTag) {
            depth = std::max(depth - 1, 0);
        } else if (html[close - 1] != u'/'
                   && !emptyElements.contains(html.sliced(nameStart, nameEnd - nameStart).toString().toLower())
                   && ++depth > limit) {
            return true;
        }
        // The search goes on from the tag's end, so a "<" among its attributes is not taken for
        // another tag.
        i = close;
    }
    return false;
}

// The value every attribute set shares, or none when they differ.
template<typename T, typename Get>
std::optional<T> common(const std::vector<rtf::CharAttributes> &all, Get get)
{
    // selectionAttributes gives at least one entry, so for the selection properties none means
    // mixed: text half in 10 and half in 12 points has no single font size.
    if (all.empty())
        return std::nullopt;
    const T first = get(all.front());
    for (const rtf::CharAttributes &a : all) {
        if (!(get(a) == first))
            return std::nullopt;
    }
    return first;
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QTextEdit(parent)
{
}

QString RichTextBox::TextRTF() const
{
    // Writing out the document here would give just the shown beginning and its marker, so the
    // kept value is returned instead.
    if (showsUnchangedPart())
        return m_partValue;
    return rtf::write(*document());
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    showWhole();
    const rtf::ReadResult read = rtf::read(rtf, *document(), rtf::Bounds{ShownChars, ShownParagraphs, ShownRuns});
    // setText does its own cutting and cursor reset, so nothing is left to do after it.
    if (read == rtf::ReadResult::NotRtf) {
        setText(rtf);
        return;
    }
    if (read == rtf::ReadResult::Cut)
        showPart(rtf, true);
    resetCursor();
}

QString RichTextBox::Text() const
{
    if (!showsUnchangedPart())
        return toPlainText();
    if (!m_partIsRtf)
        return withNewlines(m_partValue);
    // The box holds only the beginning, so the kept RTF is read again into a temporary document on
    // each call.
    QTextDocument whole;
    rtf::read(m_partValue, whole);
    return whole.toPlainText();
}

void RichTextBox::setText(const QString &text)
{
    showWhole();
    // Plain text shows in the box's own font, not in the format of what the
    // box held before.
    document()->clear();
    setCurrentCharFormat(QTextCharFormat());
    QString shown = withNewlines(text);
    qsizetype end = std::min<qsizetype>(shown.size(), ShownChars);
    // Cuts at whichever bound comes first, the characters or the newline that would open one
    // paragraph too many. If three paragraphs were allowed, "a\nb\nc\nd" would be cut at its third
    // newline, to "a\nb\nc".
    for (qsizetype i = 0, lines = 1; i < end; ++i) {
        if (shown[i] == u'\n' && ++lines > ShownParagraphs)
            end = i;
    }
    const bool cut = end < shown.size();
    shown.truncate(end);
    setPlainText(shown);
    if (cut)
        showPart(text, false);
    resetCursor();
}

bool RichTextBox::LoadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    // The file may have grown since its size was checked, so the read is capped as well.
    const QByteArray data = file.read(MaxFileSize);
    // Tested before showWhole, so a refused file leaves the shown value and its lock untouched.
    if (!rtf::isRtf(data))
        return false;
    // The program's own help file is shown whole.
    showWhole();
    rtf::readBytes(data, *document());
    resetCursor();
    return true;
}

void RichTextBox::setMaxLength(int maxLength)
{
    // Zero means no limit, and negative values become zero. The limit binds typing, input methods,
    // setSelText and pasting; text already in the box and values set as a whole are not cut to it.
    m_maxLength = std::max(maxLength, 0);
}

QString RichTextBox::SelText() const
{
    QString text = textCursor().selectedText();
    // selectedText marks paragraph ends with U+2029 and line breaks with U+2028. Each is replaced
    // by one character, so the text stays as long as SelLength says.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    // insertText replaces the selection, which is why clipToRoom counts the selected characters as
    // room.
    cursor.insertText(clipToRoom(withNewlines(text)));
    setTextCursor(cursor);
}

int RichTextBox::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int start)
{
    QTextCursor cursor = textCursor();
    // Moving without KeepAnchor drops the selection, so the start has to be set before the length.
    cursor.setPosition(std::clamp(start, 0, length()));
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelLength(int selLength)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // Anchors at the selection's start, whichever way it was dragged. With 10 characters in the
    // box and the start at 7, a length of 5 selects the last 3.
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + std::max(selLength, 0), 0, length()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

std::optional<QString> RichTextBox::SelFontName() const
{
    return common<QString>(selectionAttributes(), [](const rtf::CharAttributes &a) { return a.fontName; });
}

void RichTextBox::setSelFontName(const QString &name)
{
    changeSelectionFormat([&](QTextCharFormat &f) { f.setFontFamilies(QStringList{name}); });
}

std::optional<double> RichTextBox::SelFontSize() const
{
    return common<double>(selectionAttributes(), [](const rtf::CharAttributes &a) { return double(a.pointSize); });
}

// Rounds to the nearest half-point and keeps the size within the RTF limits: 10.3 becomes 10.5,
// and 10.2 becomes 10.
void RichTextBox::setSelFontSize(double points)
{
    // RTF keeps sizes in half-points.
    const double size = std::clamp(std::round(points * 2) / 2, MinPointSize, MaxPointSize);
    changeSelectionFormat([&](QTextCharFormat &f) {
        f.setFontPointSize(size);
        // The offset is read back and set again with the new size, because setCharOffset works
        // from both.
        rtf::setCharOffset(f, rtf::charOffset(f), size);
    });
}

std::optional<int> RichTextBox::SelCharOffset() const
{
    return common<int>(selectionAttributes(), [](const rtf::CharAttributes &a) { return a.offset; });
}

void RichTextBox::setSelCharOffset(int twips)
{
    const QFont defaultFont = document()->defaultFont();
    changeSelectionFormat([&](QTextCharFormat &f) { rtf::setCharOffset(f, twips, rtf::pointSizeOf(f, defaultFont)); });
}

std::optional<bool> RichTextBox::SelBold() const
{
    return common<bool>(selectionAttributes(), [](const rtf::CharAttributes &a) { return a.bold; });
}

void RichTextBox::setSelBold(bool bold)
{
    changeSelectionFormat([&](QTextCharFormat &f) { f.setFontWeight(bold ? QFont::Bold : QFont::Normal); });
}

std::optional<bool> RichTextBox::SelItalic() const
{
    return common<bool>(selectionAttributes(), [](const rtf::CharAttributes &a) { return a.italic; });
}

void RichTextBox::setSelItalic(bool italic)
{
    changeSelectionFormat([&](QTextCharFormat &f) { f.setFontItalic(italic); });
}

std::optional<bool> RichTextBox::SelUnderline() const
{
    return common<bool>(selectionAttributes(), [](const rtf::CharAttributes &a) { return a.underline; });
}

void RichTextBox::setSelUnderline(bool underline)
{
    changeSelectionFormat([&](QTextCharFormat &f) { f.setFontUnderline(underline); });
}

std::optional<QColor> RichTextBox::SelColor() const
{
    // Automatic text has the box's text colour, also while the box is
    // disabled and draws it greyed.
    const QRgb automatic = palette().color(QPalette::Active, QPalette::Text).rgb();
    const auto rgb = common<QRgb>(selectionAttributes(), [&](const rtf::CharAttributes &a) {
        // Automatic text and text given that same colour explicitly come down to one value, so
        // together they do not count as mixed.
        return a.color ? a.color->rgb() : automatic;
    });
    if (!rgb)
        return std::nullopt;
    return QColor::fromRgb(*rgb);
}

void RichTextBox::setSelColor(const QColor &color)
{
    // Going through rgb() drops any transparency, so the text colour is opaque.
    changeSelectionFormat([&](QTextCharFormat &f) { f.setForeground(QColor::fromRgb(color.rgb())); });
}

bool RichTextBox::Visible() const
{
    // Tells the box's own setting, where isVisible() is also false while a parent is hidden. A new
    // widget carries the hidden flag before its first show, so only a hide that was asked for
    // counts.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

void RichTextBox::setLocked(bool locked)
{
    // A box showing only a part has to stay read-only, so the wish is just remembered until
    // showWhole applies it.
    if (m_partShown) {
        m_lockedBeforePart = locked;
        return;
    }
    applyLocked(locked);
}

void RichTextBox::applyLocked(bool locked)
{
    setReadOnly(locked);
    // setReadOnly picks interaction flags of its own, so these come after it. They let the user
    // select by keyboard too, and neither makes the text editable.
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void RichTextBox::SetFocus()
{
    // A hidden or disabled box cannot take the focus; asking is no error.
    if (isVisible() && isEnabled())
        setFocus(Qt::OtherFocusReason);
}

void RichTextBox::setTransparentBackground(bool transparent)
{
    // In a scroll area the viewport paints the background behind the text, so its fill is what
    // gets switched.
    viewport()->setAutoFillBackground(!transparent);
    viewport()->update();
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    if (m_maxLength > 0 && !isReadOnly()) {
        const QString typed = event->text();
        const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Arrows, deletion and shortcuts carry no text or a control character, so they pass on to
        // QTextEdit even when the box is full. Return also carries a control character and is
        // therefore recognised by its key; a tab counts only when it does not move the focus.
        const bool inserts = newLine
                             || (!typed.isEmpty()
                                 && (typed.front().isPrint() || typed.front().isSurrogate()
                                     || (typed.front() == u'\t' && !tabChangesFocus())));
        const int count = newLine ? 1 : int(typed.size());
        if (inserts && count > room()) {
            // Accepted although nothing is inserted, so that the key does not travel on to the
            // parent widget.
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_maxLength > 0 && !event->commitString().isEmpty()) {
        const QString commit = clipToRoom(event->commitString());
        if (commit.size() != event->commitString().size()) {
            // Only the committed text is shortened; the preedit text, its attributes and the
            // replaced range are carried over unchanged.
            QInputMethodEvent clipped(event->preeditString(), event->attributes());
            clipped.setCommitString(commit, event->replacementStart(), event->replacementLength());
            QTextEdit::inputMethodEvent(&clipped);
            event->accept();
            return;
        }
    }
    QTextEdit::inputMethodEvent(event);
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    const QTextDocumentFragment selection = textCursor().selection();
    // rtf::write takes a whole document, so the selection is copied into one, with the box's
    // default font for text that names none.
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    QTextCursor(&part).insertFragment(selection);

    auto *data = new QMimeData;
    data->setText(selection.toPlainText());
    data->setHtml(selection.toHtml());
    // toLatin1 keeps only Latin-1 characters, so the writer has to express all others as RTF
    // escapes.
    data->setData(QString::fromLatin1(RtfMimeType), rtf::write(part).toLatin1());
    return data;
}

// What a paste brings is outside input, as a stored value is: it is read
// within bounds, so that no clipboard content holds the box up.
void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    std::optional<QTextDocumentFragment> fragment;
    if (acceptRichText()) {
        fragment = pastedRtf(source);
        if (!fragment)
            fragment = pastedHtml(source);
    }
    QTextCursor cursor = textCursor();
    // A formatted paste goes in whole or not at all. With a limit of 100, 95 characters in the box
    // and nothing selected, a formatted paste of 8 turns into plain text, and its first 5
    // characters go in.
    QString plain = fragment ? fragment->toPlainText() : source->text();
    if (!fragment || (m_maxLength > 0 && plain.size() > room())) {
        // Too long for the box, or not to be laid out: as much of the plain
        // text as fits.
        plain = clipToRoom(withNewlines(plain));
        // Inserting an empty text would still delete the selection, so a paste that has no room
        // stops here.
        if (plain.isEmpty())
            return;
        cursor.insertText(plain);
    } else {
        cursor.insertFragment(*fragment);
    }
    setTextCursor(cursor);
}

// The clipboard's RTF, read no further than one character beyond the room
// the box has; none when there is none.
std::optional<QTextDocumentFragment> RichTextBox::pastedRtf(const QMimeData* source) const
{
    const QString rtfType = QString::fromLatin1(RtfMimeType);
    if (!source->hasFormat(rtfType))
        return std::nullopt;
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    rtf::Bounds bounds;
    // The extra character shows insertFromMimeData that the paste is too long: with room for 5, a
    // text cut at exactly 5 would look as if it fitted.
    if (m_maxLength > 0)
        bounds.chars = room() + 1;
    if (rtf::readBytes(source->data(rtfType), part, bounds) == rtf::ReadResult::NotRtf)
        return std::nullopt;
    return QTextDocumentFragment(&part);
}

// The clipboard's HTML, when it is small and flat enough to be laid out at
// once.
std::optional<QTextDocumentFragment> RichTextBox::pastedHtml(const QMimeData* source) const
{
    if (!source->hasHtml())
        return std::nullopt;
    const QString html = source->html();
    if (html.size() > MaxPastedHtml || nestsDeeperThan(html, MaxHtmlDepth))
        return std::nullopt;
    return QTextDocumentFragment::fromHtml(html, document());
}

void RichTextBox::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // Switching windows or opening the context menu leaves the focus here.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT GotFocus();
}

void RichTextBox::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        Q_EMIT LostFocus();
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // QTextEdit settles the cursor and selection first, so a directly connected slot of Click sees
    // the final state.
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT Click();
}

int RichTextBox::length() const
{
    // characterCount() includes the final paragraph mark that even an empty document has.
    return document()->characterCount() - 1;
}

int RichTextBox::room() const
{
    // Selected characters count as free, since an insertion replaces them. Without a limit this
    // gives 0, so callers must test m_maxLength first.
    return std::max(m_maxLength - (length() - SelLength()), 0);
}

QString RichTextBox::clipToRoom(const QString &text) const
{
    if (m_maxLength <= 0)
        return text;
    QString clipped = text.left(room());
    // The cut may fall between the two halves of a surrogate pair; the lone first half is dropped,
    // which leaves the text one unit shorter than the room.
    if (!clipped.isEmpty() && clipped.back().isHighSurrogate())
        clipped.chop(1);
    return clipped;
}

// Calls `visit` with each run of one format inside the cursor's selection,
// clipped to the selection.
void RichTextBox::forEachSelectedPiece(const QTextCursor& cursor,
                                       const std::function<void(int from, int to, const QTextCharFormat&)>& visit) const
{
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A fragment from 10 to 20 under a selection from 15 to 30 is visited as 15 to 20.
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from < to)
                visit(from, to, fragment.charFormat());
        }
    }
}

std::vector<rtf::CharAttributes> RichTextBox::selectionAttributes() const
{
    const QTextCursor cursor = textCursor();
    const QFont defaultFont = document()->defaultFont();
    std::vector<rtf::CharAttributes> all;
    if (cursor.hasSelection()) {
        forEachSelectedPiece(cursor, [&](int, int, const QTextCharFormat& format) {
            all.push_back(rtf::attributesOf(format, defaultFont));
        });
    }
    // A selection may hold no text, for instance just a paragraph break, which belongs to no
    // fragment. The cursor's format then stands in, so the list is never empty.
    if (all.empty())
        all.push_back(rtf::attributesOf(cursor.charFormat(), defaultFont));
    return all;
}

void RichTextBox::changeSelectionFormat(const std::function<void(QTextCharFormat &)> &change)
{
    const QTextCursor cursor = textCursor();
    // With nothing selected no existing text changes; the format applies to what is typed next.
    if (!cursor.hasSelection()) {
        QTextCharFormat format = cursor.charFormat();
        change(format);
        setCurrentCharFormat(format);
        return;
    }
    // Each piece keeps its other attributes, so change it piece by piece.
    struct Piece
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    // Collected before the first change, because setCharFormat can split and merge the very
    // fragments the walk steps through.
    std::vector<Piece> pieces;
    forEachSelectedPiece(cursor, [&](int from, int to, const QTextCharFormat& format) {
        pieces.push_back({from, to, format});
    });
    // A cursor of its own leaves the user's selection alone, and the edit block makes all pieces
    // one undo step.
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (Piece &piece : pieces) {
        change(piece.format);
        edit.setPosition(piece.from);
        edit.setPosition(piece.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(piece.format);
    }
    edit.endEditBlock();
}

void RichTextBox::resetCursor()
{
    setTextCursor(QTextCursor(document()));
}

void RichTextBox::showWhole()
{
    if (!m_partShown)
        return;
    m_partShown = false;
    m_partValue.clear();
    // Gives back the lock from before the cut, or the one setLocked has asked for since.
    applyLocked(m_lockedBeforePart);
}

// The document holds the beginning of the value: marked as such, and not
// editable, since an edit would save the beginning alone.
void RichTextBox::showPart(const QString &value, bool isRtf)
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(QStringLiteral("……"));
    // Has to follow the insertion of the marker, which sets the modified flag; otherwise
    // showsUnchangedPart would be false from the start and the kept value would go unused.
    document()->setModified(false);
    // Both callers have run showWhole by now, so this reads the box's own lock and not one forced
    // by an earlier part.
    m_lockedBeforePart = isReadOnly();
    m_partShown = true;
    m_partIsRtf = isRtf;
    m_partValue = value;
    applyLocked(true);
}

bool RichTextBox::showsUnchangedPart() const
{
    // The lock stops the user, but setSelText and the format setters can still modify the
    // document; from then on the document counts as the value.
    return m_partShown && !document()->isModified();
}
