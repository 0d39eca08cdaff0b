// The upload window: the local papers the user may upload, and the upload of
// the chosen one (its row, its questions with their pictures, the server's
// recount), reported in the message frame.
#pragma once

#include "platform/db/Db.h"
#include "platform/ui/FormBase.h"

#include <optional>

class QLabel;
class QWidget;
class XinXiFrame;

namespace db {
class RecordsetModel;
}
struct QuestionUploadTally;

namespace ui {
class DataGrid;
class DcButton;
}

class FrmShiJuanUp : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmShiJuanUp(QWidget* parent = nullptr);

private:
    void buildControls();
    // The list of the papers the user may upload.
    void Form_Load();
    void Com上传数据_Click();
    void cmdClose_Click();
    bool mayUpload(const QString& owner) const;
    bool confirmOverwrite() const;
    void showStoredPaper(const QString& added, const QString& updated);
    void writeCounters(const QuestionUploadTally& tally);
    void uploadQuestions(const QString& paperNo);
    void refuseAndDisable(const QString& text);

    db::Recordset m_papers;
    db::RecordsetModel* m_model = nullptr;

    QLabel* LabBiaoTi = nullptr;
    ui::DataGrid* grdDataGrid = nullptr;
    QWidget* picButtons = nullptr;
    ui::DcButton* Com上传数据 = nullptr;
    ui::DcButton* cmdClose = nullptr;
    XinXiFrame* FrameXinXi = nullptr;
};
