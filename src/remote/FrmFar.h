// The remote update window: the program's and the base parameters' versions
// against those the server publishes, the way to a newer program, and the
// update of the base parameters (the classification lists and the
// configuration row) from the server. The first administrator account at
// level 9 also sees the maintainer's buttons.
#pragma once

#include "platform/ui/FormBase.h"

class QLabel;

namespace ui {
class DcButton;
}

class FrmFar : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmFar(QWidget* parent = nullptr);

private:
    void buildControls();
    void Form_Load();
    void showProgramVerdict();
    void showBaseVerdict();
    void LabelRead3_Click();
    void dcButWwwBaiDu_Click();
    void dcButWwwTarn_Click();
    void dcButUpdate_Click();
    void dcButTest0_Click();
    void dcButTest1_Click();
    void dcButTest2_Click();
    void dcButTest3_Click();
    void dcButTest4_Click();
    void dcButTest5_Click();
    void dcButTest6_Click();
    void dcBut初始化版本表_Click();
    // The maintainer's test of a connection string.
    void testConnection(const QString& connStr);
    // The maintainer's buttons and the checks of their clicks.
    static bool isMaintainer();
    // Checked again at each click of a maintainer button, since the user may
    // have changed while the window is open: true, or "需要特殊权限！" shown.
    static bool maintainerStill();
    // The check again at the click, then the question; true on Yes.
    static bool maintainerConfirms(const QString& question, const QString& title);

    QLabel* LabPrgVer = nullptr;
    QLabel* LabFarPrgVer = nullptr;
    QLabel* LabSqlVer = nullptr;
    QLabel* LabFarSqlVer = nullptr;
    QLabel* LabelRead1 = nullptr;
    QLabel* LabelRead2 = nullptr;
    QLabel* LabelRead3 = nullptr;
    ui::DcButton* dcButWwwBaiDu = nullptr;
    ui::DcButton* dcButWwwTarn = nullptr;
    ui::DcButton* dcButUpdate = nullptr;
    ui::DcButton* dcButTest0 = nullptr;
    ui::DcButton* dcButTest1 = nullptr;
    ui::DcButton* dcButTest2 = nullptr;
    ui::DcButton* dcButTest3 = nullptr;
    ui::DcButton* dcButTest4 = nullptr;
    ui::DcButton* dcButTest5 = nullptr;
    ui::DcButton* dcButTest6 = nullptr;
    ui::DcButton* dcBut初始化版本表 = nullptr;
    QList<ui::DcButton*> m_maintainerButtons;
};
