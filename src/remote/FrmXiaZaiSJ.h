// The remote paper list: up to 300 papers of the central bank, narrowed to a
// category or to the user's own, with the download of the current paper and
// the administrators' audit, audit error, credit mark, price and delete.
#pragma once

#include "platform/db/Db.h"
#include "platform/ui/FormBase.h"
#include "remote/VokMyShangXia.h"
#include "remote/VokSqlKu.h"

#include <QMap>

#include <optional>

class QComboBox;
class QLabel;
class QWidget;
class XinXiFrame;

namespace db {
class RecordsetModel;
}

namespace ui {
class DataGrid;
class DcButton;
}

class FrmXiaZaiSJ : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmXiaZaiSJ(QWidget* parent = nullptr);
    ~FrmXiaZaiSJ() override;

private:
    void buildControls();
    void applyRights();

    // The list and its choices.
    void cmdRefresh_Click();
    void ComboDrop_Click(int index);
    void CommandZiJi_Click();
    void grdDataGrid_RowColChange();
    void cmdClose_Click();

    // The download (FrmXiaZaiSJDownload.cpp).
    void Com下载数据_Click();
    void resetPanel(PaperDownloadTally& tally);
    void showPaperCounts(const PaperDownloadTally& tally);
    void showQuestionCounts(const PaperDownloadTally& tally);
    void finishPanel(const PaperDownloadTally& tally);
    bool confirmLocalCopy(const QString& paperNo, const QDateTime& remoteAudit);
    // For a priced paper: the charge the server names and the user agreed
    // to; none when the download ends here (its message shown).
    std::optional<int> confirmCharge(const QString& paperNo, bool reDownload);
    void copyPaper(const QString& paperNo, const db::Recordset& paper, PaperDownloadTally& tally);

    // Administration (FrmXiaZaiSJAdmin.cpp).
    void Com审核试卷_Click();
    void Com反向审核_Click();
    void Com设置信誉度_Click();
    void Com设置虚拟金_Click();
    void cmdDelete_Click();
    bool hasRight(ui::DcButton* button, int level, const QString& refusal, const QString& title = {});
    void administer(ui::DcButton* button, PaperAdminAction action, const QDateTime& stamp);
    // Deletes the paper's questions and row on the server, reports and
    // refreshes the list.
    void DeleteRemotePaper(const QString& paperNo);

    db::Recordset m_papers;
    db::RecordsetModel* m_model = nullptr;
    RemotePaperChoice m_choice;   // what the list shows, kept for the refresh

    QLabel* LabBiaoTi = nullptr;
    QMap<int, QComboBox*> ComboDrop;   // ComboDrop(3)
    ui::DcButton* CommandZiJi = nullptr;
    QLabel* LabTiShi = nullptr;
    ui::DataGrid* grdDataGrid = nullptr;
    QWidget* picButtons = nullptr;
    ui::DcButton* cmdRefresh = nullptr;
    ui::DcButton* Com审核试卷 = nullptr;
    ui::DcButton* Com反向审核 = nullptr;
    QComboBox* Combo数字 = nullptr;
    ui::DcButton* Com设置信誉度 = nullptr;
    ui::DcButton* Com设置虚拟金 = nullptr;
    ui::DcButton* cmdDelete = nullptr;
    ui::DcButton* Com下载数据 = nullptr;
    ui::DcButton* cmdClose = nullptr;
    XinXiFrame* FrameXinXi = nullptr;
};
