// Stand-in for the dcButton control that carries most buttons: a caption, a
// back and a fore colour, and a click.
#pragma once

#include <QColor>
#include <QPushButton>

namespace ui {

class DcButton : public QPushButton {
    Q_OBJECT
public:
    explicit DcButton(QWidget* parent = nullptr);
    DcButton(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    // Colours given as &HBBGGRR numbers convert through ui::bgrColor.
    QColor backColor() const;
    void setBackColor(const QColor& color);
    QColor foreColor() const;
    void setForeColor(const QColor& color);

    // A caption wider than the button breaks onto further lines, centred,
    // as the original control drew it on narrow buttons. Off by default.
    void setWordWrap(bool on);
    bool wordWrap() const { return m_wordWrap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_wordWrap = false;
};

} // namespace ui
