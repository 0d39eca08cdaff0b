// Moves between the questions, the question buttons and the window's keys.
#include "exams/FrmKsKaoShi.h"

#include "core/VokMain.h"
#include "platform/db/DbLog.h"
#include "platform/ui/DcButton.h"

#include <QKeyEvent>

namespace {

const QString RereadTitle = QStringLiteral("重新提取数据");
const QString NotLocatedText = QStringLiteral("未能定位试题位置，现需要重新提取远程试题的数据！");

} // namespace

// Runs the moves of a navigation button and shows the row they reach. A
// failure of the moves shows the next-question button's message or, for
// the others, the error's description.
void FrmKsKaoShi::navigate(const std::function<void()>& steps, bool descriptionOnFailure)
{
    const Handling handling(this);
    try {
        steps();
        GotoExamQuestion(position());
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FrmKsKaoShi move", e);
        if (descriptionOnFailure)
            say(e.description());
        else
            say(NotLocatedText, ui::Buttons::Ok, RereadTitle);
    }
}

void FrmKsKaoShi::cmdNext_Click()
{
    navigate(
        [this] {
            if (!RsSql.isEOF())
                RsSql.MoveNext();
            WrapPastEnd(RsSql);
        },
        false);
}

void FrmKsKaoShi::cmdPrevious_Click()
{
    navigate(
        [this] {
            if (!RsSql.isBOF())
                RsSql.MovePrevious();
            StayOnFirst(RsSql);
        },
        true);
}

void FrmKsKaoShi::cmdFirst_Click()
{
    navigate([this] { RsSql.MoveFirst(); }, true);
}

void FrmKsKaoShi::cmdLast_Click()
{
    navigate([this] { RsSql.MoveLast(); }, true);
}

void FrmKsKaoShi::dcButton1_Click(int index)
{
    const Handling handling(this);
    if (index >= 1 && index <= QuestionCount) {
        if (RequeryFlags[index] > 0) {
            GotoExamQuestion(index);
        } else {
            RsSql.setAbsolutePosition(index);
            if (!ShowExamQuestion())
                say(RemoteDbErrorText);
        }
    }
    FocusNavButton();
}

// ---- keys ----------------------------------------------------------------------------

bool FrmKsKaoShi::previewKey(QKeyEvent* event)
{
    const Handling handling(this);
    return ExamFrame::previewKey(event);
}
