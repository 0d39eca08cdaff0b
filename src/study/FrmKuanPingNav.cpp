// Moves between the questions, the window's keys and the explanation panel's
// buttons.
#include "study/FrmKuanPing.h"

#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/ScreenLayout.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "platform/db/DbLog.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLauncher.h"
#include "study/StudyMarking.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The question editor needs at least 1240 x 720 pixels.
constexpr int EditorMinWidth = 18600;
// In twips, at 15 to the pixel: 720 x 15 = 10800, as 1240 x 15 = 18600 for the width.
constexpr int EditorMinHeight = 10800;
// Stands in when the screen size is not valid. At 1920 x 1080 pixels it passes both minimums, so
// an unknown screen does not block the editor.
constexpr QSize UnknownScreen(28800, 16200);

// Compared for equality with the whole shift mask, so Ctrl together with Shift or Alt does not
// count.
constexpr int CtrlAlone = 2;

} // namespace

// Runs a move and shows the row it reaches. A move stops the countdown
// first: a countdown ending under the end-of-list message would move again.
bool FrmKuanPing::move(const std::function<void()>& steps)
{
    TimerMiao->stop();
    try {
        steps();
        // Inside the try as well, so a database error while showing the row is reported like a
        // failed move, though the row position may already have changed.
        ShowCurrentQuestion();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmKuanPing move", e);
        // The busy state ends before the message box, which waits for the user. The countdown
        // stays stopped after a failure.
        setBusy(false);
        ui::MsgBox(e.description());
        return false;
    }
    return true;
}

void FrmKuanPing::cmdFirst_Click()
{
    move([this] { m_rows.MoveFirst(); });
    setBusy(false);
}

void FrmKuanPing::cmdLast_Click()
{
    move([this] { m_rows.MoveLast(); });
    setBusy(false);
}

void FrmKuanPing::cmdPrevious_Click()
{
    const bool moved = move([this] {
        // Stepping back is skipped when the rows already stand before the first one. StayOnFirst
        // then deals with a step that went past the start.
        if (!m_rows.isBOF())
            m_rows.MovePrevious();
        StayOnFirst(m_rows);
    });
    if (moved)
        FocusNextButton();
    setBusy(false);
}

void FrmKuanPing::cmdNext_Click()
{
    const int typed = TypedPosition(TextJiLu->text());
    const bool moved = move([this, typed] {
        const int current = m_rows.AbsolutePosition();
        // A typed position counts only if it is in range and differs from the current row. On row
        // 7 of 50, typing 20 goes to 20, while 7, 0 or 51 go to row 8. The Enter key and the end
        // of the countdown come through here too, so they also follow a typed position.
        if (typed == current || typed < 1 || typed > m_rows.RecordCount()) {
            if (!m_rows.isEOF())
                m_rows.MoveNext();
        } else {
            m_rows.setAbsolutePosition(typed);
        }
        // Runs after either branch and handles a step beyond the last row before
        // ShowCurrentQuestion reads the row.
        WrapPastEnd(m_rows);
    });
    if (moved)
        FocusNextButton();
    setBusy(false);
}

// ---- keys ----------------------------------------------------------------------------

bool FrmKuanPing::previewKey(QKeyEvent* event)
{
    const bool ctrlAlone = ui::vbShift(event->modifiers()) == CtrlAlone;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F12:
        if (!FrameDaAn->isHidden())
            FrameDaAn->hide();
        HandlePictureKey(event->key(), m_question.picture);
        // Returning false lets the key travel on after it has been handled here; only Enter and
        // Return are kept back.
        return false;
    case Qt::Key_F11:
        if (!VokPicGif2->isHidden())
            VokPicGif2->BrxBigPic();
        return false;
    case Qt::Key_Return:
    // With the answer frame open Enter submits, otherwise it moves on, so pressing it twice
    // answers and then goes to the next question.
    case Qt::Key_Enter:
        // Handled here alone: the focused control does not see it again.
        if (!FrameHuiDa->isHidden())
            dcButHuiDa_Click();
        else
            cmdNext_Click();
        return true;
    case Qt::Key_Home:
        cmdFirst_Click();
        return false;
    case Qt::Key_End:
        cmdLast_Click();
        return false;
    case Qt::Key_PageUp:
        // Ctrl alone turns a page key into a jump to the first or last question.
        ctrlAlone ? cmdFirst_Click() : cmdPrevious_Click();
        return false;
    case Qt::Key_PageDown:
        ctrlAlone ? cmdLast_Click() : cmdNext_Click();
        return false;
    default:
        return false;
    }
}

// ---- the panel's buttons ------------------------------------------------------------------

void FrmKuanPing::stopCountdown(const QString& caption)
{
    // The panel is left as it is. With the timer stopped, the question stays until the user moves
    // on.
    LabelMiaoShu->setText(caption);
    TimerMiao->stop();
}

void FrmKuanPing::LabelMiaoShu_Click()
{
    stopCountdown(StoppedCountdownText());
    FrameDaAn->raise();
    FocusNextButton();
}

void FrmKuanPing::dcButLeft_Click()
{
    movePanel(false);
}

void FrmKuanPing::dcButRight_Click()
{
    movePanel(true);
}

void FrmKuanPing::movePanel(bool right)
{
    stopCountdown(StoppedCountdownText());
    const int left = RoundHalfEven(PanelLeft(formWidth(), StudyLayout.FrameDaAn.Width, right));
    // Only the left edge changes; the panel keeps its height on the window.
    ui::moveTwips(FrameDaAn, left, ui::twipsGeometry(FrameDaAn).y());
    FrameDaAn->raise();
    FocusNextButton();
}

void FrmKuanPing::dcButClose_Click()
{
    // The label is set back to the full time, but the timer stops, so closing the panel does not
    // lead to the next question. The question remains answered, and a click on it can reopen the
    // panel.
    LabelMiaoShu->setText(CountdownText(AnswerShowSeconds));
    FrameDaAn->hide();
    TimerMiao->stop();
    FocusNextButton();
}

void FrmKuanPing::dcButNext_Click()
{
    TimerMiao->stop();
    cmdNext_Click();
}

void FrmKuanPing::dcButEdit_Click()
{
    // Stopped first, so that the countdown cannot move to another question while the message below
    // is open, before the id is read.
    stopCountdown(StoppedCountdownText());
    QSize screen = ui::screenSizeTwips();
    if (!screen.isValid())
        screen = UnknownScreen;
    // One side being too small is enough to refuse. The button is then disabled and the study goes
    // on.
    if (screen.width() < EditorMinWidth || screen.height() < EditorMinHeight) {
        ui::MsgBox(QStringLiteral("编辑试题时，屏幕分辨率需大于1240*720。请调整屏幕分辨率！"), ui::Buttons::Ok,
                   QStringLiteral("注意屏幕分辨率："));
        dcButEdit->setEnabled(false);
        FocusNextButton();
        return;
    }
    // Refused only when both hold: lblLabels[0] differs from the current user's 用户号 and that
    // user's 信誉度 is 0. A user whose number matches passes even with 0.
    if (lblLabels[0]->text() != CurrentUser.用户号 && CurrentUser.信誉度 == 0) {
        dcButEdit->hide();
        FocusNextButton();
        return;
    }
    // The study ends here: the editor opens in this window's place, and the
    // user comes back to the window that opened this one.
    EditQuestionId = lblLabels[9]->text();
    // The next window is requested before reject() closes this one.
    ui::requestNextWindow(this, QStringLiteral("FrmTianJia"));
    reject();
}
