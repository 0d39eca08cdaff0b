// Moves between the questions and by the question buttons, marking a
// question for later and the edit button (the keys and the hidden frame are
// the frame's).
#include "study/FrmKaoShi.h"

#include "core/VokMain.h"
#include "platform/db/DbLog.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WindowLauncher.h"

#include <QLabel>

bool FrmKaoShi::onRow() const
{
    return m_test.records().AbsolutePosition() > 0;
}

// Runs a move and shows the row it reaches; a failure shows its description
// and leaves the question on screen as it was.
bool FrmKaoShi::move(const std::function<void()>& steps)
{
    if (TestRowCount < 1)
        return false;
    try {
        steps();
        ShowTestQuestion();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmKaoShi move", e);
        setBusy(false);
        ui::MsgBox(e.description());
        return false;
    }
    setBusy(false);
    return true;
}

void FrmKaoShi::cmdFirst_Click()
{
    move([this] { m_test.records().MoveFirst(); });
}

void FrmKaoShi::cmdLast_Click()
{
    move([this] { m_test.records().MoveLast(); });
}

void FrmKaoShi::cmdNext_Click()
{
    move([this] {
        db::Recordset& rows = m_test.records();
        if (!rows.isEOF())
            rows.MoveNext();
        WrapPastEnd(rows);
    });
}

void FrmKaoShi::cmdPrevious_Click()
{
    move([this] {
        db::Recordset& rows = m_test.records();
        if (!rows.isBOF())
            rows.MovePrevious();
        StayOnFirst(rows);
    });
}

void FrmKaoShi::dcButton1_Click(int index)
{
    if (onRow() && index >= 1 && index <= TestRowCount)
        move([this, index] { m_test.records().setAbsolutePosition(index); });
    FocusTestButton();
}

// ---- mark and edit -------------------------------------------------------------------------

void FrmKaoShi::CmdBiaoJi_Click()
{
    if (m_mode == Mode::Test && onRow() && m_test.hasQuestion()) {
        const int position = m_test.records().AbsolutePosition();
        try {
            m_test.SaveMark(CurrentUser.用户号);
            m_grid->colour(position, QuestionGrid::Marked);
        } catch (const db::Error& e) {
            db::logFault(lcLocalDb(), "FrmKaoShi mark", e);
            ui::MsgBox(e.description());
        }
    }
    FocusTestButton();
}

void FrmKaoShi::dcButEdit_Click()
{
    if (!onRow() || !m_test.hasQuestion())
        return;
    // The test stays stored as it is, as after sealing; the editor opens in
    // this window's place and the user comes back to the main window.
    EditQuestionId = lblLabels[9]->text();
    leave(QStringLiteral("FrmTianJia"));
}
