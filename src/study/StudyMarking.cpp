#include "study/StudyMarking.h"

#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokNumber.h"

namespace {

constexpr int MaxAnswerLength = 20;

// Wide windows centre the moved panel on a quarter line.
constexpr int WideFormWidth = 21000;

constexpr int FrameRightMargin = 60;
constexpr int FrameBottomMargin = 600;

int leadingWholeNumber(const QString& text)
{
    return RoundHalfEven(LeadingNumberText(text).toDouble());
}

bool isMultipleChoiceOfFive(int kind)
{
    return kind == 8 || kind == 10 || kind == 12;
}

bool isMultipleChoiceOfFour(int kind)
{
    return kind == 9 || kind == 11 || kind == 13;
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

bool TicksCompleteAnswer(int kind, int ticks)
{
    if (kind >= 0 && kind <= 7)
        return ticks == 1;
    if (isMultipleChoiceOfFive(kind))
        return ticks >= 5;
    if (isMultipleChoiceOfFour(kind))
        return ticks >= 4;
    return false;
}

TickAction StudyTickAction(int kind, int ticks)
{
    if (TicksCompleteAnswer(kind, ticks))
        return TickAction::Submit;
    if ((isMultipleChoiceOfFive(kind) || isMultipleChoiceOfFour(kind)) && ticks > 0)
        return TickAction::ShowAnswerFrame;
    return TickAction::Nothing;
}

QString GivenAnswer(int kind, const QString& tickedLetters, const QString& typedText)
{
    if (kind == 14 || kind == 15)
        return NormalizeInputText(typedText).left(MaxAnswerLength);
    return tickedLetters;
}

bool StudyAnswerIsRight(const QString& given, const QString& storedAnswer)
{
    return given == TrimBlanks(storedAnswer);
}

bool AnswerPanelOpens(const QString& explanationText, const QString& picture2Type, int showSeconds, int kind)
{
    const bool hasContent = SortsAfterBackspace(explanationText) || SortsAfterTwoBlanks(picture2Type);
    return (hasContent && showSeconds > 1) || kind > 13;
}

double PanelCountdownStart(int showSeconds)
{
    return showSeconds >= 3 ? showSeconds : 10;
}

double ReopenCountdownStart(int showSeconds)
{
    return showSeconds >= 3 ? showSeconds : 8;
}

QString CountdownText(double seconds)
{
    return FixedText(seconds, 1) + QStringLiteral(" 秒");
}

QString StoppedCountdownText()
{
    return QStringLiteral("99.9 秒");
}

double PanelLeft(int formWidth, int panelWidth, bool right)
{
    const double w = formWidth;
    const double p = panelWidth;
    if (formWidth >= WideFormWidth)
        return (right ? 3 * w / 4 : w / 4) - p / 2;
    return right ? w - p : 0;
}

QPoint KeepFrameOnForm(QPoint topLeft, int frameWidth, int frameHeight, int formWidth, int formHeight)
{
    const int maxLeft = formWidth - frameWidth - FrameRightMargin;
    const int maxTop = formHeight - frameHeight - FrameBottomMargin;
    int left = topLeft.x();
    int top = topLeft.y();
    if (left < 0)
        left = 0;
    if (left > maxLeft)
        left = maxLeft;
    if (top < 0)
        top = 0;
    if (top > maxTop)
        top = maxTop;
    return {left, top};
}
