// The rules of answering that every question window follows, as pure
// functions: a question's kind, when ticks complete an answer, the answer
// given. The picture control's size in pixels (PicturePixels) is in
// display/QuestionPicture.h, the windows' text tests in core/VokGeShi.h.
#pragma once

#include "core/VokGeShi.h"
#include "display/QuestionPicture.h"

#include <QString>
#include <QVariant>

// A question's kind (QuestionKind): the number at the start of its 性质,
// made whole with halves to the even neighbour; 0 when there is none.
int QuestionKindOf(const QString& kindText);

// The number typed in a position box, read the same way ("3.5" → 4,
// "2.5" → 2, "x" → 0).
int TypedPosition(const QString& text);

// Whether the ticks given so far complete a choice answer, which is then
// submitted by itself: kinds 0 to 7 at exactly one tick, kinds 8, 10 and 12
// at five ticks or more, kinds 9, 11 and 13 at four or more, other kinds never.
bool TicksCompleteAnswer(int kind, int ticks);

// Multiple-choice kinds with options A to E (8, 10, 12) and A to D (9, 11, 13).
bool IsMultipleChoiceOfFive(int kind);
bool IsMultipleChoiceOfFour(int kind);

// The given answer (AnswerText): for kinds 14 and 15 the typed text cleaned
// by NormalizeInputText and cut to 20 characters, for every other kind the
// ticked letters.
QString GivenAnswer(int kind, const QString& tickedLetters, const QString& typedText);

// The exam windows' verdict on a stored answer: it equals the stored right
// answer exactly (case counts, nothing trimmed); no value on either side
// equals nothing.
bool StoredAnswerMatches(const QVariant& given, const QVariant& right);
