// The compaction window: two buttons that run the two compaction methods of
// the local bank (core/VokYaSuo) and report the outcome.
#pragma once

#include "platform/ui/FormBase.h"

#include <QString>

class QLabel;

namespace ui {
class DcButton;
}

class FrmSuoJian : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmSuoJian(QWidget* parent = nullptr);

    static void ShowCompactAdvice();

private:
    void buildControls();
    void runMethod(int method);
    void dcButYa01_Click() { runMethod(1); }
    void dcButYa02_Click() { runMethod(2); }

    QString m_dbFile;
    QString m_password;

    QLabel* LabTop01 = nullptr;
    ui::DcButton* dcButYa01 = nullptr;
    ui::DcButton* dcButYa02 = nullptr;
    QLabel* Label00 = nullptr;
    QLabel* Label01 = nullptr;
    QLabel* Label1 = nullptr;
};
