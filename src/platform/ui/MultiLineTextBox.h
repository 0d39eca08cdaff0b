// A plain multi-line text box as the original forms had it: its text keeps
// line breaks as CR LF, and MaxLength counts characters in that form, so a
// line break takes two of them, as it does in the column the text goes to.
#pragma once

#include <QPlainTextEdit>
#include <QString>

namespace ui {

class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    // The text with CR LF between lines. Setting it takes CR LF, LF or CR.
    QString Text() const;
    void setText(const QString& text);

    // Characters the user may type or paste, counted with CR LF; 0 is no
    // limit. Setting the text as a whole is not limited.
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters that may still go in when the selection is replaced.
    int room() const;
    QString clipToRoom(const QString& text) const;

    int m_maxLength = 0;
};

} // namespace ui
