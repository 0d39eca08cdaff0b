// The exam login window: the examinee picks his category and number, proves
// the password the invigilator gave him, checks or completes his personal
// data and enters the online exam. Administrators reach the SQL console,
// the exam categories and the examinees from here.
#pragma once

#include "platform/ui/FormBase.h"

#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DcButton;
}

class FrmKsDengLu : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmKsDengLu(QWidget* parent = nullptr);

private:
    void buildControls();
    void Form_Load();
    void decideAdminButtons();
    void setPersonalBoxes(bool enabled, bool empty);

    void Combo考类_Click();
    void Combo考试人_Click();
    void Command提取_Click();
    void Command登录_Click();
    void dcBut管理_Click();
    void dcBut考类_Click();
    void dcBut考生_Click();
    void dcBut帮助_Click();
    void dcBut退出_Click();

    QMap<int, QLabel*> LabelTs;
    QComboBox* Combo考类 = nullptr;
    QComboBox* Combo考试人 = nullptr;
    QLineEdit* Text密码 = nullptr;
    QPushButton* Command提取 = nullptr;
    QLineEdit* Text姓名 = nullptr;
    QLineEdit* Text部门 = nullptr;
    QLineEdit* Text电话 = nullptr;
    QPushButton* Command登录 = nullptr;
    QMap<int, QLabel*> Label注意;
    ui::DcButton* dcBut管理 = nullptr;
    ui::DcButton* dcBut考类 = nullptr;
    ui::DcButton* dcBut考生 = nullptr;
    ui::DcButton* dcBu查询 = nullptr;
    ui::DcButton* dcBut帮助 = nullptr;
    ui::DcButton* dcBut退出 = nullptr;
};
