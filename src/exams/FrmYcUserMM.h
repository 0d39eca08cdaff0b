// The password window: an administrator changes the login password of a
// remote account, his own or anyone's. It stays open for several changes; the
// user closes it.
#pragma once

#include "platform/ui/FormBase.h"

class QLineEdit;

namespace ui {
class DcButton;
}

class FrmYcUserMM : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmYcUserMM(QWidget* parent = nullptr);

private:
    void buildControls();
    void Form_Load();
    void CmdXiuGaiMM_Click();
    // The checks of a click in their order; false after the first failing
    // one has shown its message.
    bool checkTypedTexts();
    void showChangeResult(int result, const QString& userNo, const QString& newPassword);

    QLineEdit* TextUser = nullptr;
    QLineEdit* TextMiMa = nullptr;
    QLineEdit* TextNew1 = nullptr;
    QLineEdit* TextNew2 = nullptr;
    ui::DcButton* CmdXiuGaiMM = nullptr;
};
