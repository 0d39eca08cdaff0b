// The first page of the remote profile: the real-life information of the
// current user's row of the central 用户表 (name, sex, year of birth, identity
// card, trade, post, contacts, bank, remark). Its two buttons are the only way
// out; both lead on to the second page.
#pragma once

#include "exams/VokYcUser.h"
#include "platform/db/Db.h"
#include "platform/ui/FormBase.h"

#include <QMap>

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLineEdit;

namespace ui {
class DcButton;
class MultiLineTextBox;
}

class FrmYcUser1 : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmYcUser1(QWidget* parent = nullptr);
    ~FrmYcUser1() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void Form_Load();
    void showRow();
    // A control's content as its column's value.
    db::Value controlValue(int field) const;
    // Column and value of every control that no longer shows what it showed
    // at load.
    ProfileEdits changedValues() const;
    void Comb年份_Click();
    void cmdUpdate_Click();
    void cmdRefresh_Click();
    void leaveFor(const QString& nextWindow);

    db::Recordset adoPrimaryRS;
    bool m_leaving = false;
    QMap<int, db::Value> m_shown;   // by field: what the control showed at load

    QMap<int, QLineEdit*> txtFields;   // by column position in the row
    QCheckBox* chk性别 = nullptr;
    ui::MultiLineTextBox* txt说明 = nullptr;
    QComboBox* Comb年份 = nullptr;
    ui::DcButton* cmdUpdate = nullptr;
    ui::DcButton* cmdRefresh = nullptr;
};
