/*
 * Works out what follows a tick, whether an answer is right, when and how long the explanation
 * panel shows, and where panel and frame may stand. The functions keep no state and touch no
 * window, so their order of calls is free.
 */
#include "study/StudyMarking.h"

#include "core/VokGeShi.h"
#include "core/VokNumber.h"

namespace {

// Wide windows centre the moved panel on a quarter line.
constexpr int WideFormWidth = 21000;

constexpr int FrameRightMargin = 60;
constexpr int FrameBottomMargin = 600;

} // namespace

TickAction StudyTickAction(int kind, int ticks)
{
    // This test comes first because a complete set of ticks would also pass the next one.
    if (TicksCompleteAnswer(kind, ticks))
        return TickAction::Submit;
    // Taking away the last tick gives 0 and so Nothing.
    if ((IsMultipleChoiceOfFive(kind) || IsMultipleChoiceOfFour(kind)) && ticks > 0)
        return TickAction::ShowAnswerFrame;
    return TickAction::Nothing;
}

bool StudyAnswerIsRight(const QString& given, const QString& storedAnswer)
{
    return given == TrimBlanks(storedAnswer);
}

bool AnswerPanelOpens(const QString& explanationText, const QString& picture2Type, int showSeconds, int kind)
{
    const bool hasContent = SortsAfterBackspace(explanationText) || SortsAfterTwoBlanks(picture2Type);
    // Kind 14 opens even with no explanation and 0 seconds; kind 5 with an explanation stays
    // closed at 1 second and opens at 2.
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
    // On a form 24000 wide, a panel of 6000 goes to 18000 - 3000 = 15000 on the right and to 3000
    // on the left.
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
