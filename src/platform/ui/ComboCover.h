// A locked box laid over the text part of a drop-down list, so that only the
// list's arrow shows beside it: the original forms showed a picked name (or
// year) this way and kept the list for choosing.
#pragma once

class QComboBox;
class QLineEdit;

namespace ui {

// Keeps `cover` (a child of `combo`) over the combo's text part whenever the
// combo is shown or resized.
void coverComboText(QComboBox* combo, QLineEdit* cover);

} // namespace ui
