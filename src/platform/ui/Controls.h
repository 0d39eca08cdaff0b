// Windows declare their controls in tables: one row per control with its
// name, caption, place in twips, tooltip, font and colours, as the original
// forms listed them. addControl/addControls make the widgets from the rows,
// so a window's layout reads as its list of controls.
//
//   const ui::ControlRow rows[] = {
//       {"Lab标题", "", {360, 1350, 9180, 600}, "点击此标题", {.size = 16, .bold = true, .fore = ui::colour::Red160}},
//       ...
//   };
//   for (const auto& row : rows) ui::addControl<QLabel>(this, row);
//
// A window that keeps its controls in members names the member and the
// handler of the control's Click in the row, and addFormControls does the rest:
//
//   const ui::FormRow<FrmLogin, ui::DcButton> buttons[] = {
//       {&FrmLogin::dcBut设置, {"dcBut设置", "设置参数", {360, 7260, 1500, 660}}, &FrmLogin::dcBut设置_Click},
//       ...
//   };
//   ui::addFormControls(this, this, buttons);
//
// A window that keeps its controls in a list (the study window finds the
// control under a point in one) passes the list last, to addFormControls or
// addControlArray; every control they make is appended to it:
//
//   ui::addFormControls(this, FrameDaAn, buttons, &m_controls);
#pragma once

#include "platform/ui/Twips.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

class QLineEdit;

namespace ui {

// A place in twips.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// How a control looks. Members left unset keep what the control inherits
// from its window.
struct Look {
    qreal size = 0;                    // points; 0 keeps the inherited size
    bool bold = false;
    QString family = {};               // empty keeps the inherited family
    std::optional<unsigned> fore = {}; // &HBBGGRR
    std::optional<unsigned> back = {}; // &HBBGGRR; a label gets a filled background
    Qt::Alignment align = {};          // labels and text boxes
    bool italic = false;
    bool underline = false;
    bool wrap = false;                 // labels: the caption breaks into lines within the width
};

struct ControlRow {
    QString name;      // objectName; arrays as "txtFields(3)" (see arrayName)
    QString caption;   // text of a label, button, check box or text box; title of a frame
    Place place;
    QString tip = {};
    Look look = {};
};

// The objectName of one element of a control array: arrayName("txtFields", 3)
// is "txtFields(3)".
QString arrayName(const QString& name, int index);

// Font, alignment and colours of a row, on any widget.
void applyLook(QWidget* widget, const Look& look);

// Fore and back colours by the role each kind of control paints them with:
// buttons ButtonText/Button, text boxes Text/Base, others WindowText/Window
// (with a filled background). The readers give the colour as &HBBGGRR so
// tests compare the numbers the windows were written with.
void setForeColour(QWidget* widget, unsigned bgr);
void setBackColour(QWidget* widget, unsigned bgr);
unsigned foreColour(const QWidget* widget);
unsigned backColour(const QWidget* widget);

// A text box that shows "*" for each character typed, as the original
// password boxes did.
void makePasswordBox(QLineEdit* box);

namespace detail {
void setCaption(QWidget* widget, const QString& caption);
}

// Makes a W under parent from its row: objectName, caption, place, tooltip
// and look.
template <class W>
W* addControl(QWidget* parent, const ControlRow& row)
{
    auto* w = new W(parent);
    w->setObjectName(row.name);
    if (!row.caption.isEmpty())
        detail::setCaption(w, row.caption);
    if (!row.tip.isEmpty())
        w->setToolTip(row.tip);
    applyLook(w, row.look);
    placeTwips(w, row.place.left, row.place.top, row.place.width, row.place.height);
    return w;
}

// One control of type W per row, in the rows' order.
template <class W>
QVector<W*> addControls(QWidget* parent, std::initializer_list<ControlRow> rows)
{
    QVector<W*> made;
    made.reserve(int(rows.size()));
    for (const ControlRow& row : rows)
        made.append(addControl<W>(parent, row));
    return made;
}

// One element of a control array: its index and what a row holds besides
// the name.
struct ArrayRow {
    int index;
    QString caption;
    Place place;
    QString tip = {};
    Look look = {};
};

// Makes the elements of the array `name` under parent, each named
// arrayName(name, index), and files them by index (and in collect, when
// given).
template <class W>
void addControlArray(QMap<int, W*>& array, QWidget* parent, const QString& name, std::initializer_list<ArrayRow> rows,
                     QList<QWidget*>* collect = nullptr)
{
    for (const ArrayRow& r : rows) {
        W* w = addControl<W>(parent, {arrayName(name, r.index), r.caption, r.place, r.tip, r.look});
        array.insert(r.index, w);
        if (collect)
            collect->append(w);
    }
}

// The Click of a control without a clicked signal (a label, a frame, a
// picture): the handler runs when the left mouse button goes down on it, and
// the press goes no further.
void onClick(QWidget* widget, std::function<void()> handler);

// A row of a window's table: the member that keeps the control and, when
// the control has one, the handler of its Click.
template <class Form, class W>
struct FormRow {
    W* Form::*member;
    ControlRow row;
    void (Form::*click)() = nullptr;
};

// Makes the row's control under parent and connects its Click, when given: a
// button's clicked signal, any other control's press (onClick). For a
// control without a member of its own, or whose rows share one routine.
template <class W>
W* addClickable(QObject* context, QWidget* parent, const ControlRow& row, std::function<void()> click)
{
    W* w = addControl<W>(parent, row);
    if (!click)
        return w;
    if constexpr (std::is_base_of_v<QAbstractButton, W>)
        QObject::connect(w, &QAbstractButton::clicked, context, [click] { click(); });
    else
        onClick(w, std::move(click));
    return w;
}

// The same with the form's handler.
template <class W, class Form>
W* addClickable(Form* form, QWidget* parent, const ControlRow& row, void (Form::*click)())
{
    std::function<void()> handler;
    if (click)
        handler = [form, click] { (form->*click)(); };
    return addClickable<W>(static_cast<QObject*>(form), parent, row, std::move(handler));
}

// Makes each row's control under parent, keeps it in the form's member (and
// in collect, when given) and connects its Click.
template <class Form, class W, std::size_t N>
void addFormControls(Form* form, QWidget* parent, const FormRow<Form, W> (&rows)[N], QList<QWidget*>* collect = nullptr)
{
    for (const FormRow<Form, W>& r : rows) {
        W* w = addClickable<W>(form, parent, r.row, r.click);
        form->*r.member = w;
        if (collect)
            collect->append(w);
    }
}

// ---- Clicks of table rows that share one routine ----------------------------------------

// A control array whose elements share the form's Click handler, which gets
// the element's index.
template <class Form, class W>
void addControlArray(Form* form, QMap<int, W*>& array, QWidget* parent, const QString& name,
                     std::initializer_list<ArrayRow> rows, void (Form::*click)(int index))
{
    for (const ArrayRow& r : rows) {
        const int index = r.index;
        array.insert(index,
                     addClickable<W>(form, parent, {arrayName(name, index), r.caption, r.place, r.tip, r.look},
                                     [form, click, index] { (form->*click)(index); }));
    }
}

// As onClick, but the press then goes on to the control as usual: the Click
// of a text box, into which the press also moves the focus.
void onClickThrough(QWidget* widget, std::function<void()> handler);

} // namespace ui
