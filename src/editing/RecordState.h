// The states of a record window and what switches with them: the editing and
// adding flags, the set-buttons routine of the browse state, the move keys
// (which work in the browse state only), the pictures of the move buttons and
// the message a failing button shows.
//
//   editing::RecordState state;                   // browsing
//   editing::BrowseButtons buttons{{cmdAdd, cmdFirst, ...},   // enabled in browsing
//                                  {cmdEdit, cmdDelete, ...}, // shown in browsing
//                                  {cmdUpdate, cmdCancel}};   // shown while editing or adding
//   buttons.apply(state.browsing());
//   if (auto move = editing::MoveForKey(event); move && state.browsing()) ...
#pragma once

#include "editing/BoundRecord.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"

#include <QIcon>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace editing {

// Browsing when neither flag is set.
struct RecordState {
    bool EditingFlag = false;
    bool AddingFlag = false;

    bool browsing() const { return !EditingFlag && !AddingFlag; }
    void clear() { EditingFlag = AddingFlag = false; }
};

// The controls one set-buttons routine switches. apply(true) sets the browse
// state: the first group enabled, the second shown, the third hidden;
// apply(false) does the reverse of each.
struct BrowseButtons {
    QList<QPointer<QWidget>> enabledInBrowse;
    QList<QPointer<QWidget>> shownInBrowse;
    QList<QPointer<QWidget>> shownWhileEditing;

    void apply(bool browsing) const;
};

// The buttons of a record window's bottom strip that both record windows
// have; a window derives from it to keep them in its control tables.
struct RecordButtons {
    ui::DcButton* cmdRefresh = nullptr;   // Go
    ui::DcButton* cmdFirst = nullptr;
    ui::DcButton* cmdPrevious = nullptr;
    ui::DcButton* cmdNext = nullptr;
    ui::DcButton* cmdLast = nullptr;
    ui::DcButton* cmdAdd = nullptr;
    ui::DcButton* cmdEdit = nullptr;
    ui::DcButton* cmdUpdate = nullptr;
    ui::DcButton* cmdDelete = nullptr;
    ui::DcButton* cmdCancel = nullptr;
    ui::DcButton* cmdClose = nullptr;
};

// The move a key asks for in the browse state: Home first, End last, PageUp
// previous (first with Ctrl alone), PageDown next (last with Ctrl alone);
// nothing for any other key.
std::optional<RecordMove> MoveForKey(const QKeyEvent* event);

// The picture of a move button: a bar and a triangle for first and last, a
// triangle for previous and next.
QIcon MoveButtonIcon(RecordMove move);

// A move button of a record window (cmdFirst, cmdPrevious, cmdNext,
// cmdLast): the row's button showing the move's picture, its Click the
// form's handler.
template <class Form>
ui::DcButton* AddMoveButton(Form* form, QWidget* parent, RecordMove move, const ui::ControlRow& row,
                            void (Form::*click)())
{
    ui::DcButton* button = ui::addClickable<ui::DcButton>(form, parent, row, click);
    button->setIcon(MoveButtonIcon(move));
    return button;
}

// Runs a step of a button; a db::Error is logged under `routine` and its
// description shown in a message box without a title of its own. False when
// the step failed.
bool RunReportingErrors(const char* routine, const std::function<void()>& step);
// Runs a step whatever the steps before it did: a db::Error is logged under
// `routine` and passed over without a message (Cancel).
void RunIgnoringErrors(const char* routine, const std::function<void()>& step);

} // namespace editing
