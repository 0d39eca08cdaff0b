/*
 * Opens the exam window for the current examinee, reads his questions into RsSql, colours the
 * question grid and shows the first question. The display follows the record set: a move in RsSql
 * calls MoveComplete, which fills the labels and fields from the row. Someone who has finished
 * gets the captions for a review, and the grid colours then tell right answers from wrong ones.
 * Handling counts the handlers that are running, so a minute that falls due meanwhile is dealt
 * with when the outermost one ends.
 */
#include "exams/FrmKsKaoShi.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "display/VokTouMingR.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "exams/VokSqlKuExam.h"

#include <QLabel>

namespace {

const QString NoQuestionsText =
    QStringLiteral("此考生的远程【考题库】中无相关试题，请通知管理员，重新设置考生数据！");

} // namespace

FrmKsKaoShi::FrmKsKaoShi(QWidget* parent)
    : ExamFrame(parent, QuestionWindow::Exam)
{
    setObjectName(QStringLiteral("FrmKsKaoShi"));
    ui::setBusyPointer(true);
    setWindowTitle(QStringLiteral("澜舟智苑--远程考试"));
    setMovable(false);
    // Answered with the question's single tick until the layout shows it.
    ButHuiDa->hide();
    // Held during the whole load, so a minute completed behind one of its message boxes is counted
    // when the constructor ends and not halfway through.
    const Handling handling(this);
    LoadExamQuestions();
    ui::setBusyPointer(false);
}

FrmKsKaoShi::~FrmKsKaoShi()
{
    unload();
}

// ---- opening and closing ------------------------------------------------------------------------

void FrmKsKaoShi::SetFormTopmost()
{
    setStayOnTop(true);
}

void FrmKsKaoShi::ClearRequeryFlags()
{
    RequeryFlags.fill(0);
}

void FrmKsKaoShi::LoadExamQuestions()
{
    SetFormTopmost();
    MinuteTicks = 0;
    ClearRequeryFlags();
    if (CurrentExaminee.考毕否) {
        showReviewCaptions();
    } else {
        dcButTiJiao->setCaption(QStringLiteral("提交试卷"));
        dcButMyExit->setCaption(QStringLiteral("封卷再考"));
    }
    MyTimer->start();

    const QString examinee = CurrentExaminee.考试人 + QStringLiteral("     姓名：") + CurrentExaminee.姓名;
    // Without a login the title still names the examinee, but no questions are read.
    if (!CurrentExaminee.LoggedIn) {
        setWindowTitle(ui::applicationTitle() + QStringLiteral(" ---- 考号：") + examinee);
        disableExam();
        return;
    }
    setWindowTitle(ui::applicationTitle() + QStringLiteral(" -- 考号：") + examinee);

    if (!OpenExamQuestions(RsSql)) {
        // The window stays as far as it came, with no question on screen.
        say(RemoteDbErrorText);
        return;
    }
    QuestionCount = RsSql.RecordCount();
    if (QuestionCount == 0) {
        say(NoQuestionsText);
        m_grid->noQuestionsFrom(1);
        disableExam();
        return;
    }
    // The hidden frame's right answers, while the set comes without them:
    // for an administrator the server has proven, nobody else.
    if (examMode() && SeesQuestionIdentifiers())
        m_rightAnswers = ReadRightAnswersAsAdministrator();
    // Connected after m_rightAnswers is filled, because MoveComplete looks there when a row comes
    // without its answer.
    RsSql.onMoveComplete = [this] { MoveComplete(); };
    // Cells beyond the last question are marked as having none: with 50 questions, from 51 on.
    m_grid->noQuestionsFrom(QuestionCount + 1);
    colourGrid();
    // colourGrid ends on the last row, so the first question has to be fetched again.
    RsSql.MoveFirst();
    showMinutes(CurrentExaminee.考试分钟, CurrentExaminee.已用分钟);
    if (!ShowExamQuestion())
        say(RemoteDbErrorText);
    MakeQuestionAreaTransparent(m_question);
}

// Leaves the exit button as the way out and stops the timer, so no minutes run while there is
// nothing to answer.
void FrmKsKaoShi::disableExam()
{
    dcButTiJiao->setEnabled(false);
    dcButMyExit->setCaption(QStringLiteral("退出"));
    for (QPushButton* button : {cmdFirst, cmdPrevious, static_cast<QPushButton*>(cmdNext), cmdLast,
                                static_cast<QPushButton*>(CmdBiaoJi), static_cast<QPushButton*>(ButHuiDa)})
        button->setEnabled(false);
    MyTimer->stop();
}

void FrmKsKaoShi::colourGrid()
{
    const bool review = !examMode();
    // Cell n and the n-th row advance together from here. The caller has already returned for an
    // empty set, so there is a first row.
    RsSql.MoveFirst();
    for (int n = 1; n <= QuestionCount; ++n) {
        if (review) {
            m_grid->colour(n, reviewAnswerRight() ? QuestionGrid::Right : QuestionGrid::Wrong);
        } else {
            // A mark wins over an answer.
            if (SortsAfterBlank(RsSql.text(QStringLiteral("考试回答"))))
                m_grid->colour(n, QuestionGrid::Answered);
            if (SortsAfterBlank(RsSql.text(QStringLiteral("标记人"))))
                m_grid->colour(n, QuestionGrid::Marked);
        }
        // No step is taken past the last row, so the record set ends on a valid one.
        if (n < QuestionCount)
            RsSql.MoveNext();
    }
}

void FrmKsKaoShi::Form_Unload()
{
    // Stopped before the record set is replaced, so no tick works on an empty one.
    MyTimer->stop();
    RsSql = db::Recordset();
    ui::setBusyPointer(false);
}

// ---- the current row on screen -------------------------------------------------------------------

void FrmKsKaoShi::MoveComplete()
{
    // A position below 1 means there is no current row to show.
    if (RsSql.AbsolutePosition() < 1)
        return;
    ShowBoundRow(QuestionWindow::Exam, lblLabels, txtFields,
                 [this](const QString& column) { return RsSql.value(column); });
    if (RsSql.isNull(QStringLiteral("答案")))
        lblLabels[18]->setText(m_rightAnswers.value(RsSql.toInt(QStringLiteral("主键"))));
}

// ---- messages and handlers -----------------------------------------------------------------------

ui::Result FrmKsKaoShi::say(const QString& text, ui::Buttons buttons, const QString& title)
{
    ui::setBusyPointer(false);
    return ui::MsgBox(text, buttons, title);
}

FrmKsKaoShi::Handling::Handling(FrmKsKaoShi* window)
    : m_window(window)
{
    ++m_window->m_handlers;
}

FrmKsKaoShi::Handling::~Handling()
{
    // Only the outermost guard goes on: an inner one lowers the count from 2 to 1 and returns.
    if (--m_window->m_handlers > 0)
        return;
    // A minute completed while a message box of the window was open.
    while (m_window->m_minuteDue && !m_window->unloaded()) {
        // Cleared before the call, so a minute that completes during countedMinute sets it again
        // and the loop takes another turn.
        m_window->m_minuteDue = false;
        // The raised count makes a guard inside countedMinute count as an inner one, so it does
        // not start this loop a second time.
        ++m_window->m_handlers;
        m_window->countedMinute();
        --m_window->m_handlers;
    }
}
