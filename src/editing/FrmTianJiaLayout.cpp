// The editor's question area laid out from the 1024 x 768 layout table, the
// places of the two pictures as they change size, and the explanation panel.
#include "editing/FrmTianJia.h"

#include "display/QuestionPicture.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>

namespace {

// The question picture's big size and the explanation picture's sizes, in
// pixels, and the explanation picture's places in the panel, in twips.
constexpr int BigPictureWidth = 1020;
constexpr int BigPictureHeight = 690;
constexpr int ExplanationTop = 840;
constexpr int ExplanationLeft = 2400;
constexpr int ExplanationBigTop = 600;
constexpr int ExplanationWidth = 4200;
constexpr int ExplanationHeight = 3150;
constexpr int ExplanationPixelWidth = 280;
constexpr int ExplanationPixelHeight = 210;
constexpr int ExplanationBigWidth = 684;
constexpr int ExplanationBigHeight = 513;
// The option letters stand a little below their boxes' tops.
constexpr int LetterDrop = 60;

} // namespace

void FrmTianJia::ApplyEditorLayout(int kind, bool picture)
{
    FillEditorLayout(kind, picture);
    const StudyLayoutTable& t = StudyLayout;
    const ControlPlace* boxes[] = {&t.RichTextBox1, &t.RichTextBox2, &t.RichTextBox3,
                                   &t.RichTextBox4, &t.RichTextBox5, &t.RichTextBox6};
    for (int i = 0; i < 6; ++i)
        PlaceControl(RichTextBoxes[i + 1], *boxes[i], false);
    for (int i = 0; i < 6; ++i)
        RichTextBoxes[i + 1]->setVisible(boxes[i]->Visible);
    for (int i = 0; i < 5; ++i) {
        const ControlPlace& letter = t.optionLetter(i);
        ui::placeTwips(LabOption[i], letter.Left, letter.Top + LetterDrop, letter.Width, letter.Height);
    }
    for (int i = 0; i < 5; ++i)
        LabOption[i]->setVisible(t.optionLetter(i).Visible);

    const PicturePlace& p = t.VokPicGif1;
    VokPicGif1->setTopTwips(p.Top);
    VokPicGif1->setLeftTwips(p.Left);
    VokPicGif1->setVisible(p.Visible);
    VokPicGif1->setWidthTwips(p.Width);
    VokPicGif1->setHeightTwips(p.Height);
    VokPicGif1->setBrxWidth(PicturePixels(p.Width));
    VokPicGif1->setBrxHeight(PicturePixels(p.Height));
    VokPicGif1->setBrxWidth9(BigPictureWidth);
    VokPicGif1->setBrxHeight9(BigPictureHeight);

    ui::placeTwips(FrameDaAn, 4860, 600, 10245, 9645);
    VokPicGif2->setTopTwips(ExplanationTop);
    VokPicGif2->setLeftTwips(ExplanationLeft);
    VokPicGif2->setWidthTwips(ExplanationWidth);
    VokPicGif2->setHeightTwips(ExplanationHeight);
    VokPicGif2->setBrxWidth(ExplanationPixelWidth);
    VokPicGif2->setBrxHeight(ExplanationPixelHeight);
    VokPicGif2->setBrxWidth9(ExplanationBigWidth);
    VokPicGif2->setBrxHeight9(ExplanationBigHeight);

    FrameDaAn->hide();
    CommXianShi->setText(QStringLiteral("显示解答"));
    VokPicGif2->show();
    RichTextBoxes[7]->show();
}

namespace {

// The picture in front, at its small place or, enlarged, at the big one.
void placePicture(VokPicGif* picture, QPoint small, QPoint big)
{
    picture->raise();
    const QPoint at = picture->Gfd() < VokPicGif::Big ? small : big;
    picture->setTopTwips(at.y());
    picture->setLeftTwips(at.x());
}

} // namespace

void FrmTianJia::VokPicGif1_BrxShowOk()
{
    placePicture(VokPicGif1, {StudyLayout.VokPicGif1.Left, StudyLayout.VokPicGif1.Top}, {0, 0});
    focusCmdNext();
}

void FrmTianJia::VokPicGif2_BrxShowOk()
{
    placePicture(VokPicGif2, {ExplanationLeft, ExplanationTop}, {0, ExplanationBigTop});
    focusCmdNext();
}

void FrmTianJia::CommXianShi_Click()
{
    VokPicGif1->BrxBegin();
    if (!FrameDaAn->isHidden()) {
        closePanel();
        return;
    }
    FrameDaAn->show();
    FrameDaAn->raise();
    CommXianShi->setText(QStringLiteral("隐藏解答"));
}

void FrmTianJia::CommTarnCang_Click()
{
    closePanel();
}

void FrmTianJia::closePanel()
{
    FrameDaAn->hide();
    FrameDaAn->lower();
    CommXianShi->setText(QStringLiteral("显示解答"));
}
