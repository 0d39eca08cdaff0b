/*
 * Opens the user's stored test, puts its first question on screen and takes everything down again
 * on closing. Form_Load picks the mode, opens the rows and colours the grid; a move in the
 * recordset runs MoveComplete, which copies the row into the labels that ShowTestQuestion reads. A
 * test that cannot be opened or has no rows leaves the window open for little but its exit button.
 */
#include "study/FrmKaoShi.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "display/VokSetWeiZhi.h"
#include "platform/db/DbLog.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Palette.h"

#include <QEvent>
#include <QLabel>

using namespace ui::colour;

namespace {

// Windows on screens up to these heights go to the top, or above it.
constexpr int LowScreen = 11520;     // 768 pixels
constexpr int LowerScreen = 10800;   // 720 pixels
constexpr int AboveTop = -360;

const QString EmptyTestText = QStringLiteral("根据您设置的条件，【考题库】中无相关试题，请重新设置测试条件！");
const QString LoadFailedText = QStringLiteral("读取模拟考试试题时出错，无法进行测试！");

} // namespace

FrmKaoShi::FrmKaoShi(QWidget* parent)
    : ExamFrame(parent, QuestionWindow::MockTest)
{
    setObjectName(QStringLiteral("FrmKaoShi"));
    setBusy(true);
    const ui::FormRow<FrmKaoShi, ui::DcButton> edit[] = {
        {&FrmKaoShi::dcButEdit, {"dcButEdit", "修改", {10080, 1500, 975, 315}, "编辑此题", {.back = Lavender}},
         &FrmKaoShi::dcButEdit_Click},
    };
    ui::addFormControls(this, FrameDaTi, edit);
    Form_Load();
}

FrmKaoShi::~FrmKaoShi()
{
    // Called here and not left to the base: once the base destructor runs, a virtual call no
    // longer reaches this class's Form_Unload.
    unload();
}

// ---- opening and closing ------------------------------------------------------------------------

void FrmKaoShi::Form_Load()
{
    TestTickCount = 0;
    m_mode = SortsAfterBlank(CurrentUser.考题号) ? Mode::Test : Mode::Review;
    if (m_mode == Mode::Review)
        showReviewCaptions();
    else
        dcButTiJiao->setCaption(QStringLiteral("提交试卷"));
    if (SortsAfterBlank(CurrentUser.试卷号))
        setWindowTitle(ui::applicationTitle() + QStringLiteral(" --- 当前试卷集 ：《 ") + CurrentPaper.名称
                       + QStringLiteral(" 》"));
    else
        setWindowTitle(ui::applicationTitle() + QStringLiteral(" --- 根据用户自定义的选择条件进行模拟测试"));

    // Runs before the rows are open; both failure paths stop it again through loadEmptyTest.
    MyTimer->start();
    try {
        m_test.open(LocalConnStr, CurrentUser.用户号);
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmKaoShi", e);
        ui::MsgBox(LoadFailedText + QStringLiteral("\r\n") + e.description());
        loadEmptyTest();
        setBusy(false);
        return;
    }
    TestRowCount = m_test.records().RecordCount();
    if (TestRowCount < 1) {
        ui::MsgBox(EmptyTestText);
        loadEmptyTest();
        setBusy(false);
        return;
    }
    // Set before colourGrid, whose closing MoveFirst brings the first row's values into the labels
    // for ShowTestQuestion.
    m_test.records().onMoveComplete = [this] { MoveComplete(); };
    colourGrid();
    showMinutes(CurrentUser.考试分钟, CurrentUser.已用分钟);
    ShowTestQuestion();
    MakeQuestionAreaTransparent(m_question);
    setBusy(false);
}

void FrmKaoShi::loadEmptyTest()
{
    TestRowCount = 0;
    m_grid->noQuestionsFrom(1);
    dcButTiJiao->setEnabled(false);
    dcButMyExit->setCaption(QStringLiteral("退出"));
    cmdNext->hide();
    CmdBiaoJi->hide();
    ButHuiDa->setEnabled(false);
    MyTimer->stop();
    dcButEdit->setEnabled(false);
}

void FrmKaoShi::Form_Unload()
{
    // Stopped before the rows close, so that no tick can hand in a test whose rows are gone.
    MyTimer->stop();
    m_test.close();
    setBusy(false);
    ui::setBusyPointer(false);
    // Last, since it may open a message box: by then the timer is stopped and the rows are closed.
    storeHandInAgain();
}

// ---- the recordset's rows on screen -----------------------------------------------------------

void FrmKaoShi::MoveComplete()
{
    const int position = m_test.records().AbsolutePosition();
    // Before the first or past the last row there is nothing to copy, and the labels keep their
    // former values.
    if (position < 1)
        return;
    lblLabels[11]->setText(QString::number(position));
    ShowBoundRow(QuestionWindow::MockTest, lblLabels, txtFields,
                 [this](const QString& column) { return m_test.value(column); });
}

// ---- window events ---------------------------------------------------------------------------------

void FrmKaoShi::setBusy(bool busy)
{
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void FrmKaoShi::Form_Activate()
{
    const QSize screen = ui::screenSizeTwips();
    if (!screen.isValid())
        return;
    // Both tests can apply: a screen of 720 pixels first gives top 0, then -360 twips, which is 24
    // pixels above the edge at 15 twips a pixel. On taller screens the window stays where it is.
    if (screen.height() <= LowScreen)
        QWidget::move(x(), 0);
    if (screen.height() <= LowerScreen)
        QWidget::move(x(), ui::twipsToPixels(AboveTop));
}

void FrmKaoShi::changeEvent(QEvent* event)
{
    FormBase::changeEvent(event);
    // The event also comes when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

