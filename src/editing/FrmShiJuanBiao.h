// The paper list window "采用列表形式显示全部【本地试卷集】": every local paper
// in a read-only grid, with the names of its 位置, 阶段 and 类别. On the grid's
// current row it deletes the paper with its questions, makes it the current
// paper and opens the paper window on it; it also opens the paper window on
// all papers or for adding one, and reads the list again.
#pragma once

#include "platform/db/Db.h"
#include "platform/ui/FormBase.h"

class QFrame;
class QLabel;

namespace db {
class RecordsetModel;
}
namespace ui {
class DataGrid;
class DcButton;
}

class FrmShiJuanBiao : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmShiJuanBiao(QWidget* parent = nullptr);
    ~FrmShiJuanBiao() override;

    // Each time the window becomes active: on a screen 11520 twips high or
    // less it moves to the top edge.
    void Activate();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    // The 编号 of the grid's current row; false (with its message) when there
    // is no row or no number.
    bool chosenPaper(QString& paperNo) const;

    void grdDataGrid_SelChange();
    void cmdRefresh_Click();
    void cmdDelete_Click();
    void Com添加试卷_Click();
    void Com设置默认_Click();
    void Com查看数据_Click();
    void Com单卷格式_Click();
    void cmdClose_Click();

    db::Recordset m_rs;
    db::RecordsetModel* m_model = nullptr;
    bool m_unloaded = false;

    QLabel* LabBiaoTi = nullptr;
    QLabel* LabTiShi = nullptr;
    ui::DataGrid* grdDataGrid = nullptr;
    QFrame* picButtons = nullptr;
    ui::DcButton* cmdRefresh = nullptr;
    ui::DcButton* cmdDelete = nullptr;
    ui::DcButton* Com添加试卷 = nullptr;
    ui::DcButton* Com设置默认 = nullptr;
    ui::DcButton* Com查看数据 = nullptr;
    ui::DcButton* Com单卷格式 = nullptr;
    ui::DcButton* cmdClose = nullptr;
};
