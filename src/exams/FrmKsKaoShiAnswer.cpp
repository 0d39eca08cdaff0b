// Answering in exam mode: the option ticks, the answer that completes itself,
// the answer button that has the server store and score the answer, and the
// answers the server could not be reached for, which wait on screen and are
// sent again.
#include "exams/FrmKsKaoShi.h"

#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/QuestionRules.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DcButton.h"
#include "exams/VokSqlKuExam.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString OtherExamineeText = QStringLiteral("你不能回答{其它考生}的测试题！");
const QString RereadText = QStringLiteral("考试过程中，因多次修改同一道试题的数据，现需要重新提取远程数据！");
const QString RereadTitle = QStringLiteral("重新提取数据");
const QString BadAnswerText = QStringLiteral("回答中含有不能保存的字符，请重新输入！");

} // namespace

void FrmKsKaoShi::OptionClick(int option)
{
    const Handling handling(this);
    if (answeringOpen()) {
        ToggleTick(m_question.ticks[option]);
        AutoAnswerOnTick();
    }
    FocusNavButton();
}

void FrmKsKaoShi::AutoAnswerOnTick()
{
    if (TicksCompleteAnswer(shownKind(), TickCount(m_question.ticks)))
        ButHuiDa_Click();
}

void FrmKsKaoShi::ButHuiDa_Click()
{
    const Handling handling(this);
    if (!answeringOpen()) {
        cmdNext_Click();
        return;
    }
    const int p = position();
    if (p < 1)
        return;
    if (lblLabels[15]->text() != CurrentExaminee.考试人) {
        say(OtherExamineeText);
        FocusNavButton();
        return;
    }
    const QString answer = GivenAnswer(shownKind(), TickedLetters(m_question.ticks), TextHuiDa->text());
    if (answer.contains(QChar(u'\0'))) {
        // Bad input, not the network's fault: nothing is stored or kept.
        say(BadAnswerText);
        FocusNavButton();
        return;
    }
    lblLabels[14]->setText(answer);
    m_waiting.insert(p, {RsSql.toInt(QStringLiteral("主键")), answer});

    switch (storeWaitingAnswers(p)) {
    case Stored::Yes:
        cmdNext_Click();
        break;
    case Stored::Unreachable:
        // The answer stays on screen and waits for the server.
        say(RemoteDbErrorText);
        FocusNavButton();
        break;
    case Stored::Refused:
        say(RereadText, ui::Buttons::Ok, RereadTitle);
        GotoExamQuestion(p);
        break;
    case Stored::Over: examOver(); break;
    }
}

// ---- answers waiting for the server -----------------------------------------------------------

FrmKsKaoShi::Stored FrmKsKaoShi::storeWaiting(int position)
{
    const WaitingAnswer waiting = m_waiting.value(position);
    const int row = position - 1;
    const int keyColumn = RsSql.fieldIndex(QStringLiteral("主键"));
    const int versionColumn = RsSql.fieldIndex(QStringLiteral("版本"));
    if (row < 0 || row >= RsSql.RecordCount() || RsSql.valueAt(row, keyColumn).toInt() != waiting.key) {
        m_waiting.remove(position);
        return Stored::Refused;
    }
    ExamAnswerResult result;
    {
        const ui::BusyPointerGuard busy;
        result = SaveExamAnswer(waiting.key, RsSql.valueAt(row, versionColumn).toString(), waiting.answer, ServerToday);
    }
    if (result.status == ExamAnswerResult::Unreachable)
        return Stored::Unreachable;
    m_waiting.remove(position);
    if (result.status == ExamAnswerResult::Over)
        return Stored::Over;
    // Either way the row differs from what the window holds: it is read
    // again before the question shows again.
    RequeryFlags[position] = 1;
    if (result.status == ExamAnswerResult::Changed)
        return Stored::Refused;
    m_grid->colour(position, QuestionGrid::Answered);
    if (position == this->position()) {
        // The server keeps the score to itself until the paper is in.
        lblLabels[16]->clear();
        lblLabels[19]->setText(BoundText(ServerToday));
        lblLabels[12]->clear();
    }
    return Stored::Yes;
}

FrmKsKaoShi::Stored FrmKsKaoShi::storeWaitingAnswers(int current)
{
    Stored atCurrent = Stored::Yes;
    bool othersRefused = false;
    for (const int position : m_waiting.keys()) {
        const Stored stored = storeWaiting(position);
        if (stored == Stored::Unreachable || stored == Stored::Over)
            return stored;
        if (position == current)
            atCurrent = stored;
        else
            othersRefused = othersRefused || stored == Stored::Refused;
    }
    // Those questions show what the server holds when they come again.
    if (othersRefused)
        say(RereadText, ui::Buttons::Ok, RereadTitle);
    return atCurrent;
}
