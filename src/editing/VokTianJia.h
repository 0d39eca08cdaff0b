// The question editor's rules below the window: what it selects, how Save
// cleans typed numbers and answers, the answer choices of each question kind
// and the superscript and subscript steps of its toolbar. Pure functions but
// for the shared state the selection reads.
#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QStringList>

#include <optional>

// ---- the selection ---------------------------------------------------------------

enum class EditorMode { OneQuestion, CurrentPaper, OwnQuestions };

// One question when EditQuestionId is set, else the current paper's
// questions when CurrentUser has a current paper, else the user's own.
EditorMode ChooseEditorMode();

// The 40 columns of 总题库 the editor reads (no picture bytes), in its order.
const QStringList& EditorColumns();

// The editor's selection for the mode, read by key: one question by its
// 发表号, or the paper's or the user's questions in 排序 and then 发表号
// order. Values from EditQuestionId and CurrentUser, as parameters.
db::KeyedQuery EditorQuery(EditorMode mode);

// The window caption: two blanks and the mode's title (the paper's name in
// 《》 for a current paper).
QString EditorCaption(EditorMode mode);

// ---- Save's cleaning -----------------------------------------------------------------

// 排序 and 答题秒数: the typed text without blanks, commas and full-width
// digits (NormalizeInputText), its leading number to the nearest whole
// number (halves to even), held to 0..max; "" counts as 0. No value when
// the text does not begin with a number or its number is beyond 32 bits.
std::optional<int> CleanWholeNumber(const QString& typed, int max);

// The answer as Save stores it: typed kinds 14 and 15 cleaned as typed
// input (NormalizeInputText), every other kind trimmed of blanks and in
// upper case.
QString CleanAnswer(int kind, const QString& answer);

// ---- kinds and answers --------------------------------------------------------------------

// The answer picker's entries for a kind: "E" for 0, "A" and "B" for 1, the
// single letters A to E (even kinds 2 to 6) or A to D (odd kinds 3 to 7),
// every letter set of A to E (31, kinds 8, 10, 12) or of A to D (15, kinds
// 9, 11, 13) by size and then alphabetically; none for 14, 15 and any other.
QStringList AnswerChoices(int kind);

// The answer box's text after the kind's choices are filled: kind 0 always
// "E"; kind 1 "A" unless the text is exactly "A" or "B"; the choice kinds
// "A" (single) or "AB" (multiple) unless the text trimmed of blanks is one
// of the kind's entries (case counts); typed kinds and kinds outside 0..15
// keep the text. An accepted text is kept as it is, blanks included.
QString CorrectedAnswer(int kind, const QString& answer);

// The default points of a kind as the points box shows them ("0.5", "1",
// "2", "5"); no value outside 0..15.
std::optional<QString> KindPointsText(int kind);

// ---- superscript and subscript -----------------------------------------------------------

// Size (points) and vertical offset (twips) of a selection after a step.
struct CharStep {
    int size = 0;
    int offset = 0;
};

// The new size is the size over 1.6, to the nearest whole number (halves to
// even), at least 10 (10 for a mixed size). Superscript: a raised offset
// goes up by 5 x the new size, any other becomes 8 x the new size, at most
// 260. Subscript: a lowered offset goes down by 30, any other becomes -3 x
// the new size, at least -90. A mixed offset counts as 0.
CharStep SuperscriptStep(std::optional<double> size, std::optional<int> offset);
CharStep SubscriptStep(std::optional<double> size, std::optional<int> offset);
