// The second page of the remote profile: the configuration and statistics of
// the current user's row of the central 用户表. The user changes the five
// default classification codes and the mock-test minutes; the counts are
// written back cleaned. Whenever the page closes, the account values are read
// again from the server and stored locally. Administrators go on from here to
// the password window.
#pragma once

#include "platform/db/Db.h"
#include "platform/ui/FormBase.h"
#include "core/VokMain.h"
#include "exams/VokYcUser.h"

#include <QMap>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ui {
class DcButton;
}

class FrmYcUser2 : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmYcUser2(QWidget* parent = nullptr);
    ~FrmYcUser2() override;

protected:
    void done(int result) override;

private:
    struct Picker {
        QComboBox* combo = nullptr;
        QLineEdit* nameBox = nullptr;   // TextDrop1 .. TextDrop5
        QLineEdit* codeBox = nullptr;   // the hidden box bound to the code column
        const ClassList* list = nullptr;
    };

    void buildControls();
    void addPicker(int index, int field, const QString& caption);
    void Form_Load();
    void showRow();
    void ShowRemoteDefaultClassNames();
    void ComboDrop_Click(int index);
    void pick(int index, const QString& name);
    void PickRemoteWeiZhi(const QString& name) { pick(1, name); }
    void PickRemoteJieDuan(const QString& name) { pick(2, name); }
    void PickRemoteLeiBie(const QString& name) { pick(3, name); }
    void PickRemoteXingZhi(const QString& name) { pick(4, name); }
    void PickRemoteNanDu(const QString& name) { pick(5, name); }
    QStringList pickerEntries(int index, const QString& name) const;

    // Cleans the minutes and the counts, writes them back into their boxes
    // and gives every value that differs from the row. No value after the
    // message of a text that holds no number.
    std::optional<ProfileEdits> cleanedEdits();
    void cmdUpdate_Click();
    void cmdRefresh_Click();
    void CmdXiuGaiMM_Click();
    void Form_Unload();

    db::Recordset adoPrimaryRS;
    bool m_unloaded = false;

    QMap<int, QLineEdit*> txtFields;   // by column position in the row
    QCheckBox* chk远程否 = nullptr;
    QMap<int, QComboBox*> ComboDrop;
    QMap<int, Picker> m_pickers;       // 1 位置 .. 5 难度
    ui::DcButton* cmdUpdate = nullptr;
    ui::DcButton* cmdRefresh = nullptr;
    ui::DcButton* CmdXiuGaiMM = nullptr;
};
