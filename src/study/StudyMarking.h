// The rules of answering and of the study window's countdown and panels,
// as pure functions: the study window and the mock-test window call them,
// and tests and benchmarks call them without a window. The rules every
// question window shares are display/QuestionRules.h.
#pragma once

#include "core/VokGeShi.h"
#include "display/QuestionPicture.h"
#include "display/QuestionRules.h"

#include <QPoint>
#include <QString>

// What the study window does after a tick changes.
enum class TickAction { Nothing, Submit, ShowAnswerFrame };
// Submit when the ticks complete the answer; a multiple-choice question that
// is only partly ticked (1 to 4 of five, 1 to 3 of four) shows the answer
// frame with its submit button.
TickAction StudyTickAction(int kind, int ticks);

// The study window's verdict: right when the given answer equals the stored
// answer without its leading and trailing blanks, character by character.
bool StudyAnswerIsRight(const QString& given, const QString& storedAnswer);

// Whether the explanation panel opens after an answer: for an explanation
// (plain text after U+0008) or a second picture (type word after two blanks)
// with a display time above one second, and always for typed answers.
bool AnswerPanelOpens(const QString& explanationText, const QString& picture2Type, int showSeconds, int kind);

// Start values of the countdown, in seconds: when the panel opens after an
// answer (the display time from 3 on, else 10) and when it is shown again by
// a click (the display time from 3 on, else 8). Without the panel it is 10.
double PanelCountdownStart(int showSeconds);
double ReopenCountdownStart(int showSeconds);
inline constexpr double PlainCountdownSeconds = 10;

// The countdown label: one decimal place and " 秒" ("5.0 秒", "12.0 秒").
QString CountdownText(double seconds);
// The label while a panel button has stopped the countdown.
QString StoppedCountdownText();   // "99.9 秒"

// Left of the explanation panel moved by its left or right button, in twips,
// from the window's width and the panel's: on windows of 21000 twips or more
// centred on the left or right quarter line, on narrower ones at the left or
// right edge. Exact, not rounded.
double PanelLeft(int formWidth, int panelWidth, bool right);

// The answer frame kept on the window after a drop: Left and Top clamped to
// 0 and then to the window's outer size less the frame's size, 60 twips of
// border on the right and 600 of caption and border below; the upper bound
// is applied last and wins for a frame larger than the window.
QPoint KeepFrameOnForm(QPoint topLeft, int frameWidth, int frameHeight, int formWidth, int formHeight);

// PicturePixels (display/QuestionPicture.h) and the text tests
// SortsAfterTwoBlanks and SortsAfterBackspace (core/VokGeShi.h) live below
// the windows, shared with the question editor.
