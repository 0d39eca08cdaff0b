// The exam clock and the ending of an exam: the minutes counted and saved,
// the hand-in when they are used up, the temporary mark, sealing, the
// hand-in with the server's marking, and the result.
#include "exams/FrmKsKaoShi.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/QuestionRules.h"
#include "platform/db/DbLog.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "exams/VokSqlKuExam.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

const QString SealText = QStringLiteral("请确认，是否要封卷，有时间再来考试？");
const QString SealTitle = QStringLiteral("封卷");
const QString HandInText = QStringLiteral("请确认是否【提交所有答案】，完成本次远程考试？");
const QString HandInTitle = QStringLiteral("是要交卷吗？");
const QString NetworkFailedText = QStringLiteral("网络出错误了！");
const QString NotMarkedText = QStringLiteral(
    "网络出错误了！\r\n\r\n试卷已经交上，不能再修改回答；但评分没能完成，成绩还没有保存。\r\n请再点击【提交试卷】完成评分。");
const QString ExamOverText = QStringLiteral(
    "服务器已不再接收本次考试的回答（考试时间已到、已经交卷或已过有效日），现在交卷。");
const QString SealWaitingText = QStringLiteral(
    "还有回答没能保存到服务器，现在封卷会丢失这些回答！\r\n请检查网络后再试。");
const QString NoExamineeText = QStringLiteral("[考试人]、[考类]为空，不能查看此考生的考试成绩！");

} // namespace

// ---- the clock ---------------------------------------------------------------------------------

void FrmKsKaoShi::MyTimer_Timer()
{
    if (!examMode())
        return;
    if (++MinuteTicks < TicksPerMinute)
        return;
    MinuteTicks = 0;
    ++CurrentExaminee.已用分钟;
    m_minuteDue = true;
    // Saved now, or once the handler at work (a message box of the window
    // is open) has returned.
    const Handling handling(this);
}

void FrmKsKaoShi::countedMinute()
{
    if (!answeringOpen())
        return;
    bool saved = false;
    {
        const ui::BusyPointerGuard busy;
        saved = SaveExamineeMinutes(CurrentExaminee.考试人, CurrentExaminee.考类, CurrentExaminee.已用分钟);
    }
    // A minute that was not saved has shown why; the next saved minute
    // stores the whole count and looks at the limit.
    if (!saved)
        return;
    showMinutes(CurrentExaminee.考试分钟, CurrentExaminee.已用分钟);
    if (storeWaitingAnswers() == Stored::Over) {
        examOver();
        return;
    }
    if (CurrentExaminee.已用分钟 >= CurrentExaminee.考试分钟 && HandInExamPaper())
        say(TimeUpText());
}

// The server takes no more answers: the paper goes in as it stands there.
void FrmKsKaoShi::examOver()
{
    m_waiting.clear();
    say(ExamOverText);
    HandInExamPaper();
    FocusNavButton();
}

// ---- mark and seal -------------------------------------------------------------------------------

void FrmKsKaoShi::CmdBiaoJi_Click()
{
    if (!examMode())
        CmdBiaoJi->setEnabled(false);
    else if (QuestionCount > 0)
        m_grid->colour(std::max(position(), 1), QuestionGrid::Marked);
    FocusNavButton();
}

void FrmKsKaoShi::dcButMyExit_Click()
{
    const Handling handling(this);
    if (dcButMyExit->caption() == QStringLiteral("退出")) {
        leave();
        return;
    }
    if (say(SealText, ui::Buttons::YesNo, SealTitle) != ui::Result::Yes) {
        FocusNavButton();
        return;
    }
    // No answer is left behind: while one cannot reach the server the window
    // stays, as it does for the hand-in.
    Stored waiting = Stored::Yes;
    {
        const ui::BusyPointerGuard busy;
        waiting = storeWaitingAnswers();
    }
    if (waiting == Stored::Unreachable) {
        say(SealWaitingText);
        FocusNavButton();
        return;
    }
    if (waiting == Stored::Over) {
        examOver();
        return;
    }
    // The begun minute counts.
    ++CurrentExaminee.已用分钟;
    {
        const ui::BusyPointerGuard busy;
        SaveExamineeMinutes(CurrentExaminee.考试人, CurrentExaminee.考类, CurrentExaminee.已用分钟);
    }
    leave();
}

// ---- hand-in and result ------------------------------------------------------------------------------

void FrmKsKaoShi::dcButTiJiao_Click()
{
    const Handling handling(this);
    if (!examMode())
        ShowExamResult();
    else if (say(HandInText, ui::Buttons::YesNo, HandInTitle) == ui::Result::Yes)
        HandInExamPaper();
    FocusNavButton();
}

bool FrmKsKaoShi::HandInExamPaper()
{
    const int p = position();
    // One hand-in at a time: a box of one may be open while the clock runs.
    if (p < 1 || QuestionCount < 1 || m_handingIn || !examMode())
        return false;
    const QScopedValueRollback<bool> once(m_handingIn, true);

    if (!m_handedIn) {
        // The paper goes in as the server holds it; answers it no longer
        // takes are lost, and the examinee is told so.
        const Stored waiting = storeWaitingAnswers();
        if (waiting == Stored::Unreachable) {
            say(RemoteDbErrorText);
            return false;
        }
        if (waiting == Stored::Over)
            say(ExamOverText);
        // Nothing is judged before the server has the hand-in: refused, the
        // exam stays as it was (the routine has told why).
        bool handedIn = false;
        {
            const ui::BusyPointerGuard busy;
            handedIn = FinishExaminee(CurrentExaminee.考试人, CurrentExaminee.考类);
        }
        if (!handedIn)
            return false;
        closeAnswering();
    }
    // The server gives the right answers now: judge the set read again. The
    // marking stores the server's own percentage.
    double total = 0;
    double earned = 0;
    const bool judged = judgePaper(&total, &earned);
    if (judged)
        CurrentExaminee.百分分 = total > 0 ? FixedText(earned / total * 100, 2).toFloat() : 0;

    QString report;
    {
        const ui::BusyPointerGuard busy;
        report = MarkExaminee(CurrentExaminee.考试人, CurrentExaminee.考类);
    }
    if (!judged || !SortsAfterBlank(report)) {
        // Handed in but not marked: hand in again to have it marked.
        say(NotMarkedText);
        return false;
    }
    say(report);
    cmdNext->hide();
    CmdBiaoJi->hide();
    showReviewCaptions();
    // The marking has written the rows: shown from the server again.
    RequeryFlags[p] = 1;
    GotoExamQuestion(p);
    return true;
}

// The server holds the hand-in and takes no more answers or minutes: the
// clock stops, the answering controls and the seal go, and the questions can
// still be looked through until the paper is marked.
void FrmKsKaoShi::closeAnswering()
{
    m_handedIn = true;
    m_waiting.clear();
    MyTimer->stop();
    dcButMyExit->setCaption(QStringLiteral("退出"));
    ButHuiDa->hide();
    CmdBiaoJi->hide();
    TextHuiDa->setReadOnly(true);
}

// Colours each question right or wrong and sums the points, on the set read
// again from the server, which carries the right answers once the exam is
// closed there.
bool FrmKsKaoShi::judgePaper(double* total, double* earned)
{
    const int p = position();
    try {
        const ui::BusyPointerGuard busy;
        rereadSet();
        RsSql.MoveFirst();
        for (int n = 1; n <= QuestionCount; ++n) {
            const double points = RsSql.toDouble(QStringLiteral("得分数"));
            *total += points;
            const bool right = SortsAfterBlank(RsSql.text(QStringLiteral("考试回答"))) && reviewAnswerRight();
            m_grid->colour(n, right ? QuestionGrid::Right : QuestionGrid::Wrong);
            if (right)
                *earned += points;
            if (n < QuestionCount)
                RsSql.MoveNext();
        }
        // The answer button writes to the row on screen.
        RsSql.setAbsolutePosition(p);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "HandInExamPaper", e);
        return false;
    }
}

void FrmKsKaoShi::ShowExamResult()
{
    if (!SortsAfterBlank(CurrentExaminee.考类) || !SortsAfterBlank(CurrentExaminee.考试人)) {
        say(NoExamineeText);
        return;
    }
    QString report;
    {
        const ui::BusyPointerGuard busy;
        report = MarkExaminee(CurrentExaminee.考试人, CurrentExaminee.考类);
    }
    say(SortsAfterBlank(report) ? report : NetworkFailedText);
}
