/*
 * An event filter on the combo asks the style for the edit field's rectangle at each resize or
 * show and moves the cover there.
 */
#include "platform/ui/ComboCover.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace ui {

namespace {

class CoverTextPart : public QObject {
public:
    CoverTextPart(QComboBox* combo, QLineEdit* cover)
        : QObject(combo)
        , m_combo(combo)
        , m_cover(cover)
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            QStyleOptionComboBox option;
            option.initFrom(m_combo);
            const QRect text = m_combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                 QStyle::SC_ComboBoxEditField, m_combo);
            // The rectangle is in the combo's coordinates, which fit the cover because it is the
            // combo's child.
            m_cover->setGeometry(text);
        }
        return false;
    }

private:
    QComboBox* m_combo;
    QLineEdit* m_cover;
};

} // namespace

void coverComboText(QComboBox* combo, QLineEdit* cover)
{
    // The combo is the filter's parent and deletes it.
    new CoverTextPart(combo, cover);
}

} // namespace ui
