/*
 * Keeps a drop-down list, the read-only name box over it and the window's code box in step. A
 * user's pick goes from name to code, while showCode goes from code back to name. The list must be
 * filled before there is anything to pick.
 */
#include "editing/ClassPicker.h"

#include "core/VokLocal.h"
#include "platform/ui/ComboCover.h"

#include <QComboBox>
#include <QLineEdit>

namespace editing {

ClassPicker::ClassPicker(QWidget* parent, int index, const ClassList& list, QLineEdit* codeBox,
                         bool emptyFirstEntry, const ui::Place& place)
    : QObject(parent)
    , m_list(list)
    , m_codeBox(codeBox)
    , m_emptyFirstEntry(emptyFirstEntry)
{
    m_combo = ui::addControl<QComboBox>(parent, {ui::arrayName(QStringLiteral("ComboDrop"), index), {}, place});
    m_nameBox = new QLineEdit(m_combo);
    m_nameBox->setObjectName(QStringLiteral("TextDrop") + QString::number(index));
    m_nameBox->setReadOnly(true);
    ui::coverComboText(m_combo, m_nameBox);
    // activated comes only from the user's own choice, so the clear and setCurrentIndex in fill()
    // leave the code box alone.
    connect(m_combo, &QComboBox::activated, this, &ClassPicker::ComboDrop_Click);
}

void ClassPicker::ComboDrop_Click(int entry)
{
    const QString name = m_combo->itemText(entry);
    pick(name);
    Q_EMIT picked(name);
}

void ClassPicker::fill()
{
    m_combo->clear();
    if (m_emptyFirstEntry)
        m_combo->addItem(QString());
    // The smaller of the two sizes keeps at() inside Names should Count run ahead of it.
    const int n = std::min<int>(m_list.Count, int(m_list.Names.size()));
    for (int i = 0; i < n; ++i)
        m_combo->addItem(m_list.Names.at(i));
    m_combo->setCurrentIndex(-1);
}

void ClassPicker::showCode()
{
    const int i = m_codeBox ? IndexOfCode(m_list, m_codeBox->text()) : -1;
    m_nameBox->setText(i >= 0 ? m_list.Names.at(i) : QString());
}

void ClassPicker::pick(const QString& name)
{
    m_nameBox->setText(name);
    const int j = IndexOfName(m_list, name);
    if (m_codeBox)
        m_codeBox->setText(j >= 0 ? m_list.Codes.at(j) : QString());
}

void ClassPicker::setUnlocked(bool unlocked)
{
    m_combo->setEnabled(unlocked);
}

} // namespace editing
