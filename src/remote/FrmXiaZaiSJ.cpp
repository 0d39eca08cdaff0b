/*
 * Lists the server's papers in a grid, narrowed by category or to the user's own, with buttons
 * that open up as the user's level rises. The filter handlers only alter m_choice and then call
 * cmdRefresh_Click(), which reads the list into m_papers and hands it to the grid through m_model.
 * The constructor depends on its order: the user's level is renewed first, then the controls and
 * the model are made, then the list is read and the rights applied.
 */
#include "remote/FrmXiaZaiSJ.h"

#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "core/VokRemoteUser.h"
#include "platform/db/RecordsetModel.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Screen.h"
#include "remote/PaperGrid.h"
#include "remote/XinXiFrame.h"

#include <QComboBox>
#include <QLabel>

using namespace ui::colour;

namespace {

constexpr int FormWidth = 15240;
constexpr int FormHeight = 10695;
// The grid takes the height that this band and the button strip leave: 10695 - 1030 - 480 = 9185
// twips, ending at 10215, where the strip begins.
constexpr int TopBand = 1030;
constexpr int ButtonStripHeight = 480;
// The list's columns by position; other code reads 1 编号, 15 总题数,
// 18 虚拟金 and 19 审核日期 (shown, and read back, as yyyy-M-d).
const QStringList GridCaptions{
    QStringLiteral("排序"),     QStringLiteral("编号"),     QStringLiteral(" 试 卷 名 称"), QStringLiteral(" 用 户 号"),
    QStringLiteral("位置"),     QStringLiteral(" 阶 段"),   QStringLiteral(" 类 别"),       QStringLiteral("难度"),
    QStringLiteral(" 下载数"),  QStringLiteral("知识题数"), QStringLiteral("判断题数"),     QStringLiteral("单选题数"),
    QStringLiteral("多选题数"), QStringLiteral("填空题数"), QStringLiteral("解答题数"),     QStringLiteral("总题数"),
    QStringLiteral("未审题数"), QStringLiteral("信誉"),     QStringLiteral("U币"),          QStringLiteral("审核日期")};
// One width for each caption above, in the same order, 20 of both. Adding, removing or moving a
// column means changing both lists.
const QVector<int> GridWidths{500, 1900, 2400, 1000, 700, 800, 1100, 500, 700, 800,
                              800, 800, 800, 800, 800, 700, 800, 500, 500, 1100};

} // namespace

FrmXiaZaiSJ::FrmXiaZaiSJ(QWidget* parent)
    : ui::FormBase(parent)
{
    setObjectName(QStringLiteral("FrmXiaZaiSJ"));
    setWindowTitle(QStringLiteral("采用列表形式显示【远程试卷集】"));
    setFixedSizeTwips(FormWidth, FormHeight);
    ui::keepAtTopOnSmallScreen(this);

    ui::BusyPointerGuard busy;
    // Every right below follows the level the server holds now.
    if (RefreshUserFromServer(CurrentUser.用户号))
        SaveUserLocally(CurrentUser.用户号);

    buildControls();
    // Set before the first read, because the list is requested with m_choice. The threshold is the
    // one that enables the two review buttons.
    m_choice.everyMark = CurrentUser.信誉度 >= 7;
    cmdRefresh_Click();
    applyRights();
}

// EditPaperId is not a member and outlives the window, so it is emptied here to keep a paper
// number from lingering after the close.
FrmXiaZaiSJ::~FrmXiaZaiSJ()
{
    EditPaperId.clear();
    ui::setBusyPointer(false);
}

// The rows are only described at first; the widgets are made by the addFormControls() calls
// further down, and their order there sets the default tab order.
void FrmXiaZaiSJ::buildControls()
{
    const ui::FormRow<FrmXiaZaiSJ, QLabel> title[] = {
        {&FrmXiaZaiSJ::LabBiaoTi,
         {"LabBiaoTi", "下载 或 管理  远程试卷集", {240, 90, 6600, 540}, {},
          {.size = 21.75, .bold = true, .family = QStringLiteral("宋体"), .fore = Blue128,
           .align = Qt::AlignLeft | Qt::AlignVCenter}}},
    };
    const ui::FormRow<FrmXiaZaiSJ, ui::DcButton> ownPapers[] = {
        {&FrmXiaZaiSJ::CommandZiJi, {"CommandZiJi", "仅显示自己的试卷", {10800, 120, 2700, 480}},
         &FrmXiaZaiSJ::CommandZiJi_Click},
    };
    const ui::FormRow<FrmXiaZaiSJ, QLabel> hint[] = {
        {&FrmXiaZaiSJ::LabTiShi,
         {"LabTiShi",
          "选择表格中的一个【试卷集】 -- 点击下部的【命令按钮】进行相关操作。 试卷的信誉度小于4，表示未经管理员审核。",
          {240, 690, 14760, 300}, {}, {.fore = Red128}}},
    };
    // The window's size is fixed, so the grid's height is set once.
    const ui::FormRow<FrmXiaZaiSJ, ui::DataGrid> grid[] = {
        {&FrmXiaZaiSJ::grdDataGrid, {"grdDataGrid", "", {0, TopBand, FormWidth, FormHeight - TopBand - ButtonStripHeight}}},
    };
    const ui::FormRow<FrmXiaZaiSJ, QWidget> strip[] = {
        {&FrmXiaZaiSJ::picButtons, {"picButtons", "", {0, FormHeight - ButtonStripHeight, FormWidth, ButtonStripHeight}}},
    };
    // These positions are relative to picButtons, not to the window: 45 is the distance from the
    // top of the strip.
    const ui::FormRow<FrmXiaZaiSJ, ui::DcButton> listButtons[] = {
        {&FrmXiaZaiSJ::cmdRefresh, {"cmdRefresh", "刷新(&R)", {120, 45, 1100, 390}}, &FrmXiaZaiSJ::cmdRefresh_Click},
        {&FrmXiaZaiSJ::Com审核试卷, {"Com审核试卷", "审核试卷", {1320, 45, 1200, 390}}, &FrmXiaZaiSJ::Com审核试卷_Click},
        {&FrmXiaZaiSJ::Com反向审核, {"Com反向审核", "审核报错", {2620, 45, 1200, 390}}, &FrmXiaZaiSJ::Com反向审核_Click},
    };
    const ui::FormRow<FrmXiaZaiSJ, QComboBox> digit[] = {
        {&FrmXiaZaiSJ::Combo数字, {"Combo数字", "", {3920, 60, 780, 360}}},
    };
    const ui::FormRow<FrmXiaZaiSJ, ui::DcButton> paperButtons[] = {
        {&FrmXiaZaiSJ::Com设置信誉度, {"Com设置信誉度", "设置信誉度", {4800, 45, 1400, 390}},
         &FrmXiaZaiSJ::Com设置信誉度_Click},
        {&FrmXiaZaiSJ::Com设置虚拟金, {"Com设置虚拟金", "设置虚拟金", {6300, 45, 1400, 390}},
         &FrmXiaZaiSJ::Com设置虚拟金_Click},
        {&FrmXiaZaiSJ::cmdDelete, {"cmdDelete", "删除(&D)", {7800, 45, 1100, 390}, "删除当前记录"},
         &FrmXiaZaiSJ::cmdDelete_Click},
        {&FrmXiaZaiSJ::Com下载数据, {"Com下载数据", "下载此试卷中的试题", {9600, 45, 3000, 390}},
         &FrmXiaZaiSJ::Com下载数据_Click},
        {&FrmXiaZaiSJ::cmdClose, {"cmdClose", "关闭(&C)", {13800, 45, 1100, 390}}, &FrmXiaZaiSJ::cmdClose_Click},
    };

    ui::addFormControls(this, this, title);
    // The array holds a single combo under key 3, and the same key is passed to ComboDrop_Click().
    ui::addControlArray(ComboDrop, this, QStringLiteral("ComboDrop"),
                        {{3, "", {7200, 150, 3300, 420}, "按类别选择远程试卷集"}});
    connect(ComboDrop[3], &QComboBox::activated, this, [this] { ComboDrop_Click(3); });
    ui::addFormControls(this, this, ownPapers);
    ui::addFormControls(this, this, hint);

    // The blank entry takes position 0 and moves each category down by one; ComboDrop_Click()
    // subtracts that one again.
    ComboDrop[3]->addItem(QStringLiteral("   "));
    // Stops at the smaller of the stated count and the names really present, so a count that is
    // too high cannot index past the end.
    for (int i = 0; i < LeiBieList.Count && i < LeiBieList.Names.size(); ++i)
        ComboDrop[3]->addItem(LeiBieList.Names[i]);

    ui::addFormControls(this, this, grid);
    // m_model must be set before cmdRefresh_Click() runs, since that method uses it without a
    // test.
    m_model = setPaperColumns(grdDataGrid, GridCaptions, GridWidths);
    // The level may have dropped with the user refresh a download makes.
    connect(grdDataGrid, &ui::DataGrid::rowColChange, this, &FrmXiaZaiSJ::grdDataGrid_RowColChange);

    ui::addFormControls(this, this, strip);
    // The strip has to exist by now, as picButtons is passed as the parent of these buttons.
    ui::addFormControls(this, picButtons, listButtons);
    ui::addFormControls(this, picButtons, digit);
    ui::addFormControls(this, picButtons, paperButtons);
    Combo数字->setEditable(true);
    for (int i = 0; i <= 9; ++i)
        Combo数字->addItem(QString::number(i));
    Combo数字->setCurrentIndex(0);

    FrameXinXi = new XinXiFrame(QStringLiteral("显示试卷的下载信息"),
                                {QStringLiteral("成功新下载试卷数为："), QStringLiteral("成功新修改试卷数为："),
                                 QStringLiteral("新下载试题数为："), QStringLiteral("新修改试题数为："),
                                 QStringLiteral("更新带图片的试题数为："), QStringLiteral("更新试题中图片总数为："),
                                 QStringLiteral("下载试题出错数为："), QStringLiteral("进度：")},
                                this);
    // Opening texts for the eight lines. The last one differs from its caption above: it announces
    // the running number in place of the progress.
    const QString openingCaptions[8] = {
        QStringLiteral("成功新下载试卷数为： "), QStringLiteral("成功新修改试卷数为："), QStringLiteral("新下载试题数为："),
        QStringLiteral("新修改试题数为："), QStringLiteral("更新带图片的试题数为："), QStringLiteral("更新试题中图片总数为： "),
        QStringLiteral("下载试题出错数为： "), QStringLiteral("正处理的顺序号： "),
    };
    for (int line = 1; line <= 8; ++line)
        FrameXinXi->setLine(line, openingCaptions[line - 1]);
}

// The rights add up by level: 7 opens the two review buttons, 8 adds the 信誉度 button and the digit
// combo, 9 adds 虚拟金 and deletion. At level 8, for example, everything but those last two is
// enabled. Downloading depends on the network and not on the level.
void FrmXiaZaiSJ::applyRights()
{
    const int level = CurrentUser.信誉度;
    Com下载数据->setEnabled(IsNetConnected());
    Com审核试卷->setEnabled(level >= 7);
    Com反向审核->setEnabled(level >= 7);
    Com设置信誉度->setEnabled(level >= 8);
    Combo数字->setEnabled(level >= 8);
    Com设置虚拟金->setEnabled(level >= 9);
    cmdDelete->setEnabled(level >= 9);
}

// Reads the list again with the choice it shows.
void FrmXiaZaiSJ::cmdRefresh_Click()
{
    ui::BusyPointerGuard busy;
    // The model is given the empty recordset before the read, so the grid does not go on showing
    // the old rows. After a successful read it is set again to take up the new ones; after a
    // failure that step is skipped and the error is shown.
    m_papers = db::Recordset();
    m_model->setRecordset(&m_papers);
    QString error;
    if (ReadRemotePaperList(m_choice, m_papers, &error)) {
        m_model->setRecordset(&m_papers);
        return;
    }
    // The guard would keep the busy pointer until the method returns, so it is switched off by
    // hand before the message waits for an answer.
    ui::setBusyPointer(false);
    ui::MsgBox(error);
}

// A category narrows the list to it and those below it; the blank entry
// lists every category.
void FrmXiaZaiSJ::ComboDrop_Click(int index)
{
    // Entry 3 stands for Codes[2]. Entry 0, or -1 for no selection, leaves the category unset. The
    // upper bound is checked against Codes because the combo was filled from Names, a separate
    // list.
    const int entry = ComboDrop[index]->currentIndex();
    m_choice.ownerNo.reset();
    m_choice.categoryCode.reset();
    if (entry > 0 && entry <= LeiBieList.Codes.size())
        m_choice.categoryCode = LeiBieList.Codes[entry - 1];
    cmdRefresh_Click();
}

// Keeps a category already chosen, so both filters are then set in m_choice. The other way round,
// picking a category clears the owner and ends the restriction to the user's own papers.
void FrmXiaZaiSJ::CommandZiJi_Click()
{
    m_choice.ownerNo = CurrentUser.用户号;
    cmdRefresh_Click();
}

// Moving in the grid renews just the two level 9 buttons; the others keep the state applyRights()
// gave them.
void FrmXiaZaiSJ::grdDataGrid_RowColChange()
{
    Com设置虚拟金->setEnabled(CurrentUser.信誉度 >= 9);
    cmdDelete->setEnabled(CurrentUser.信誉度 >= 9);
}

void FrmXiaZaiSJ::cmdClose_Click()
{
    close();
}
