// The question area shared by the study window, the mock-test window and the
// online exam window: the question box RichTextBox1, the option boxes
// RichTextBox2 to RichTextBox6 with their letters LabA to LabE and tick
// labels LabAok to LabEok, and the question picture VokPicGif1; the rules
// that show them (empty options hidden, ticks and marks, pictures), the
// wrap-around moves, the picture keys and the windows' artwork.
//
// A tick is its label's own visibility flag (shown = ticked), so the state
// reads the same whether or not the window is on screen.
#pragma once

#include "display/QuestionPicture.h"
#include "display/VokSetWeiZhi.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageService.h"

#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QWidget;
class RichTextBox;
class VokPicGif;

namespace ui {
class DcButton;
class LineShape;
}

// ---- controls ------------------------------------------------------------------

struct QuestionControls {
    RichTextBox* question = nullptr;               // RichTextBox1
    std::array<RichTextBox*, 5> options = {};      // RichTextBox2 … RichTextBox6 (A … E)
    std::array<QLabel*, 5> letters = {};           // LabA … LabE, "A:" … "E:"
    std::array<QLabel*, 5> ticks = {};             // LabAok … LabEok, "√"
    VokPicGif* picture = nullptr;                  // VokPicGif1
};

// How the windows' question areas differ.
struct QuestionLooks {
    qreal tickPointSize = 26.25;   // the mock test: 21.75
    QString optionTip;             // tooltip of the option boxes
};

// Makes the question area's controls on the window, named as above: borderless
// read-only rich-text boxes that take no focus, the letters in 新宋体 21.75
// bold blue with the letter pointer, the hidden tick labels in 宋体 bold red,
// right-aligned. Places come later from the layout table.
QuestionControls AddQuestionControls(QWidget* window, const QuestionLooks& looks);
// The question box and the option boxes show the window's background
// through them (MakeWindowTransparent).
void MakeQuestionAreaTransparent(const QuestionControls& controls);
// The Click of option i's box (RichTextBox2 …) and letter (LabA …), and with
// ticks of its tick label (LabAok …) too, runs handler(i).
void OnOptionClick(const QuestionControls& controls, const std::function<void(int)>& handler, bool ticks);

// The option letters A … E.
QChar OptionLetter(int i);

// Places from the layout table and the question pictures: display/QuestionPicture.h.

// The exam windows' question area for a question of the kind: FillExamLayout,
// then the places and Visible of the boxes and letters, the tick labels
// placed and hidden, the divider line's ends and the picture's place, sizes
// and Visible.
void ApplyExamLayout(const QuestionControls& controls, ui::LineShape* divider, int kind, bool picture);

// The exam windows' answer controls.
struct AnswerControls {
    QLineEdit* typed = nullptr;         // TextHuiDa
    ui::DcButton* answer = nullptr;     // ButHuiDa
    ui::DcButton* next = nullptr;       // cmdNext
    ui::DcButton* mark = nullptr;       // CmdBiaoJi
};
// What the answer button tells in review mode.
struct AnswerVerdict {
    bool right = false;
    QString rightAnswer;   // 答案 as shown
    QColor rightColour;
    QColor wrongColour;
};
// The typed-answer box at its place, and the answer button: in the exam
// "提交此回答" in the next button's colour, shown for kinds above 7 (the
// others answer with their single tick), beside the typed-answer box that
// kinds 14 and above show, with the next and mark buttons shown; in review
// (a verdict given) alone and lower, green "OK! ==> 下一题" or red
// "[answer]  下一题".
void LayoutAnswerControls(const AnswerControls& controls, int kind, const AnswerVerdict* review);
// After the picture control resized itself: to the front, at the window's
// top-left corner when big or magnified, else at its place in the layout.
void PlaceShownPicture(VokPicGif* picture);

// ---- showing a question ------------------------------------------------------------

// Hides the question box, the option boxes, their letters and the ticks
// (their captions back to "√"), before a question is laid out.
void HideQuestionArea(const QuestionControls& controls);
// Choice kinds 2 to 13: options C, D and E without text (plain text at or
// before U+0008) are hidden with their letters. Other kinds are left alone.
void HideEmptyOptions(const QuestionControls& controls, int kind);

// Whether the current user sees a question's identifiers and the exam
// windows' hidden information: an administrator account or a credit level of
// 8 or more.
bool SeesQuestionIdentifiers();

// The question windows, by what each shows of the current row.
enum class QuestionWindow { Study, MockTest, Exam };
// Writes the current row into the window's bound controls, each column as
// BoundText shows it: txtFields(3) … txtFields(7) the codes 位置, 阶段, 类别,
// 性质 and 难度, and the elements of lblLabels that the window binds (one
// table for the three windows, in QuestionDisplay.cpp). value gives a column
// of the current row.
void ShowBoundRow(QuestionWindow window, const QMap<int, QLabel*>& labels, const QMap<int, QLineEdit*>& fields,
                  const std::function<QVariant(const QString&)>& value);
// Writes the names of the classification codes that txtFields(3) …
// txtFields(7) show (位置, 阶段, 类别, 性质, 难度) into lblLabels(3) …
// lblLabels(7), from their lists; empty for a code that is not in its list.
void ShowClassNames(const QMap<int, QLabel*>& labels, const QMap<int, QLineEdit*>& fields);
// The question box and the option boxes show the rich texts of the current
// row's 问题 and 选A … 选E; text gives a column of the row.
void ShowQuestionTexts(const QuestionControls& controls, const std::function<QString(const QString&)>& text);

// ---- ticks and marks ---------------------------------------------------------------------

QString TickCaption();    // "√"
QString WrongCaption();   // "Χ" (U+03A7)

// Every tick label captioned "√" and hidden.
void ResetTicks(const std::array<QLabel*, 5>& ticks);
void ToggleTick(QLabel* tick);
// Shows the tick of each letter A to E that occurs in the text.
void TickLetters(const std::array<QLabel*, 5>& ticks, const QString& letters);
int TickCount(const std::array<QLabel*, 5>& ticks);
// The ticked letters in the order A to E ("ACE").
QString TickedLetters(const std::array<QLabel*, 5>& ticks);
// Marks an answer: each letter of the right answer shows its tick; any other
// letter of the given answer shows "Χ".
void MarkAnswerTicks(const std::array<QLabel*, 5>& ticks, const QString& rightAnswer, const QString& givenAnswer);

// ---- moves -------------------------------------------------------------------------------

QString EndOfQuestionsText();   // "已经到达了数据库尾部！将自动跳转到第一题。"

// After a move on: past the last row (of at least one), a beep, the message
// and the first row. True when it went round.
template <class Rows>
bool WrapPastEnd(Rows& rows)
{
    if (!rows.isEOF() || rows.RecordCount() < 1)
        return false;
    ui::beep();
    ui::MsgBox(EndOfQuestionsText());
    rows.MoveFirst();
    return true;
}

// After a move back: before the first row, a beep and the first row again.
template <class Rows>
bool StayOnFirst(Rows& rows)
{
    if (!rows.isBOF() || rows.RecordCount() < 1)
        return false;
    ui::beep();
    rows.MoveFirst();
    return true;
}

// ---- keys ------------------------------------------------------------------------------------

// Esc shows the question picture small again and F12 big, while it is shown.
// True for those two keys.
bool HandlePictureKey(int qtKey, VokPicGif* picture);

// What a key does in the exam windows: Enter answers (or moves on); PageDown
// moves on and PageUp back, to the last and first question with the Ctrl
// key alone; Home and End go to the first and last question; Esc and F12 are
// the picture's.
enum class ExamKey { None, Enter, First, Previous, Next, Last, Picture };
ExamKey ExamKeyOf(const QKeyEvent* event);

// ---- artwork -------------------------------------------------------------------------------

// The question windows' backgrounds, stretched over the rectangle: the study
// window's, and the exam windows' (the mock test and the online exam).
enum class Backdrop { Study, MockTest, Exam = MockTest };
void PaintQuestionBackground(QPainter& painter, const QRect& area, Backdrop backdrop = Backdrop::Study);
// The pointer over the option letters: a pencil.
QCursor LetterPointer();
// The pictures of the move buttons cmdFirst, cmdPrevious, cmdNext, cmdLast.
enum class MoveButton { First, Previous, Next, Last };
QIcon MoveButtonIcon(MoveButton button);
// A picture button of the row (its caption unused) showing that picture.
QPushButton* AddMoveButton(QWidget* parent, MoveButton button, const ui::ControlRow& row);
// A move button of a window's table: its picture, and the form's row with the
// member that keeps the button and the handler of its Click.
template <class Form>
struct MoveButtonRow {
    MoveButton picture;
    ui::FormRow<Form, QPushButton> form;
};
// Makes each row's button with AddMoveButton, keeps it in the form's member
// (and in collect, when given) and connects its Click.
template <class Form, std::size_t N>
void AddMoveButtons(Form* form, QWidget* parent, const MoveButtonRow<Form> (&rows)[N],
                    QList<QWidget*>* collect = nullptr)
{
    for (const MoveButtonRow<Form>& r : rows) {
        QPushButton* button = AddMoveButton(parent, r.picture, r.form.row);
        QObject::connect(button, &QPushButton::clicked, form, r.form.click);
        form->*r.form.member = button;
        if (collect)
            collect->append(button);
    }
}
