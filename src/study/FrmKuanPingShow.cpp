// Showing the current question: its texts, layout, names, picture and the
// clean answer state every question starts from.
#include "study/FrmKuanPing.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "platform/media/AnimatedPicture.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/LineShape.h"
#include "platform/ui/Twips.h"
#include "study/StudyMarking.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int ChoiceFrameHeight = 1860;
constexpr int ChoiceSubmitTop = 720;
constexpr int TypedSubmitTop = 1380;

} // namespace

void FrmKuanPing::ShowCurrentQuestion()
{
    // The old question's controls are hidden before the new texts go in and before the layout
    // moves them. ApplyStudyLayout later shows the boxes and letters that its table marks as
    // visible; the ticks stay hidden there.
    for (int i = 0; i < 5; ++i) {
        m_question.options[i]->hide();
        m_question.letters[i]->hide();
        m_question.ticks[i]->hide();
    }
    m_question.question->hide();
    RichTextBox7->hide();
    FrameHuiDa->hide();
    setBusy(true);
    FrameDaAn->hide();
    // A countdown still running for the previous question would otherwise tick on into this one.
    TimerMiao->stop();
    hideAnimation();

    ShowQuestionTexts(m_question, [this](const QString& column) { return m_rows.text(column); });
    RichTextBox7->setTextRTF(m_rows.text(QStringLiteral("解答")));

    // The kind comes from the text of txtFields[6] and the picture flags from two labels, not from
    // m_rows, so these controls must already hold the new row's values here.
    const int kind = QuestionKindOf(txtFields[6]->text());
    const bool picture1 = SortsAfterBlank(lblLabels[17]->text());
    const bool picture2 = SortsAfterBlank(lblLabels[20]->text());
    ApplyStudyLayout(kind, picture1, picture2);

    ShowClassNames(lblLabels, txtFields);

    // Only the first picture belongs to the question as asked. The second one goes with the
    // explanation and is hidden until then.
    ShowFirstPicture(m_question.picture, lblLabels[17]->text(), lblLabels[9]->text());
    HideQuestionPicture(VokPicGif2);

    ResetTicks(m_question.ticks);
    TextHuiDa->clear();
    m_questionAnswered = false;
    // isHidden() reports the frame's own state, whereas isVisible() would also be false while the
    // window itself is not on screen. The frame is showing here for kinds from 14 on, as
    // applyAnswerFrameMode left it.
    if (!FrameHuiDa->isHidden())
        FrameHuiDa->raise();
    // This has to follow ApplyStudyLayout, whose table is filled from the kind and the picture
    // flags alone: it shows option boxes without knowing whether their texts are empty.
    HideEmptyOptions(m_question, kind);

    applyEditButtonRule();
    const bool identifiers = SeesQuestionIdentifiers();
    for (const int i : {0, 9, 10})
        lblLabels[i]->setVisible(identifiers);

    setBusy(false);
    FocusNextButton();
}

bool FrmKuanPing::editButtonAllowed() const
{
    // Either condition is enough. With 信誉度 0 the button appears only on a question whose label 0
    // holds the user's own 用户号; from 1 on it appears on every question. The label's text is
    // compared, so hiding the label does not change the result.
    return lblLabels[0]->text() == CurrentUser.用户号 || CurrentUser.信誉度 >= 1;
}

void FrmKuanPing::applyEditButtonRule()
{
    dcButEdit->setVisible(editButtonAllowed());
}

void FrmKuanPing::ApplyStudyLayout(int kind, bool picture1, bool picture2)
{
    // StudyLayout is shared: applyAnswerFrameMode and applyHeaderAndNavigation read it too, so it
    // must be filled for this question before either runs.
    FillStudyLayout(kind, picture1, picture2);
    const StudyLayoutTable& t = StudyLayout;
    m_questionAnswered = false;
    TimerMiao->stop();
    LabelMiaoShu->setText(QStringLiteral("30 秒"));

    // The two arrays are matched by index: the question takes place 1, the five options places 2
    // to 6 and the explanation place 7. A change of order in one needs the same change in the
    // other.
    const std::array<RichTextBox*, 7> boxes = {m_question.question, m_question.options[0], m_question.options[1],
                                               m_question.options[2], m_question.options[3], m_question.options[4],
                                               RichTextBox7};
    const std::array<const ControlPlace*, 7> boxPlaces = {&t.RichTextBox1, &t.RichTextBox2, &t.RichTextBox3,
                                                          &t.RichTextBox4, &t.RichTextBox5, &t.RichTextBox6,
                                                          &t.RichTextBox7};
    for (std::size_t i = 0; i < boxes.size(); ++i)
        PlaceControl(boxes[i], *boxPlaces[i], false);
    // Showing is a second pass, so every box has its new geometry before the first one appears.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setVisible(boxPlaces[i]->Visible);

    PlacePictureBox(m_question.picture, t.VokPicGif1);
    PlacePictureBox(VokPicGif2, t.VokPicGif2);
    SetPictureSizes(m_question.picture, t.VokPicGif1);
    SetPictureSizes(VokPicGif2, t.VokPicGif2);

    PlaceControl(FrameDaAn, t.FrameDaAn, false);
    // The table gives left, top and width, while the present height is kept for now.
    // applyAnswerFrameMode sets the height afterwards and reads back the width placed here, so it
    // must run later.
    const QRect frame = ui::twipsGeometry(FrameHuiDa);
    ui::placeTwips(FrameHuiDa, t.FrameHuiDa.Left, t.FrameHuiDa.Top, t.FrameHuiDa.Width, frame.height());
    PlaceControl(dcButNum, t.dcButNum, false);
    FrameDaAn->hide();
    dcButNum->setVisible(t.dcButNum.Visible);
    applyAnswerFrameMode(kind);

    for (int i = 0; i < 5; ++i)
        PlaceControl(m_question.letters[i], t.optionLetter(i), false);
    for (int i = 0; i < 5; ++i)
        m_question.letters[i]->setVisible(t.optionLetter(i).Visible);
    // The ticks get their places now but stay hidden, since a new question starts with nothing
    // chosen.
    for (int i = 0; i < 5; ++i)
        PlaceControl(m_question.ticks[i], t.optionMark(i), false);
    for (QLabel* tick : m_question.ticks)
        tick->hide();

    applyHeaderAndNavigation();

    hideAnimation();
    ui::placeTwips(GifOkErr, t.GifOkErr.Left, t.GifOkErr.Top, t.GifOkErr.Width, t.GifOkErr.Height);
    GifOkErr->lower();
}

void FrmKuanPing::applyAnswerFrameMode(int kind)
{
    const QRect frame = ui::twipsGeometry(FrameHuiDa);
    const QRect submit = ui::twipsGeometry(dcButHuiDa);
    // Kind 13 is the last one answered by ticking: its frame starts hidden, lies behind its
    // siblings and has no text box. Kind 14 is the first typed one, with the frame shown at once
    // in front. AnswerPanelOpens draws the same line with kind > 13.
    if (kind < 14) {
        FrameHuiDa->setTitle(QStringLiteral(" 选择多个选项后，提交答案 "));
        TextHuiDa->hide();
        ui::moveTwips(dcButHuiDa, submit.x(), ChoiceSubmitTop);
        FrameHuiDa->hide();
        FrameHuiDa->lower();
        ui::resizeTwips(FrameHuiDa, frame.width(), ChoiceFrameHeight);
    } else {
        FrameHuiDa->setTitle(QStringLiteral(" 请在文本框中输入你的回答 "));
        TextHuiDa->show();
        ui::moveTwips(dcButHuiDa, submit.x(), TypedSubmitTop);
        FrameHuiDa->show();
        FrameHuiDa->raise();
        ui::resizeTwips(FrameHuiDa, frame.width(), StudyLayout.FrameHuiDa.Height);
    }
}

void FrmKuanPing::applyHeaderAndNavigation()
{
    // Only positions change here, not sizes. The controls of a row share one top value, such as
    // CountRowTop for the two counts and the slash between them, so a row moves as a whole.
    const StudyLayoutTable& t = StudyLayout;
    ui::moveTwips(lblLabels[12], t.RightCountLeft, t.CountRowTop);
    ui::moveTwips(LabelXieGang, t.SlashLeft, t.CountRowTop);
    ui::moveTwips(lblLabels[13], t.AnswerCountLeft, t.CountRowTop);
    ui::moveTwips(LabelBenTi, t.ScoreCaptionLeft, t.ScoreRowTop);
    ui::moveTwips(lblLabels[14], t.ScoreLeft, t.ScoreRowTop);
    ui::moveTwips(LabelFenShu, t.ScoreUnitLeft, t.ScoreRowTop);
    ui::moveTwips(lblLabels[5], t.CategoryLabelLeft, t.CategoryLabelTop);
    ui::moveTwips(lblLabels[6], t.KindLabelLeft, t.KindLabelTop);
    LineA->setPoints(t.LineA.X1, t.LineA.Y1, t.LineA.X2, t.LineA.Y2);
    LineB->setPoints(t.LineB.X1, t.LineB.Y1, t.LineB.X2, t.LineB.Y2);
    ui::moveTwips(cmdFirst, t.cmdFirstLeft, t.NavRowTop);
    ui::moveTwips(cmdPrevious, t.cmdPreviousLeft, t.NavRowTop);
    ui::moveTwips(cmdNext, t.cmdNextLeft, t.NavRowTop);
    ui::moveTwips(cmdLast, t.cmdLastLeft, t.NavRowTop);
    ui::moveTwips(TextJiLu, t.TextJiLuLeft, t.TextJiLuTop);
    ui::moveTwips(LabJiLu, t.LabJiLuLeft, t.LabJiLuTop);
}
