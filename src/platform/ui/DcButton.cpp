#include "platform/ui/DcButton.h"

namespace ui {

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

} // namespace ui
