/*
 * Limits what a user can type, compose or paste into a plain text editor, with a line break
 * costing two characters although the document holds it as one. Text is therefore converted on its
 * way in and out. The three input handlers measure the free space with room(), which treats the
 * selection as free because the input replaces it. A key press that does not fit is refused, while
 * composed and pasted text is cut by clipToRoom() to the part that fits. setText() does not pass
 * through these checks, so the content can be longer than the limit.
 */
#include "platform/ui/MultiLineTextBox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace ui {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Line breaks as LF, whichever form they came in.
QString withLf(QString text)
{
    // CR LF has to go first: replacing lone CRs first would turn each pair into two line breaks.
    text.replace(CrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Length with every line break counted as CR LF; the document writes its
// breaks as U+2029 in a selection and as LF in its plain text.
int storedLength(const QString& text)
{
    const auto breaks = text.count(QLatin1Char('\n')) + text.count(QChar::ParagraphSeparator);
    return int(text.size() + breaks);
}

} // namespace

MultiLineTextBox::MultiLineTextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString MultiLineTextBox::Text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), CrLf);
    return text;
}

void MultiLineTextBox::setText(const QString& text)
{
    setPlainText(withLf(text));
}

void MultiLineTextBox::setMaxLength(int maxLength)
{
    m_maxLength = std::max(maxLength, 0);
}

int MultiLineTextBox::room() const
{
    // With a limit of 10, "ab", a break and "cd" count 6; selecting "b", the break and "c" frees
    // 4, so 2 are used and 8 remain. Text set beyond the limit would give a negative number, hence
    // the floor of 0.
    const int used = storedLength(toPlainText()) - storedLength(textCursor().selectedText());
    return std::max(m_maxLength - used, 0);
}

QString MultiLineTextBox::clipToRoom(const QString& text) const
{
    if (m_maxLength <= 0)
        return text;
    int left = room();
    qsizetype n = 0;
    while (n < text.size()) {
        // Breaks must already be LF here. With 3 left, "ab" takes two and a following break needs
        // two more, so the cut falls before the break.
        const int weight = text.at(n) == QLatin1Char('\n') ? 2 : 1;
        if (weight > left)
            break;
        left -= weight;
        ++n;
    }
    QString clipped = text.left(n);
    // A cut in the middle of a surrogate pair would leave half a character, so its first half goes
    // too.
    if (!clipped.isEmpty() && clipped.back().isHighSurrogate())
        clipped.chop(1);
    return clipped;
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event)
{
    if (m_maxLength > 0 && !isReadOnly()) {
        const QString typed = event->text();
        const bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Keys without printable text, such as Backspace, still reach the editor when the box is
        // full.
        const bool inserts = newLine || (!typed.isEmpty() && (typed.front().isPrint() || typed.front().isSurrogate()));
        const int needed = newLine ? 2 : int(typed.size());
        if (inserts && needed > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MultiLineTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_maxLength > 0 && !event->commitString().isEmpty()) {
        const QString commit = clipToRoom(withLf(event->commitString()));
        if (commit != event->commitString()) {
            // An input method event's commit string is replaced by sending a new event, which
            // keeps the preedit text and the replacement range.
            QInputMethodEvent clipped(event->preeditString(), event->attributes());
            clipped.setCommitString(commit, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&clipped);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (!source || m_maxLength <= 0) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString clipped = clipToRoom(withLf(source->text()));
    if (clipped.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    cursor.insertText(clipped);
    // textCursor() returned a copy, so the editor's own cursor has to be set from it after the
    // insertion.
    setTextCursor(cursor);
}

} // namespace ui
