// The rich-text box of the question and help windows: a QTextEdit that keeps
// its content as RTF and offers the selection attributes of the boxes the
// stored questions were written with.
#pragma once

#include <QColor>
#include <QString>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <functional>
#include <optional>
#include <vector>

namespace rtf {
struct CharAttributes;
}

class RichTextBox : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);

    // The whole content as RTF. A value that is not RTF is shown as plain
    // text; an empty value empties the box.
    //
    // Stored values are outside input: the box lays out at most ShownChars
    // characters in at most ShownParagraphs paragraphs and ShownRuns runs of
    // one format (ten times what the question editor lets a user write), so
    // that any value shows at once. A longer value shows its beginning and "……", and the box
    // stays read-only while it does; until a program changes the content,
    // TextRTF() and Text() give the whole value as it was set, so nothing of
    // it is lost by showing it.
    QString TextRTF() const;
    void setTextRTF(const QString &rtf);

    // The plain text, one "\n" per line break.
    QString Text() const;
    void setText(const QString &text);

    static constexpr int ShownChars = 5'000;
    static constexpr int ShownParagraphs = 500;
    static constexpr int ShownRuns = 1'000;

    // Loads an RTF file; false (box unchanged) when the file is missing,
    // unreadable or not RTF.
    bool LoadFile(const QString &path);

    // Characters the user may type, paste or insert through SelText;
    // 0 is no limit. Setting the content as a whole is not limited.
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength);

    QString SelText() const;
    // Replaces the selection (as much of the text as MaxLength leaves room
    // for) and puts the caret after it.
    void setSelText(const QString &text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);

    // Attributes of the selection, or of the caret when nothing is selected;
    // no value when the selection mixes values. The setters apply to the
    // selection, or to the text typed next at the caret.
    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString &name);
    std::optional<double> SelFontSize() const; // points
    void setSelFontSize(double points);
    std::optional<int> SelCharOffset() const; // twips, positive raised
    void setSelCharOffset(int twips);
    std::optional<bool> SelBold() const;
    void setSelBold(bool bold);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool italic);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool underline);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor &color);

    bool Enabled() const { return isEnabled(); }
    // The box's own visibility flag, whether or not its window is shown.
    bool Visible() const;
    // Read-only for the user, whose text can still be selected and copied.
    bool Locked() const { return m_partShown ? m_lockedBeforePart : isReadOnly(); }
    void setLocked(bool locked);
    void SetFocus();

    // Lets the parent show through wherever no text is drawn.
    void setTransparentBackground(bool transparent);

Q_SIGNALS:
    void GotFocus();
    void LostFocus();
    void Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    // Copies carry RTF as well, so that pasting into another box keeps every
    // attribute; RTF from other programs is read the same way.
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QTextDocumentFragment> pastedRtf(const QMimeData* source) const;
    std::optional<QTextDocumentFragment> pastedHtml(const QMimeData* source) const;
    int length() const;
    // Characters that may still go in when the selection is replaced.
    int room() const;
    QString clipToRoom(const QString &text) const;
    void forEachSelectedPiece(const QTextCursor& cursor,
                              const std::function<void(int from, int to, const QTextCharFormat&)>& visit) const;
    std::vector<rtf::CharAttributes> selectionAttributes() const;
    void changeSelectionFormat(const std::function<void(QTextCharFormat &)> &change);
    void resetCursor();
    void showWhole();
    void showPart(const QString &value, bool isRtf);
    bool showsUnchangedPart() const;
    void applyLocked(bool locked);

    int m_maxLength = 0;
    // The value set, while only its beginning is shown.
    bool m_partShown = false;
    bool m_partIsRtf = false;
    QString m_partValue;
    bool m_lockedBeforePart = false;
};
