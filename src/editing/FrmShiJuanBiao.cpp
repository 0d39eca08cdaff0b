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
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowLauncher.h"
#include "platform/ui/Palette.h"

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
constexpr int SmallScreenHeight = 11520;

// The grid's columns: captions and widths; the operations read the paper's
// number in column 1 and its question count in column 14.
struct GridColumn {
    const char* caption;
    int width;
};
constexpr GridColumn Columns[] = {
    {"排序", 600},     {"编号", 405},     {"试卷名称", 4305}, {"用户", 1380},     {"位置", 1380},     {"阶段", 1380},
    {"类别", 1380},    {"难度", 360},     {"知识题数", 600},  {"判断题数", 600},  {"单选题数", 600},  {"多选题数", 600},
    {"填空题数", 600}, {"解答题数", 600}, {"总计题数", 675},  {"未审题数", 600},  {"信誉", 405},
};
constexpr int PaperNoColumn = 1;
constexpr int QuestionCountColumn = 14;

} // namespace

FrmShiJuanBiao::FrmShiJuanBiao(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmShiJuanBiao"));
    buildControls();
    Load();
}

FrmShiJuanBiao::~FrmShiJuanBiao()
{
    unload();
}

ui::DcButton* FrmShiJuanBiao::button(const char* name) const
{
    return m_buttons.value(QString::fromUtf8(name));
}

void FrmShiJuanBiao::buildControls()
{
    setWindowTitle(QStringLiteral("采用列表形式显示全部【本地试卷集】"));
    setFixedSizeTwips(WindowWidth, WindowHeight);

    LabBiaoTi = ui::addControl<QLabel>(this, {QStringLiteral("LabBiaoTi"), QStringLiteral("管 理 【 本 地 试 卷 集 】"),
                                              {0, 90, WindowWidth, 480}, {},
                                              {.size = 16, .bold = true, .fore = Blue128, .align = Qt::AlignCenter}});
    LabTiShi = ui::addControl<QLabel>(
        this, {QStringLiteral("LabTiShi"),
               QStringLiteral("点击最左侧边栏，选定表格中的一个【试卷集】； 此后，再点击表格下部的【命令按钮】进行相关操作。"),
               {0, 600, WindowWidth, 330}, {}, {.fore = Red128, .align = Qt::AlignCenter}});

    grdDataGrid = ui::addControl<ui::DataGrid>(this, {QStringLiteral("grdDataGrid"), {}, {0, GridTop, WindowWidth, 6000}});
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

    picButtons = ui::addControl<QFrame>(
        this, {QStringLiteral("picButtons"), {}, {0, WindowHeight - StripHeight, WindowWidth, StripHeight}});
    picButtons->setFrameShape(QFrame::StyledPanel);
    const std::pair<const char*, const char*> strip[] = {
        {"cmdRefresh", "刷新(&R)"},        {"cmdDelete", "删除(&D)"},      {"Com添加试卷", "添加新试卷"},
        {"Com设置默认", "设置为默认试卷"}, {"Com查看数据", "管理单套试卷"}, {"Com单卷格式", "转换为单记录格式"},
        {"cmdClose", "关闭(&C)"},
    };
    int left = 600;
    for (const auto& [name, caption] : strip) {
        auto* b = ui::addControl<ui::DcButton>(picButtons, {QString::fromUtf8(name), QString::fromUtf8(caption),
                                                            {left, 330, 1800, 540}});
        m_buttons.insert(b->objectName(), b);
        left += 2040;
    }
    for (const char* name : {"cmdDelete", "Com查看数据", "Com单卷格式"})
        button(name)->setEnabled(false);

    const std::pair<const char*, void (FrmShiJuanBiao::*)()> clicks[] = {
        {"cmdRefresh", &FrmShiJuanBiao::readAgain},          {"cmdDelete", &FrmShiJuanBiao::cmdDelete_Click},
        {"Com添加试卷", &FrmShiJuanBiao::Com添加试卷_Click}, {"Com设置默认", &FrmShiJuanBiao::Com设置默认_Click},
        {"Com查看数据", &FrmShiJuanBiao::Com查看数据_Click}, {"Com单卷格式", &FrmShiJuanBiao::Com单卷格式_Click},
        {"cmdClose", &FrmShiJuanBiao::cmdClose_Click},
    };
    for (const auto& [name, handler] : clicks)
        connect(button(name), &QPushButton::clicked, this, handler);
}

// ---- load, activation, size, unload --------------------------------------------------

void FrmShiJuanBiao::Load()
{
    ui::BusyPointerGuard busy;
    try {
        db::Connection c = db::Connection::open(LocalConnStr);
        m_rs = c.query(PaperListSql());
    } catch (const db::Error& e) {
        // Without its rows the window has nothing to show: it says why and closes.
        db::logFault(lcLocalDb(), "FrmShiJuanBiao::Load", e);
        ui::MsgBox(e.description());
        closeFromLoad();
        return;
    }
    m_model->setRecordset(&m_rs);
    grdDataGrid->setModel(m_model);
}

void FrmShiJuanBiao::changeEvent(QEvent* event)
{
    ui::FormBase::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

void FrmShiJuanBiao::Activate()
{
    const QSize screen = ui::screenSizeTwips();
    if (screen.isValid() && screen.height() <= SmallScreenHeight)
        move(x(), 0);
}

void FrmShiJuanBiao::resizeEvent(QResizeEvent* event)
{
    ui::FormBase::resizeEvent(event);
    const int strip = ui::twipsToPixels(StripHeight);
    picButtons->setGeometry(0, std::max(height() - strip, 0), width(), strip);
    grdDataGrid->resize(width(), std::max(height() - ui::twipsToPixels(GridMargin) - strip, 0));
}

void FrmShiJuanBiao::done(int result)
{
    unload();
    ui::FormBase::done(result);
}

void FrmShiJuanBiao::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_model->setRecordset(nullptr);
    m_rs = db::Recordset();
    ui::setBusyPointer(false);
    EditPaperId.clear();
}

void FrmShiJuanBiao::readAgain()
{
    try {
        m_rs.Requery();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "FrmShiJuanBiao::readAgain", e);
    }
    m_model->reload();
}

// ---- the grid's row -----------------------------------------------------------------

void FrmShiJuanBiao::grdDataGrid_SelChange()
{
    button("cmdDelete")->setEnabled(CurrentUser.信誉度 >= 1);
    button("Com查看数据")->setEnabled(true);
    button("Com单卷格式")->setEnabled(true);
}

bool FrmShiJuanBiao::chosenPaper(QString& paperNo) const
{
    if (grdDataGrid->currentRow() < 0) {
        ui::MsgBox(NoPaperOrFault);
        return false;
    }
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
    const double count =
        grdDataGrid->currentRow() < 0 ? 0 : grdDataGrid->columnText(QuestionCountColumn).trimmed().toDouble(&isNumber);
    // A row without a 编号 is no paper: its delete would take the questions of no paper.
    if (!isNumber || !SortsAfterBlank(grdDataGrid->columnText(PaperNoColumn))) {
        ui::MsgBox(NoPaperChosen);
        return;
    }
    const int questions = RoundHalfEven(count);
    const QString careful = QStringLiteral("请谨慎操作");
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
    readAgain();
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
    accept();
}

void FrmShiJuanBiao::Com查看数据_Click()
{
    QString paperNo;
    if (!chosenPaper(paperNo))
        return;
    EditPaperId = paperNo;
    EditPaperMode.clear();
    // Over the list, which is not read again afterwards.
    ui::showModal(QStringLiteral("FrmShiJuan"), this);
}

void FrmShiJuanBiao::Com单卷格式_Click()
{
    ui::requestNextWindow(this, QStringLiteral("FrmShiJuan"));
    reject();
    EditPaperId.clear();
    EditPaperMode.clear();
}

void FrmShiJuanBiao::cmdClose_Click()
{
    EditPaperId.clear();
    reject();
}
