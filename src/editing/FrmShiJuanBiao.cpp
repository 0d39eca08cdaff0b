/*
 * Shows the local papers in a grid and runs the buttons beneath it, mostly on the grid's current
 * row. Loading reads the papers into m_rs, and m_model passes these rows to the grid; a refresh
 * repeats the query and then reloads the model. Deleting and the hand-overs take the paper's
 * number from the grid, while EditPaperId and EditPaperMode tell the paper window what to open
 * with. Closing ends in Form_Unload, which parts model and recordset and clears EditPaperId, so a
 * value meant for the next window has to be set after the closing call.
 */
#include "editing/FrmShiJuanBiao.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "editing/VokShiJuan.h"
#include "platform/db/DbLog.h"
#include "platform/db/RecordsetModel.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLauncher.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

using namespace ui::colour;

namespace {

const QString NoPaperChosen = QStringLiteral("你没有选择试卷，请选择试卷后再操作！");
const QString NoPaperOrFault = QStringLiteral("你没有选择试卷or程序代码错误，请选择试卷后再操作！");

constexpr int WindowWidth = 15240;
constexpr int WindowHeight = 10695;
constexpr int GridTop = 1000;
constexpr int GridMargin = 1030;     // the grid's height leaves this much above the button strip
constexpr int StripHeight = 1200;
// In twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so this limit is 768 pixels.
constexpr int SmallScreenHeight = 11520;

// The grid's columns: captions and widths; the operations read the paper's
// number in column 1 and its question count in column 14.
struct GridColumn {
    const char* caption;
    int width;
};
// Captions and widths are handed over by position, so a row moved here must still match the field
// order of the list read, and the two column numbers below must follow. The widths add up to 16470
// twips, more than the window's 15240, so the last columns start out beyond the right edge.
constexpr GridColumn Columns[] = {
    {"排序", 600},     {"编号", 405},     {"试卷名称", 4305}, {"用户", 1380},     {"位置", 1380},     {"阶段", 1380},
    {"类别", 1380},    {"难度", 360},     {"知识题数", 600},  {"判断题数", 600},  {"单选题数", 600},  {"多选题数", 600},
    {"填空题数", 600}, {"解答题数", 600}, {"总计题数", 675},  {"未审题数", 600},  {"信誉", 405},
};
// Counted from 0: 排序 is 0, 编号 is 1 and 总计题数 is 14.
constexpr int PaperNoColumn = 1;
constexpr int QuestionCountColumn = 14;

} // namespace

FrmShiJuanBiao::FrmShiJuanBiao(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmShiJuanBiao"));
    buildControls();
    Form_Load();
}

FrmShiJuanBiao::~FrmShiJuanBiao()
{
    Form_Unload();
}

void FrmShiJuanBiao::buildControls()
{
    setWindowTitle(QStringLiteral("采用列表形式显示全部【本地试卷集】"));
    setFixedSizeTwips(WindowWidth, WindowHeight);

    const ui::FormRow<FrmShiJuanBiao, QLabel> labels[] = {
        {&FrmShiJuanBiao::LabBiaoTi,
         {"LabBiaoTi", "管 理 【 本 地 试 卷 集 】", {0, 90, WindowWidth, 480}, {},
          {.size = 16, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}}},
        {&FrmShiJuanBiao::LabTiShi,
         {"LabTiShi", "点击最左侧边栏，选定表格中的一个【试卷集】； 此后，再点击表格下部的【命令按钮】进行相关操作。",
          {0, 600, WindowWidth, 330}, {}, {.fore = Red128, .align = Qt::AlignCenter}}},
    };
    const ui::FormRow<FrmShiJuanBiao, ui::DataGrid> grid[] = {
        {&FrmShiJuanBiao::grdDataGrid, {"grdDataGrid", "", {0, GridTop, WindowWidth, 6000}}},
    };
    const ui::FormRow<FrmShiJuanBiao, QFrame> strip[] = {
        {&FrmShiJuanBiao::picButtons, {"picButtons", "", {0, WindowHeight - StripHeight, WindowWidth, StripHeight}}},
    };
    const ui::FormRow<FrmShiJuanBiao, ui::DcButton> buttons[] = {
        {&FrmShiJuanBiao::cmdRefresh, {"cmdRefresh", "刷新(&R)", {600, 330, 1800, 540}}, &FrmShiJuanBiao::cmdRefresh_Click},
        {&FrmShiJuanBiao::cmdDelete, {"cmdDelete", "删除(&D)", {2640, 330, 1800, 540}}, &FrmShiJuanBiao::cmdDelete_Click},
        {&FrmShiJuanBiao::Com添加试卷, {"Com添加试卷", "添加新试卷", {4680, 330, 1800, 540}},
         &FrmShiJuanBiao::Com添加试卷_Click},
        {&FrmShiJuanBiao::Com设置默认, {"Com设置默认", "设置为默认试卷", {6720, 330, 1800, 540}},
         &FrmShiJuanBiao::Com设置默认_Click},
        {&FrmShiJuanBiao::Com查看数据, {"Com查看数据", "管理单套试卷", {8760, 330, 1800, 540}},
         &FrmShiJuanBiao::Com查看数据_Click},
        {&FrmShiJuanBiao::Com单卷格式, {"Com单卷格式", "转换为单记录格式", {10800, 330, 1800, 540}},
         &FrmShiJuanBiao::Com单卷格式_Click},
        {&FrmShiJuanBiao::cmdClose, {"cmdClose", "关闭(&C)", {12840, 330, 1800, 540}}, &FrmShiJuanBiao::cmdClose_Click},
    };

    // These calls fill the members named in the tables. The grid must exist before its widths are
    // set and its signal is connected, and picButtons before the buttons placed on it.
    ui::addFormControls(this, this, labels);
    ui::addFormControls(this, this, grid);
    // The model is a child of the window, so the QObject base deletes it after the member m_rs is
    // already gone. That is why Form_Unload has to detach the two first.
    m_model = new db::RecordsetModel(this);
    QStringList captions;
    QVector<int> widths;
    for (const GridColumn& c : Columns) {
        captions << QString::fromUtf8(c.caption);
        widths << c.width;
    }
    m_model->setCaptions(captions);
    grdDataGrid->setColumnWidthsTwips(widths);
    connect(grdDataGrid, &ui::DataGrid::selChange, this, &FrmShiJuanBiao::grdDataGrid_SelChange);

    ui::addFormControls(this, this, strip);
    picButtons->setFrameShape(QFrame::StyledPanel);
    ui::addFormControls(this, picButtons, buttons);
    // These three wait for a selection in the grid. Com设置默认 is enabled from the start and relies
    // on chosenPaper to turn down a click without a row.
    for (ui::DcButton* rowButton : {cmdDelete, Com查看数据, Com单卷格式})
        rowButton->setEnabled(false);
}

// ---- load, activation, size, unload --------------------------------------------------

void FrmShiJuanBiao::Form_Load()
{
    ui::BusyPointerGuard busy;
    QString error;
    if (!ReadLocalPaperList(m_rs, &error)) {
        // Without its rows the window has nothing to show: it says why and closes.
        ui::MsgBox(error);
        closeFromLoad();
        return;
    }
    m_model->setRecordset(&m_rs);
    grdDataGrid->setModel(m_model);
}

void FrmShiJuanBiao::changeEvent(QEvent* event)
{
    ui::FormBase::changeEvent(event);
    // ActivationChange also arrives when the window stops being active; isActiveWindow limits the
    // move to the moment it becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void FrmShiJuanBiao::Activate()
{
    const QSize screen = ui::screenSizeTwips();
    if (screen.isValid() && screen.height() <= SmallScreenHeight)
        move(x(), 0);
}

// At the full height of 10695 twips the strip starts at 9495 and the grid gets 10695 - 1030 - 1200
// = 8465, which ends 30 above the strip and replaces the 6000 from buildControls. The limit of 0
// keeps a very low window from giving negative sizes. Qt holds back the resize event of a window
// not yet shown, so both controls exist by then.
void FrmShiJuanBiao::resizeEvent(QResizeEvent* event)
{
    ui::FormBase::resizeEvent(event);
    const int strip = ui::twipsToPixels(StripHeight);
    picButtons->setGeometry(0, std::max(height() - strip, 0), width(), strip);
    grdDataGrid->resize(width(), std::max(height() - ui::twipsToPixels(GridMargin) - strip, 0));
}

void FrmShiJuanBiao::done(int result)
{
    Form_Unload();
    ui::FormBase::done(result);
}

// Called from done and again from the destructor. Without the flag the second call would clear an
// EditPaperId set in the meantime for another window.
void FrmShiJuanBiao::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The model works on m_rs through a pointer, so it must let go before the rows are dropped.
    m_model->setRecordset(nullptr);
    m_rs = db::Recordset();
    ui::setBusyPointer(false);
    EditPaperId.clear();
}

// A failed query is logged without a message. The model is reloaded in either case, so the grid
// follows what m_rs holds now.
void FrmShiJuanBiao::cmdRefresh_Click()
{
    try {
        m_rs.Requery();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmShiJuanBiao::cmdRefresh_Click", e);
    }
    m_model->reload();
}

// ---- the grid's row -----------------------------------------------------------------

void FrmShiJuanBiao::grdDataGrid_SelChange()
{
    // Deleting takes a 信誉度 of at least 1. A refresh does not disable these buttons again, so the
    // handlers that need a row test for it themselves.
    cmdDelete->setEnabled(CurrentUser.信誉度 >= 1);
    Com查看数据->setEnabled(true);
    Com单卷格式->setEnabled(true);
}

bool FrmShiJuanBiao::chosenPaper(QString& paperNo) const
{
    if (grdDataGrid->currentRow() < 0) {
        ui::MsgBox(NoPaperOrFault);
        return false;
    }
    // paperNo is overwritten even when the test below fails, so a caller may use it only after
    // true.
    paperNo = grdDataGrid->columnText(PaperNoColumn);
    if (!SortsAfterBlank(paperNo)) {
        ui::MsgBox(NoPaperChosen);
        return false;
    }
    return true;
}

void FrmShiJuanBiao::cmdDelete_Click()
{
    bool isNumber = false;
    // Without a current row isNumber stays false, and the test below then stops before it reads
    // the number column.
    const double count =
        grdDataGrid->currentRow() < 0 ? 0 : grdDataGrid->columnText(QuestionCountColumn).trimmed().toDouble(&isNumber);
    // A row without a 编号 is no paper: its delete would take the questions of no paper.
    if (!isNumber || !SortsAfterBlank(grdDataGrid->columnText(PaperNoColumn))) {
        ui::MsgBox(NoPaperChosen);
        return;
    }
    const int questions = RoundHalfEven(count);
    const QString careful = QStringLiteral("请谨慎操作");
    // A total of 0 asks once. A total of 30 names the 30 questions and asks twice; a No to the
    // first skips the second.
    if (questions <= 0) {
        if (ui::MsgBox(QStringLiteral("真的要删除当前试卷吗？--删除之后将无法恢复数据！"), ui::Buttons::YesNo, careful)
            != ui::Result::Yes)
            return;
    } else if (ui::MsgBox(QStringLiteral("确定要删除当前试卷及其关联的") + QString::number(questions) + QStringLiteral("道试题吗？"),
                          ui::Buttons::YesNo, careful)
                   != ui::Result::Yes
               || ui::MsgBox(QStringLiteral("再次确定要删除当前试卷集吗？--删除之后将无法恢复数据！"), ui::Buttons::YesNo,
                             QStringLiteral("再次谨慎确定"))
                   != ui::Result::Yes) {
        return;
    }
    if (!DeletePaperWithQuestions(grdDataGrid->columnText(PaperNoColumn))) {
        ui::MsgBox(QStringLiteral("删除当前试卷时出现错误，请将详细情况通知管理员！"));
        return;
    }
    ui::MsgBox(QStringLiteral("已成功删除当前试卷及有关试题！"));
    cmdRefresh_Click();
}

// ---- hand-overs to the paper window ------------------------------------------------------

void FrmShiJuanBiao::Com添加试卷_Click()
{
    // The list closes first (clearing EditPaperId); the paper window then
    // opens in its place, adding a paper.
    ui::requestNextWindow(this, QStringLiteral("FrmShiJuan"));
    reject();
    EditPaperMode = QStringLiteral("添加");
    EditPaperId.clear();
}

void FrmShiJuanBiao::Com设置默认_Click()
{
    QString paperNo;
    if (!chosenPaper(paperNo))
        return;
    if (!MakePaperCurrent(paperNo)) {
        ui::MsgBox(QStringLiteral("[设置当前试卷]时出错了，请联系程序员！"));
        return;
    }
    // The list closes only after the change has succeeded; after an error it stays open for
    // another try.
    accept();
}

void FrmShiJuanBiao::Com查看数据_Click()
{
    QString paperNo;
    if (!chosenPaper(paperNo))
        return;
    // Both values are set before showModal because the paper window reads them while it loads. A
    // leftover 添加 would make it start with a new paper.
    EditPaperId = paperNo;
    EditPaperMode.clear();
    // Over the list, which is not read again afterwards.
    ui::showModal(QStringLiteral("FrmShiJuan"), this);
}

void FrmShiJuanBiao::Com单卷格式_Click()
{
    ui::requestNextWindow(this, QStringLiteral("FrmShiJuan"));
    reject();
    // With both empty the paper window shows all papers and starts by browsing. The grid's row
    // plays no part, so chosenPaper is not asked.
    EditPaperId.clear();
    EditPaperMode.clear();
}

void FrmShiJuanBiao::cmdClose_Click()
{
    EditPaperId.clear();
    reject();
}
