// The exam login window: the examinee picks his category and number, proves
// the password the invigilator gave him, checks or completes his personal
// data and enters the online exam. Administrators reach the SQL console,
// the exam categories and the examinees from here.
#pragma once

#include "platform/ui/FormBase.h"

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

    // Finds the examinee's row of the category, valid today, and puts his
    // category and number into CurrentExaminee (the rest reset): his
    // password, personal data and progress come only once the server has
    // proven the password. 1 found, 0 no such row, -1 the server failed.
    static int FetchExamineeRecord(const QString& category, const QString& examinee);

private:
    void buildControls();
    void load();
    void decideAdminButtons();
    void setPersonalBoxes(bool enabled, bool empty);

    void Combo考类Click();
    void Combo考试人Click();
    void Command提取Click();
    void Command登录Click();
    void dcBut管理Click();
    void dcBut考类Click();
    void dcBut考生Click();

    QComboBox* Combo考类 = nullptr;
    QComboBox* Combo考试人 = nullptr;
    QLineEdit* Text密码 = nullptr;
    QPushButton* Command提取 = nullptr;
    QLineEdit* Text姓名 = nullptr;
    QLineEdit* Text部门 = nullptr;
    QLineEdit* Text电话 = nullptr;
    QPushButton* Command登录 = nullptr;
    ui::DcButton* dcBut管理 = nullptr;
    ui::DcButton* dcBut考类 = nullptr;
    ui::DcButton* dcBut考生 = nullptr;
    ui::DcButton* dcBu查询 = nullptr;
    ui::DcButton* dcBut帮助 = nullptr;
    ui::DcButton* dcBut退出 = nullptr;
};
