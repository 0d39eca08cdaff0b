#include "platform/ui/DcButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

namespace {

constexpr int CaptionMargin = 2;   // pixels between the caption and the bevel

} // namespace

DcButton::DcButton(QWidget* parent)
    : DcButton(QString(), parent)
{
}

DcButton::DcButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    // The original control took no part in a dialog's Enter key.
    setAutoDefault(false);
}

QColor DcButton::backColor() const
{
    return palette().color(QPalette::Button);
}

void DcButton::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Button, color);
    setPalette(p);
}

QColor DcButton::foreColor() const
{
    return palette().color(QPalette::ButtonText);
}

void DcButton::setForeColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, color);
    setPalette(p);
}

void DcButton::setWordWrap(bool on)
{
    m_wordWrap = on;
    update();
}

void DcButton::paintEvent(QPaintEvent* event)
{
    if (!m_wordWrap) {
        QPushButton::paintEvent(event);
        return;
    }
    // The bevel as the style draws it, then the caption wrapped inside it.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = rect().adjusted(CaptionMargin, CaptionMargin, -CaptionMargin, -CaptionMargin);
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(),
                         QPalette::ButtonText);
}

} // namespace ui
