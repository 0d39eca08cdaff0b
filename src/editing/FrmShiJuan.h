// The paper window "管理试卷集": the local papers (试卷库), one row at a time,
// in three states (browsing, adding, editing). It adds and edits papers,
// deletes a paper with its questions, makes a paper current, renumbers its
// questions and sets their classification codes to the paper's.
//
// It reads EditPaperId (one paper, else all papers) and EditPaperMode ("添加":
// start by adding) when it loads and clears both when it closes. A changed
// row is written, uncleaned, when the window leaves it; closing writes nothing.
#pragma once

#include "editing/BoundRecord.h"
#include "editing/RecordState.h"
#include "platform/ui/FormBase.h"

#include <QMap>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;

namespace ui {
class DcButton;
}
namespace editing {
class ClassPicker;
}

class FrmShiJuan : public ui::FormBase, private editing::RecordButtons {
    Q_OBJECT
public:
    explicit FrmShiJuan(QWidget* parent = nullptr);
    ~FrmShiJuan() override;

protected:
    bool previewKey(QKeyEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildFields();
    void buildPickers();
    void buildButtons();
    void Form_Load();
    void Form_Unload();

    void ShowPaperClassNames();
    void ApplyPaperEditRights();
    void SetPaperBrowseButtons(bool browsing);
    void showTitle(const QString& title);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdClose_Click() { reject(); }
    void cmdFirst_Click() { moveClick(editing::RecordMove::First); }
    void cmdPrevious_Click() { moveClick(editing::RecordMove::Previous); }
    void cmdNext_Click() { moveClick(editing::RecordMove::Next); }
    void cmdLast_Click() { moveClick(editing::RecordMove::Last); }
    void moveClick(editing::RecordMove move);
    void Com默认ID_Click();
    void CommYouHua_Click();
    void Com试题归一_Click();

    void cleanForSave();
    QString paperNo() const;
    // A paper row is shown (also one being added): its 编号 is set.
    bool paperShown() const;

    editing::BoundRecord m_record{editing::PendingOnLeave::Write};
    editing::RecordState m_state;
    editing::BrowseButtons m_browseButtons;
    std::optional<int> m_remembered;   // bookmark stored by Add
    bool m_unloaded = false;

    QLabel* Lab标题 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LabJiLu = nullptr;
    QLineEdit* TextJiLu = nullptr;
    QFrame* picButtons = nullptr;
    QMap<int, QWidget*> txtFields;
    QMap<int, QLabel*> lblLabels;
    QMap<int, editing::ClassPicker*> m_pickers;   // 1..5
    ui::DcButton* Com默认ID = nullptr;
    ui::DcButton* CommYouHua = nullptr;
    ui::DcButton* Com试题归一 = nullptr;
};
