/*
 * Applies looks, captions and click handlers to widgets of differing kinds by testing their type
 * at run time. Colours go through foreRole() and backRole(), shared by setters and readers, so a
 * reader looks at the same palette entry the setter wrote. Both click functions install a
 * ClickFilter and differ in whether the press reaches the widget afterwards.
 */
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

bool isButton(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) != nullptr;
}

// Combo and spin boxes count as text boxes here, so their colours go to Text and Base.
bool isTextBox(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w);
}

QPalette::ColorRole foreRole(const QWidget* w)
{
    if (isButton(w))
        return QPalette::ButtonText;
    return isTextBox(w) ? QPalette::Text : QPalette::WindowText;
}

QPalette::ColorRole backRole(const QWidget* w)
{
    if (isButton(w))
        return QPalette::Button;
    return isTextBox(w) ? QPalette::Base : QPalette::Window;
}

// Runs the handler for a left press on the watched widget.
class ClickFilter final : public QObject {
public:
    // through: the press goes on to the widget after the handler.
    ClickFilter(QWidget* widget, std::function<void()> handler, bool through = false)
        : QObject(widget)
        , m_handler(std::move(handler))
        , m_through(through)
    {
        widget->installEventFilter(this);
    }

protected:
    // Returning true swallows the press. The second press of a double-click arrives as
    // MouseButtonDblClick, so it does not run the handler and goes on to the widget.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress
            || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        m_handler();
        return !m_through;
    }

private:
    std::function<void()> m_handler;
    bool m_through;
};

} // namespace

void onClick(QWidget* widget, std::function<void()> handler)
{
    // The widget owns the filter. Qt calls the filter installed last first, so with several on one
    // widget, a swallowed press does not reach the earlier ones.
    new ClickFilter(widget, std::move(handler));
}

QString arrayName(const QString& name, int index)
{
    return name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void applyLook(QWidget* widget, const Look& look)
{
    // The font is set only if the look names some part of it; otherwise the widget goes on
    // inheriting its window's font whole.
    if (look.size > 0 || look.bold || look.italic || look.underline || !look.family.isEmpty()) {
        QFont f = widget->font();
        if (!look.family.isEmpty())
            f.setFamily(look.family);
        if (look.size > 0)
            f.setPointSizeF(look.size);
        f.setBold(look.bold);
        f.setItalic(look.italic);
        f.setUnderline(look.underline);
        widget->setFont(f);
    }
    if (look.fore)
        setForeColour(widget, *look.fore);
    if (look.back)
        setBackColour(widget, *look.back);
    if (look.wrap) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setWordWrap(true);
    }
    // An empty alignment leaves the widget's default. For a QTextEdit the call acts on the
    // paragraph holding the cursor; kinds not listed ignore the value.
    if (look.align) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setAlignment(look.align);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setAlignment(look.align);
        else if (auto* text = qobject_cast<QTextEdit*>(widget))
            text->setAlignment(look.align);
    }
}

void makePasswordBox(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));   // "*"
}

void setForeColour(QWidget* widget, unsigned bgr)
{
    // A changed copy of the palette is set back, so the other roles keep their colours.
    QPalette p = widget->palette();
    p.setColor(foreRole(widget), bgrColor(bgr));
    widget->setPalette(p);
}

void setBackColour(QWidget* widget, unsigned bgr)
{
    QPalette p = widget->palette();
    p.setColor(backRole(widget), bgrColor(bgr));
    widget->setPalette(p);
    // Buttons and text boxes paint their background role themselves. A label or similar widget
    // does not, and the colour would stay invisible without the automatic fill.
    if (!isButton(widget) && !isTextBox(widget))
        widget->setAutoFillBackground(true);
}

unsigned foreColour(const QWidget* widget)
{
    return bgrNumber(widget->palette().color(foreRole(widget)));
}

unsigned backColour(const QWidget* widget)
{
    return bgrNumber(widget->palette().color(backRole(widget)));
}

namespace detail {

// Tries each kind in turn; none of these classes derives from another, so the order does not
// affect the result. Text boxes take the caption as plain text, so markup in it shows literally. A
// widget of another kind keeps the caption as its window title.
void setCaption(QWidget* widget, const QString& caption)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(caption);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(caption);
    else if (auto* text = qobject_cast<QTextEdit*>(widget))
        text->setPlainText(caption);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(caption);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(caption);
    else
        widget->setWindowTitle(caption);
}

} // namespace detail

void onClickThrough(QWidget* widget, std::function<void()> handler)
{
    new ClickFilter(widget, std::move(handler), true);
}

} // namespace ui
