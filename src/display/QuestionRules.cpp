/*
 * Turns question texts, tick counts and answers into decisions, without touching a window or
 * keeping state. Kind and position share one rounding helper; the kind then decides when ticks
 * complete an answer and whether typed text or ticked letters count.
 */
#include "display/QuestionRules.h"

#include "core/VokJiaMiStr.h"
#include "core/VokNumber.h"

namespace {

constexpr int MaxAnswerLength = 20;

int leadingWholeNumber(const QString& text)
{
    return RoundHalfEven(LeadingNumberText(text).toDouble());
}

} // namespace

int QuestionKindOf(const QString& kindText)
{
    // The kind is a 16-bit number.
    return qBound(-32768, leadingWholeNumber(kindText), 32767);
}

int TypedPosition(const QString& text)
{
    return leadingWholeNumber(text);
}

bool IsMultipleChoiceOfFive(int kind)
{
    return kind == 8 || kind == 10 || kind == 12;
}

bool IsMultipleChoiceOfFour(int kind)
{
    return kind == 9 || kind == 11 || kind == 13;
}

bool TicksCompleteAnswer(int kind, int ticks)
{
    if (kind >= 0 && kind <= 7)
        return ticks == 1;
    if (IsMultipleChoiceOfFive(kind))
        return ticks >= 5;
    if (IsMultipleChoiceOfFour(kind))
        return ticks >= 4;
    // Kinds below 0 or above 13 end here, so no number of ticks completes them.
    return false;
}

QString GivenAnswer(int kind, const QString& tickedLetters, const QString& typedText)
{
    if (kind == 14 || kind == 15)
        return NormalizeInputText(typedText).left(MaxAnswerLength);
    return tickedLetters;
}

bool StoredAnswerMatches(const QVariant& given, const QVariant& right)
{
    if (given.isNull() || right.isNull())
        return false;
    // Both sides are compared as text, so the number 1 equals the text "1".
    return given.toString() == right.toString();
}
