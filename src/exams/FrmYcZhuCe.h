// The remote login window: logs the current user in on the central bank with
// a user number and a password. A user other than the single-machine user is
// logged in at once to show the account; the login counts only through the
// button, which takes the server's account values into the current user,
// stores them locally and ends the window.
#pragma once

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;

namespace ui {
class DcButton;
}

class FrmYcZhuCe : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmYcZhuCe(QWidget* parent = nullptr);

protected:
    void done(int result) override;

private:
    void buildControls();
    void Form_Load();
    void dcBut注册_Click();
    void LabelRead_Click();
    // Shows a refused or failed login; true when the button stays usable.
    bool refusedAtLoad(int result);
    // What the user reads for a login that was not accepted.
    static QString refusalText(int result);
    void showStagedAccount();

    QLineEdit* Text用户 = nullptr;
    QLineEdit* Text密码 = nullptr;
    QLabel* LabXinYu = nullptr;
    QLabel* LabJiFen = nullptr;
    QLabel* LabUbi = nullptr;
    QLabel* LabelRead = nullptr;
    ui::DcButton* dcBut注册 = nullptr;
};
