// The local user settings window: the current user's row of the local 用户表
// (current paper, the five default classification codes, the mock-test size
// and minutes, the organisation text) and four maintenance commands: view the
// chosen paper, reset the answer statistics, hand the single-machine user's
// data over to the current user and switch the software's display title.
#pragma once

#include "platform/db/Db.h"
#include "platform/ui/FormBase.h"
#include "core/VokMain.h"

#include <QMap>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class DcButton;
}

class FrmUserGL : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmUserGL(QWidget* parent = nullptr);
    ~FrmUserGL() override;

    static QString defaultTitle();   // "澜舟智苑综合培训系统"

protected:
    void done(int result) override;

private:
    struct ClassPicker {
        QComboBox* combo = nullptr;
        QLineEdit* nameBox = nullptr;
        int codeBox = 0;               // index into txtFields
        const ClassList* list = nullptr;
    };

    void buildControls();
    void addClassPicker(int index);

    void Form_Load();
    void openRecordset();
    void showRow();
    void fillPaperPicker();
    void selectPaperEntry(int entry);
    void ShowDefaultClassNames();
    void FillClassCombos();
    void pick(int picker, const QString& name);
    void PickWeiZhi(const QString& name) { pick(1, name); }
    void PickJieDuan(const QString& name) { pick(2, name); }
    void PickLeiBie(const QString& name) { pick(3, name); }
    void PickXingZhi(const QString& name) { pick(4, name); }
    void PickNanDu(const QString& name) { pick(5, name); }
    void pickByIndex(int picker, const QString& name);
    void setMockTestPickers();
    void setTitleButtonCaption();

    void ComboShiJuan_Click();
    void ComboDrop_Click(int index);
    void cmdUpdate_Click();
    void cmdClose_Click() { reject(); }
    void CommanDR_Click();
    void CommanQK_Click();
    void dcBut初始化答题数_Click();
    void dcBut单机试题_Click();
    void Command改名_Click();

    QString writeEdits();
    void Form_Unload();

    db::Recordset m_rs;
    bool m_unloaded = false;
    int m_defaultPapers = 0;      // the single-machine user's papers at load
    int m_defaultQuestions = 0;   // ... and questions
    QMap<int, QString> m_shownText;   // bound box -> text as read from the row

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QMap<int, QLabel*> lblLabels;
    QMap<int, QLineEdit*> txtFields;
    QMap<int, QComboBox*> ComboDrop;
    QMap<int, ClassPicker> m_pickers;
    QComboBox* ComboShiJuan = nullptr;
    ui::DcButton* Command改名 = nullptr;
    ui::DcButton* CommanDR = nullptr;
    ui::DcButton* CommanQK = nullptr;
    ui::DcButton* dcBut单机试题 = nullptr;
    ui::DcButton* dcBut初始化答题数 = nullptr;
    ui::DcButton* cmdUpdate = nullptr;
    ui::DcButton* cmdClose = nullptr;
};
