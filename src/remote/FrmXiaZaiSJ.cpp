#include "remote/FrmXiaZaiSJ.h"

#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokMyNet.h"
#include "core/VokRemoteUser.h"
#include "core/VokStudyScope.h"
#include "platform/db/DbLog.h"
#include "platform/db/RecordsetModel.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Screen.h"
#include "remote/PaperGrid.h"
#include "remote/XinXiFrame.h"
#include "platform/ui/Palette.h"

#include <QComboBox>
#include <QLabel>

using namespace ui::colour;

namespace {

constexpr int FormWidth = 15240;
constexpr int FormHeight = 10695;
constexpr int TopBand = 1030;
constexpr int ButtonStripHeight = 480;
constexpr int ListTimeoutSeconds = 30;      // the data-access default: the list sets none

const QString SelectPart = QStringLiteral(
    "SELECT 试卷库.排序 AS 排序, 试卷库.编号 AS 编号, 试卷库.名称 AS 名称, 试卷库.用户号 AS 用户号,"
    " 列位置.名称 AS 位置, 列阶段.名称 AS 阶段, 列类别.名称 AS 类别, 试卷库.难度 AS 难度, 试卷库.下载数 AS 下载数,"
    " 试卷库.知识题数 AS 知识题数, 试卷库.判断题数 AS 判断题数, 试卷库.单选题数 AS 单选题数,"
    " 试卷库.多选题数 AS 多选题数, 试卷库.填空题数 AS 填空题数, 试卷库.解答题数 AS 解答题数,"
    " 试卷库.总题数 AS 总题数, 试卷库.未审题数 AS 未审题数, 试卷库.信誉度 AS 信誉度, 试卷库.虚拟金 AS 虚拟金,"
    " to_char(试卷库.审核日期, 'YYYY-FMMM-FMDD') AS 审核日期"
    " FROM ((试卷库 LEFT JOIN 列类别 ON 试卷库.类别 = 列类别.编号)"
    " LEFT JOIN 列阶段 ON 试卷库.阶段 = 列阶段.编号) LEFT JOIN 列位置 ON 试卷库.位置 = 列位置.编号 ");
const QString OrderPart = QStringLiteral(" ORDER BY 试卷库.排序 LIMIT 300");

// The list's columns by position; other code reads 1 编号, 15 总题数,
// 18 虚拟金 and 19 审核日期 (shown, and read back, as yyyy-M-d).
const QStringList GridCaptions{
    QStringLiteral("排序"),     QStringLiteral("编号"),     QStringLiteral(" 试 卷 名 称"), QStringLiteral(" 用 户 号"),
    QStringLiteral("位置"),     QStringLiteral(" 阶 段"),   QStringLiteral(" 类 别"),       QStringLiteral("难度"),
    QStringLiteral(" 下载数"),  QStringLiteral("知识题数"), QStringLiteral("判断题数"),     QStringLiteral("单选题数"),
    QStringLiteral("多选题数"), QStringLiteral("填空题数"), QStringLiteral("解答题数"),     QStringLiteral("总题数"),
    QStringLiteral("未审题数"), QStringLiteral("信誉"),     QStringLiteral("U币"),          QStringLiteral("审核日期")};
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
    m_creditCondition = CurrentUser.信誉度 >= 7 ? QStringLiteral("( 试卷库.信誉度 > -99 )")
                                                : QStringLiteral("( 试卷库.信誉度 > 4 )");
    queryList(QStringLiteral("WHERE ") + m_creditCondition, {});
    applyRights();
}

FrmXiaZaiSJ::~FrmXiaZaiSJ()
{
    EditPaperId.clear();
    ui::setBusyPointer(false);
}

void FrmXiaZaiSJ::buildControls()
{
    LabBiaoTi = ui::addControl<QLabel>(this, {QStringLiteral("LabBiaoTi"), QStringLiteral("下载 或 管理  远程试卷集"),
                                              {240, 90, 6600, 540}, {},
                                              {.size = 21.75, .bold = true, .family = QStringLiteral("宋体"),
                                               .fore = Blue128, .align = Qt::AlignLeft | Qt::AlignVCenter}});
    ComboDrop3 = ui::addControl<QComboBox>(this, {ui::arrayName(QStringLiteral("ComboDrop"), 3), {},
                                                  {7200, 150, 3300, 420}, QStringLiteral("按类别选择远程试卷集")});
    CommandZiJi = ui::addControl<ui::DcButton>(this, {QStringLiteral("CommandZiJi"), QStringLiteral("仅显示自己的试卷"),
                                                      {10800, 120, 2700, 480}});
    LabTiShi = ui::addControl<QLabel>(
        this, {QStringLiteral("LabTiShi"),
               QStringLiteral("选择表格中的一个【试卷集】 -- 点击下部的【命令按钮】进行相关操作。 "
                              "试卷的信誉度小于4，表示未经管理员审核。"),
               {240, 690, 14760, 300}, {}, {.fore = Red128}});

    ComboDrop3->addItem(QStringLiteral("   "));
    for (int i = 0; i < LeiBieList.Count && i < LeiBieList.Names.size(); ++i)
        ComboDrop3->addItem(LeiBieList.Names[i]);

    // The window's size is fixed, so the grid's height is set once.
    grdDataGrid = addPaperGrid(this, m_model, GridCaptions, GridWidths, 0, TopBand, FormWidth,
                               FormHeight - TopBand - ButtonStripHeight);

    picButtons = ui::addControl<QWidget>(this, {QStringLiteral("picButtons"), {},
                                                {0, FormHeight - ButtonStripHeight, FormWidth, ButtonStripHeight}});
    const auto button = [this](const QString& name, const QString& caption, int left, int width) {
        return ui::addControl<ui::DcButton>(picButtons, {name, caption, {left, 45, width, 390}});
    };
    cmdRefresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("刷新(&R)"), 120, 1100);
    Com审核试卷 = button(QStringLiteral("Com审核试卷"), QStringLiteral("审核试卷"), 1320, 1200);
    Com反向审核 = button(QStringLiteral("Com反向审核"), QStringLiteral("审核报错"), 2620, 1200);
    Combo数字 = ui::addControl<QComboBox>(picButtons, {QStringLiteral("Combo数字"), {}, {3920, 60, 780, 360}});
    Com设置信誉度 = button(QStringLiteral("Com设置信誉度"), QStringLiteral("设置信誉度"), 4800, 1400);
    Com设置虚拟金 = button(QStringLiteral("Com设置虚拟金"), QStringLiteral("设置虚拟金"), 6300, 1400);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("删除(&D)"), 7800, 1100);
    cmdDelete->setToolTip(QStringLiteral("删除当前记录"));
    Com下载数据 = button(QStringLiteral("Com下载数据"), QStringLiteral("下载此试卷中的试题"), 9600, 3000);
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("关闭(&C)"), 13800, 1100);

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
    const QString openingCaptions[8] = {
        QStringLiteral("成功新下载试卷数为： "), QStringLiteral("成功新修改试卷数为："), QStringLiteral("新下载试题数为："),
        QStringLiteral("新修改试题数为："), QStringLiteral("更新带图片的试题数为："), QStringLiteral("更新试题中图片总数为： "),
        QStringLiteral("下载试题出错数为： "), QStringLiteral("正处理的顺序号： "),
    };
    for (int line = 1; line <= 8; ++line)
        FrameXinXi->setLine(line, openingCaptions[line - 1]);

    connect(cmdRefresh, &QPushButton::clicked, this, &FrmXiaZaiSJ::RefreshClick);
    connect(ComboDrop3, &QComboBox::activated, this, &FrmXiaZaiSJ::CategoryClick);
    connect(CommandZiJi, &QPushButton::clicked, this, &FrmXiaZaiSJ::OwnPapersClick);
    connect(Com下载数据, &QPushButton::clicked, this, &FrmXiaZaiSJ::DownloadRemotePaper);
    connect(Com审核试卷, &QPushButton::clicked, this, &FrmXiaZaiSJ::AuditClick);
    connect(Com反向审核, &QPushButton::clicked, this, &FrmXiaZaiSJ::AuditErrorClick);
    connect(Com设置信誉度, &QPushButton::clicked, this, &FrmXiaZaiSJ::CreditMarkClick);
    connect(Com设置虚拟金, &QPushButton::clicked, this, &FrmXiaZaiSJ::PriceClick);
    connect(cmdDelete, &QPushButton::clicked, this, &FrmXiaZaiSJ::DeleteClick);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    // The level may have dropped with the user refresh a download makes.
    connect(grdDataGrid, &ui::DataGrid::rowColChange, this, [this] {
        Com设置虚拟金->setEnabled(CurrentUser.信誉度 >= 9);
        cmdDelete->setEnabled(CurrentUser.信誉度 >= 9);
    });
}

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

// Replaces the list by a new query; the where clause stays for the refresh.
void FrmXiaZaiSJ::queryList(const QString& where, const db::Params& params)
{
    m_where = where;
    m_whereParams = params;
    RefreshClick();
}

void FrmXiaZaiSJ::RefreshClick()
{
    ui::BusyPointerGuard busy;
    m_papers = db::Recordset();
    m_model->setRecordset(&m_papers);
    try {
        db::Connection c = db::Connection::open(RemoteConnStr, ListTimeoutSeconds);
        m_papers = c.query(SelectPart + m_where + OrderPart, m_whereParams);
        m_model->setRecordset(&m_papers);
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "FrmXiaZaiSJ::RefreshClick", e);
        ui::setBusyPointer(false);
        ui::MsgBox(e.description());
    }
}

void FrmXiaZaiSJ::CategoryClick(int entry)
{
    if (entry <= 0 || entry > LeiBieList.Codes.size()) {
        queryList(QStringLiteral("WHERE ") + m_creditCondition, {});
        return;
    }
    queryList(QStringLiteral("WHERE ") + m_creditCondition + QStringLiteral(" AND 试卷库.类别 ILIKE ? ESCAPE '\\'"),
              {LikePrefixPattern(LeiBieList.Codes[entry - 1])});
}

void FrmXiaZaiSJ::OwnPapersClick()
{
    queryList(QStringLiteral("WHERE 试卷库.用户号 = ?"), {CurrentUser.用户号});
}
