// Answering in test mode: option ticks, the answer that completes itself,
// the answer button; the minute timer with its forced hand-in; sealing,
// handing in and the result.
#include "study/FrmKaoShi.h"

#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "study/StudyMarking.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString OtherUserText = QStringLiteral("你不能回答{其它用户}保存的测试题！");
const QString SealText = QStringLiteral("确认是否要封卷，等有时间再测试？");
const QString SealTitle = QStringLiteral("封卷：");
const QString HandInText = QStringLiteral("请确认是否【提交所有回案】，完成本次模拟测试？");
const QString HandInTitle = QStringLiteral("要交卷吗？");
const QString ResultTitle = QStringLiteral("考试成绩");
const QString HandInUnsavedText = QStringLiteral("交卷结果未能存入数据库，关闭窗口时将再次保存！");
const QString HandInStillUnsavedText =
    QStringLiteral("交卷结果仍未能存入数据库！下次打开本次模拟测试时，请重新交卷。");

} // namespace

// ---- ticks and answers -------------------------------------------------------------------

void FrmKaoShi::OptionClick(int option)
{
    if (m_mode == Mode::Test && onRow() && m_test.hasQuestion()) {
        ToggleTick(m_question.ticks[option]);
        AutoAnswerTest();
    }
    FocusTestButton();
}

void FrmKaoShi::AutoAnswerTest()
{
    setBusy(true);
    const bool complete = TicksCompleteAnswer(shownKind(), TickCount(m_question.ticks));
    setBusy(false);
    if (complete)
        ButHuiDa_Click();
}

void FrmKaoShi::ButHuiDa_Click()
{
    if (m_mode == Mode::Review) {
        cmdNext_Click();
        FocusTestButton();
        return;
    }
    if (!onRow() || !m_test.hasQuestion())
        return;
    if (lblLabels[15]->text() != CurrentUser.用户号) {
        ui::MsgBox(OtherUserText);
        FocusTestButton();
        return;
    }
    const int position = m_test.records().AbsolutePosition();
    const QString answer = GivenAnswer(shownKind(), TickedLetters(m_question.ticks), TextHuiDa->text());
    lblLabels[14]->setText(answer);
    try {
        m_test.SaveAnswer(answer);
    } catch (const db::Error& e) {
        // Nothing of the answer is kept: the row shows what the bank holds.
        db::logFault(lcLocalDb(), "FrmKaoShi answer", e);
        lblLabels[14]->setText(m_test.text(QStringLiteral("考试回答")));
        ui::MsgBox(e.description());
        FocusTestButton();
        return;
    }
    m_grid->colour(position, QuestionGrid::Answered);
    cmdNext_Click();
    FocusTestButton();
}

// ---- the minute timer --------------------------------------------------------------------

void FrmKaoShi::MyTimer_Timer()
{
    // Ticks come between handlers and inside any open message box; after
    // the hand-in they do nothing.
    if (m_mode != Mode::Test)
        return;
    if (++TestTickCount < TicksPerMinute)
        return;
    TestTickCount = 0;
    ++CurrentUser.已用分钟;
    SaveUsedMinutes(CurrentUser.已用分钟);
    showMinutes(CurrentUser.考试分钟, CurrentUser.已用分钟);
    if (CurrentUser.已用分钟 >= CurrentUser.考试分钟) {
        HandIn();
        MyTimer->stop();
        ui::MsgBox(TimeUpText());
    }
}

// ---- seal, hand in, result ------------------------------------------------------------------

void FrmKaoShi::dcButMyExit_Click()
{
    // Answers and marks are stored as given and the minutes as counted, so
    // the next opening goes on from here.
    if (m_mode == Mode::Test && TestRowCount > 0
        && ui::MsgBox(SealText, ui::Buttons::YesNo, SealTitle) != ui::Result::Yes) {
        FocusTestButton();
        return;
    }
    setBusy(false);
    leave();
}

void FrmKaoShi::dcButTiJiao_Click()
{
    if (m_mode == Mode::Review) {
        ShowMockTestResult();
        return;
    }
    if (ui::MsgBox(HandInText, ui::Buttons::YesNo, HandInTitle) == ui::Result::Yes)
        HandIn();
}

void FrmKaoShi::HandIn()
{
    // Once per opening: the timer may have handed in while a box was open.
    if (m_mode != Mode::Test)
        return;
    m_mode = Mode::Review;
    showReviewCaptions();
    if (!HandInMockTest()) {
        // Left as it is, the stored test would open in test mode again with
        // its answers already shown.
        m_handInUnsaved = true;
        ui::MsgBox(HandInUnsavedText);
    }
    ShowMockTestResult();
}

void FrmKaoShi::storeHandInAgain()
{
    if (!m_handInUnsaved)
        return;
    m_handInUnsaved = false;
    if (!HandInMockTest())
        ui::MsgBox(HandInStillUnsavedText);
}

void FrmKaoShi::ShowMockTestResult()
{
    QVector<bool> right;
    MockTestScore result;
    try {
        result = SumMockTest(m_test.records(), &right);
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmKaoShi result", e);
        ui::MsgBox(e.description());
        return;
    }
    for (int n = 1; n <= right.size(); ++n)
        m_grid->colour(n, right.at(n - 1) ? QuestionGrid::Right : QuestionGrid::Wrong);
    ui::MsgBox(MockTestResultText(result), ui::Buttons::Ok, ResultTitle);
    ShowTestQuestion();
}
