// Answering the shown question: ticks and the typed answer, marking and
// counting, the explanation panel and the countdown to the next question.
#include "study/FrmKuanPing.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "display/ScreenLayout.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "platform/media/AnimatedPicture.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/Twips.h"
#include "study/StudyMarking.h"
#include "platform/ui/Palette.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace ui::colour;

namespace {

// Both values pass through ui::bgrColor in showVerdict, so a replacement must use that same colour
// order.
constexpr unsigned RightColour = LightGreen;
constexpr unsigned WrongColour = Salmon;

const QString RightVerdict = QStringLiteral("你真棒！ =>  下一题");
const QString WrongVerdict = QStringLiteral("回答错误！ ==>  下一题");

} // namespace

// The kind is read back from the text of field 6 on each call, so it follows whatever that field
// holds and is not cached.
int FrmKuanPing::shownKind() const
{
    return QuestionKindOf(txtFields[6]->text());
}

void FrmKuanPing::OptionClick(int option)
{
    // After submission the ticks are frozen, and a click on an option acts as a click on the
    // question text, which can bring the panel back.
    if (m_questionAnswered) {
        RichTextBox1_Click();
        return;
    }
    ToggleTick(m_question.ticks[option]);
    // The toggle comes first, so the count passed to StudyTickAction already includes this click.
    AutoSubmitOnTicks();
    FocusNextButton();
}

void FrmKuanPing::RichTextBox1_Click()
{
    // While GifOkErr is showing, a click only moves the focus. The panel comes back once the
    // animation is hidden.
    if (m_questionAnswered && GifOkErr->isHidden())
        ReopenAnswerPanel();
    FocusNextButton();
}

void FrmKuanPing::dcButHuiDa_Click()
{
    SubmitAnswer();
}

void FrmKuanPing::AutoSubmitOnTicks()
{
    switch (StudyTickAction(shownKind(), TickCount(m_question.ticks))) {
    case TickAction::Submit:
        SubmitAnswer();
        break;
    case TickAction::ShowAnswerFrame:
        FrameHuiDa->show();
        FrameHuiDa->raise();
        break;
    case TickAction::Nothing:
        break;
    }
}

void FrmKuanPing::SubmitAnswer()
{
    // Once per shown question: the frame goes and ticks no longer count.
    FrameHuiDa->hide();
    // OptionClick tests this flag, so a later click cannot submit again. With the frame hidden,
    // Enter moves on instead of submitting.
    m_questionAnswered = true;

    const int kind = shownKind();
    // The panel is decided before playAnimation, which looks at whether FrameDaAn is hidden to
    // choose where the animation goes.
    OpenAnswerPanel(kind);

    const QString stored = lblLabels[18]->text();
    const QString given = GivenAnswer(kind, TickedLetters(m_question.ticks), TextHuiDa->text());
    const bool right = StudyAnswerIsRight(given, stored);

    playAnimation(right);
    // Ticks are marked only after a wrong answer and only for kinds below 14: kind 13 gets marks,
    // kind 14 does not.
    if (!right && kind < 14)
        MarkAnswerTicks(m_question.ticks, TrimBlanks(stored), given);
    showVerdict(right);
    // lblLabels[9] holds the question's id, the same text that dcButEdit_Click hands to the
    // editor.
    CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), lblLabels[9]->text(), right);

    setBusy(false);
    FocusNextButton();
}

void FrmKuanPing::playAnimation(bool right)
{
    const QString file = right ? OkGifPath : ErrGifPath;
    if (!FrameDaAn->isHidden()) {
        // In the panel, unless the explanation picture stands there.
        VokPicGif2->BrxBegin();
        VokPicGif2->show();
        // An empty file name sorts before a blank and takes the animation. An ordinary path sorts
        // after it, so an explanation picture already set is kept.
        if (VokPicGif2->BrxPicFile() < QStringLiteral(" "))
            VokPicGif2->setBrxPicFile(file);
        return;
    }
    if (GifOkErr->loadFile(file))
        GifOkErr->start();
    // Shown even when the file did not load, because RichTextBox1_Click and TimerMiao_Timer test
    // whether this control is hidden.
    GifOkErr->show();
    GifOkErr->lower();
}

void FrmKuanPing::hideAnimation()
{
    GifOkErr->hide();
    GifOkErr->stop();
}

void FrmKuanPing::showVerdict(bool right)
{
    dcButNext->setCaption(right ? RightVerdict : WrongVerdict);
    dcButNext->setBackColor(ui::bgrColor(right ? RightColour : WrongColour));
}

void FrmKuanPing::OpenAnswerPanel(int kind)
{
    const QString picture2Type = lblLabels[20]->text();
    if (!AnswerPanelOpens(RichTextBox7->Text(), picture2Type, AnswerShowSeconds, kind)) {
        // Without a panel the countdown still runs, from a fixed start that ignores
        // AnswerShowSeconds, so the next question comes by itself.
        m_countdownSeconds = PlainCountdownSeconds;
        LabelMiaoShu->setText(CountdownText(m_countdownSeconds));
        TimerMiao->start();
        FrameDaAn->hide();
        FrameDaAn->lower();
    } else {
        // An empty name stands for no picture, which is also the result when the layout has no
        // place for VokPicGif2.
        const QString file = StudyLayout.VokPicGif2.Visible ? QuestionPictureFile(picture2Type, TempPicBase2)
                                                            : QString();
        VokPicGif2->setBrxBianDa(!file.isEmpty());
        if (!file.isEmpty())
            ShowQuestionPicture(VokPicGif2, lblLabels[9]->text(), file, 2);
        else
            HideQuestionPicture(VokPicGif2);
        m_countdownSeconds = PanelCountdownStart(AnswerShowSeconds);
        TimerMiao->start();
        LabelMiaoShu->setText(CountdownText(m_countdownSeconds));
        FrameDaAn->show();
        FrameDaAn->raise();
    }
    // Decided apart from the panel: the layout must allow the box and its text must pass the sort
    // test.
    const bool explanation = StudyLayout.RichTextBox7.Visible && SortsAfterBackspace(RichTextBox7->Text());
    RichTextBox7->setVisible(explanation);
    if (explanation)
        RichTextBox7->raise();
    else
        RichTextBox7->lower();
}

void FrmKuanPing::ReopenAnswerPanel()
{
    m_countdownSeconds = ReopenCountdownStart(AnswerShowSeconds);
    LabelMiaoShu->setText(CountdownText(m_countdownSeconds));
    // Only the left edge goes back to the layout's place, undoing a sideways move by movePanel.
    // The height on the window is kept.
    ui::moveTwips(FrameDaAn, StudyLayout.FrameDaAn.Left, ui::twipsGeometry(FrameDaAn).y());
    TimerMiao->start();
    FrameDaAn->show();
    FrameDaAn->raise();
}

void FrmKuanPing::TimerMiao_Timer()
{
    // Each tick takes half a second off, so a start of 3 reaches 0 on the sixth tick.
    m_countdownSeconds -= 0.5;
    // While the animation plays outside the panel, a longer remaining time is cut to the plain
    // countdown.
    if (!GifOkErr->isHidden() && m_countdownSeconds > PlainCountdownSeconds)
        m_countdownSeconds = PlainCountdownSeconds;
    if (!FrameDaAn->isHidden())
        LabelMiaoShu->setText(CountdownText(m_countdownSeconds));
    // Tested with <= because a start that is no multiple of 0.5 steps over zero: 0.7, 0.2, -0.3.
    if (m_countdownSeconds <= 0) {
        hideAnimation();
        FrameDaAn->hide();
        TimerMiao->stop();
        cmdNext_Click();
    }
}
