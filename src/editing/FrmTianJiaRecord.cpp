// Showing the current question, the browse state with its moves and keys,
// the classification pickers, the rights and the hand-over to the paper window.
#include "editing/FrmTianJia.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "display/QuestionPicture.h"
#include "display/VokPicGif.h"
#include "editing/ClassPicker.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/WindowLauncher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using editing::RecordMove;

namespace {

// The rich-text columns of RichTextBox1 … RichTextBox7.
const char* const RichColumns[] = {"问题", "选A", "选B", "选C", "选D", "选E", "解答"};

} // namespace

void FrmTianJia::ShowEditorQuestion()
{
    ShowQuestionClassNames();
    int kind = 0;
    bool picture = false;
    if (m_record.hasRow()) {
        const db::Recordset& rs = m_record.recordset();
        for (int i = 0; i < 7; ++i)
            RichTextBoxes[i + 1]->setTextRTF(rs.text(QString::fromUtf8(RichColumns[i])));
        kind = KindOfXingZhi(rs.text(QStringLiteral("性质")));
        picture = SortsAfterBlank(rs.text(QStringLiteral("图片")));
    }
    ApplyEditorLayout(kind, picture);
    showQuestionPicture(15, VokPicGif1, TempPicBase1, 1);
    showQuestionPicture(22, VokPicGif2, TempPicBase2, 2);
    setCheckPic(picture);
    LayoutEditorByType();
    applyRights();
}

// The stored picture through its temporary file, where the layout shows the
// control; LayoutEditorByType settles whether it stays shown.
void FrmTianJia::showQuestionPicture(int typeBox, VokPicGif* picture, const QString& base, qint16 which)
{
    const bool placed = which == 1 ? StudyLayout.VokPicGif1.Visible : StudyLayout.VokPicGif2.Visible;
    ShowPlacedPicture(picture, txtFields.value(typeBox)->text(), questionId(), base, which, placed);
}

void FrmTianJia::setCheckPic(bool ticked)
{
    if (CheckPic->isChecked() == ticked)
        return;
    CheckPic->setChecked(ticked);
    CheckPic_Click();
}

void FrmTianJia::CheckPic_Click()
{
    VokPicGif1->BrxBegin();
    CheckPic->setText(CheckPic->isChecked() ? QStringLiteral("插入图片") : QStringLiteral("不用图片"));
    LayoutEditorByType();
}

void FrmTianJia::applyRights()
{
    // The creator plays no part here: Delete tests its own rights.
    const bool mayEdit = CurrentUser.信誉度 >= 1;
    const QList<QWidget*> controls = {ComManSetup, lblLabels.value(15), lblLabels.value(22),
                                      txtFields.value(15), txtFields.value(22), ComUpLoad1,
                                      ComUpLoad2, ComboDaAn, txtFields.value(6)};
    for (QWidget* w : controls)
        w->setEnabled(mayEdit);
    for (int i = 1; i <= 7; ++i)
        RichTextBoxes[i]->setEnabled(mayEdit);
    for (editing::ClassPicker* picker : std::as_const(m_pickers))
        picker->setUnlocked(mayEdit);
    Combo得分数->setVisible(mayEdit);
    Combo答题秒数->setVisible(mayEdit);
}

void FrmTianJia::SetQuestionBrowseButtons(bool browsing)
{
    m_browseButtons.apply(browsing);
}

QString FrmTianJia::questionId() const
{
    return txtFields.value(5)->text();
}

// ---- moves and keys ------------------------------------------------------------------

void FrmTianJia::moveClick(RecordMove move)
{
    editing::RunReportingErrors("FrmTianJia::move", [this, move] {
        m_record.move(move);
        m_state.AddingFlag = false;
        ShowEditorQuestion();
    });
}

bool FrmTianJia::previewKey(QKeyEvent* event)
{
    // Every key reaches the focused control as well.
    if (!m_state.browsing())
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_F12:
        if (!FrameDaAn->isHidden())
            closePanel();
        if (!VokPicGif1->isHidden()) {
            if (event->key() == Qt::Key_Escape)
                VokPicGif1->BrxBegin();
            else
                VokPicGif1->BrxBigPic();
        }
        return false;
    case Qt::Key_F11:
        if (!VokPicGif2->isHidden())
            VokPicGif2->BrxBigPic();
        return false;
    default:
        break;
    }
    if (const auto move = editing::MoveForKey(event))
        moveClick(*move);
    return false;
}

// ---- classification pickers -----------------------------------------------------------

void FrmTianJia::FillQuestionClassCombos()
{
    for (editing::ClassPicker* picker : std::as_const(m_pickers))
        picker->fill();
}

void FrmTianJia::ShowQuestionClassNames()
{
    for (editing::ClassPicker* picker : std::as_const(m_pickers))
        picker->showCode();
}

void FrmTianJia::PickQuestionXingZhi()
{
    // Only a kind the user picks gives the question its default points.
    KindChangedFlag = true;
    LayoutEditorByType();
    KindChangedFlag = false;
}

// ---- hand-over to the paper window ------------------------------------------------------

void FrmTianJia::ComManSetup_Click()
{
    EditPaperId = txtFields.value(12)->text();
    Form_Unload();
    ui::requestNextWindow(this, QStringLiteral("FrmShiJuan"));
    reject();
}
