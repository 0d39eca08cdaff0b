// Moves between the questions, the question buttons, the window's keys,
// marking a question for later, the edit button and the hidden frame.
#include "study/FrmKaoShi.h"

#include "core/VokMain.h"
#include "platform/db/DbLog.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLauncher.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int CtrlAlone = 2;

} // namespace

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

// ---- keys ----------------------------------------------------------------------------

bool FrmKaoShi::previewKey(QKeyEvent* event)
{
    const bool ctrlAlone = ui::vbShift(event->modifiers()) == CtrlAlone;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Handled here alone: the focused control does not see it again.
        if (!ButHuiDa->isHidden() && ButHuiDa->isEnabled())
            ButHuiDa_Click();
        else
            cmdNext_Click();
        return true;
    case Qt::Key_PageDown:
        ctrlAlone ? cmdLast_Click() : cmdNext_Click();
        return false;
    case Qt::Key_PageUp:
        ctrlAlone ? cmdFirst_Click() : cmdPrevious_Click();
        return false;
    case Qt::Key_Home:
        cmdFirst_Click();
        return false;
    case Qt::Key_End:
        cmdLast_Click();
        return false;
    case Qt::Key_Escape:
    case Qt::Key_F12:
        HandlePictureKey(event->key(), m_question.picture);
        return false;
    default:
        return false;
    }
}

// ---- mark, edit and the hidden frame ------------------------------------------------------

void FrmKaoShi::CmdBiaoJi_Click()
{
    if (m_mode == Mode::Test && onRow() && m_test.hasQuestion()) {
        const int position = m_test.records().AbsolutePosition();
        try {
            m_test.SaveMark(CurrentUser.用户号);
            colourQuestionButton(position, Marked);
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

void FrmKaoShi::lblLabels9_Click()
{
    if (IsAdminAccount(CurrentUser.用户号) || CurrentUser.信誉度 > 7) {
        if (FrameYC->isHidden()) {
            FrameYC->show();
            FrameYC->raise();
        } else {
            FrameYC->hide();
        }
    }
    FocusTestButton();
}
