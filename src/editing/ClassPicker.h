// A classification picker of the record windows: the drop-down list
// ComboDrop(i) of the names of one ClassList, lying under the read-only box
// TextDrop<i> that shows the chosen name. The box covers the list's text
// part, so the list's arrow shows at the box's right. The code lives in a
// hidden bound box (txtFields) of the window.
//
// A stored code is shown by the name of the first entry whose code equals it
// exactly (an empty name when none does); a pick stores the code of the first
// entry whose blank-trimmed name equals the picked name (the empty text when
// none does, so an empty first entry empties the code).
//
//   auto* picker = new editing::ClassPicker(this, 1, WeiZhiList, txtFields[4], true,
//                                           {7200, 780, 3015, 345});
//   picker->fill();
//   picker->showCode();
#pragma once

#include "core/VokMain.h"
#include "platform/ui/Controls.h"

#include <QObject>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QWidget;

namespace editing {

class ClassPicker : public QObject {
    Q_OBJECT
public:
    // The list takes the place; the name box lies over its text part.
    ClassPicker(QWidget* parent, int index, const ClassList& list, QLineEdit* codeBox, bool emptyFirstEntry,
                const ui::Place& place);

    QComboBox* combo() const { return m_combo; }
    QLineEdit* nameBox() const { return m_nameBox; }

    // Refills the list: the empty first entry when the picker has one, then
    // the names of the ClassList in list order.
    void fill();
    // TextDrop shows the name of the code in the code box.
    void showCode();
    // The pick of a name: TextDrop shows it and the code box gets its code.
    void pick(const QString& name);
    // Locked pickers cannot be opened.
    void setUnlocked(bool unlocked);

Q_SIGNALS:
    // The user picked a name (after pick() has stored its code).
    void picked(const QString& name);

private:
    // A name picked in ComboDrop(i).
    void ComboDrop_Click(int entry);

    const ClassList& m_list;
    QPointer<QLineEdit> m_codeBox;
    bool m_emptyFirstEntry;
    QComboBox* m_combo;
    QLineEdit* m_nameBox;
};

} // namespace editing
