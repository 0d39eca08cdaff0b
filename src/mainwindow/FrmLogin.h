// The main window: the hub from which every other window opens. It shows the
// display title and version, the current paper (or the user's study scope),
// the current user, the study window's display settings, and the buttons of
// local and remote work. Closing it ends the program.
#pragma once

#include <QMap>
#include <QWidget>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QRadioButton;

namespace ui {
class DcButton;
}

class FrmLogin : public QWidget {
    Q_OBJECT
public:
    explicit FrmLogin(QWidget* parent = nullptr);

    // Redraws the paper panel, the network buttons, the caption and the user
    // row from the shared state. Runs after Load and each time a modal window
    // opened from here has closed.
    void Activate();
    // Network-dependent enabling, the caption and the top label.
    void RefreshMainButtons();
    // The title label and the panel row, from the current paper or the user.
    void RefreshPaperPanel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Gate { Open, NoNetwork, NoServer };

    void createControls();
    void createDisplayBlock();
    void createButtons();
    void Form_Load();

    // Opens a window modally (and any window it asks for in its place),
    // then redraws.
    void openWindow(const QString& name);

    // Display settings.
    void ComboXS_Click(int index);
    void EnableLayoutOptions();
    void ApplyLayoutOption();
    void OptionXS_Click(int) { ApplyLayoutOption(); }
    void LabelXS_Click(int index);

    // Paper chooser: the three title labels open and close the list.
    void LabTop01_Click() { TogglePaperList(); }
    void LabTop02_Click() { TogglePaperList(); }
    void Lab标题_Click() { TogglePaperList(); }
    void TogglePaperList();
    void ListTop_Click(int row);
    void PickPaper(int row);
    void HidePaperList();

    void Lab版本_Click();

    // Administrator shortcuts on the user row: the help window, the remote
    // login window, and (level 8 or more) the remote login from the state.
    void Lab用户_Click();
    void LabUser_Click() { Lab用户_Click(); }
    void Lab信誉_Click();
    void LabXYD_Click() { Lab信誉_Click(); }
    void LabNet_Click();

    // Local work.
    void dcBut试卷管理_Click();
    void dcBut编辑试卷_Click();
    void dcBut录入试题_Click();
    void dcBut顺序学习_Click();
    void dcBut难点学习_Click();
    void dcBut随机学习_Click();
    void StartStudy(const QString& orderWord, const QString& captionPrefix, bool shuffle, bool arrowBeforeMessage);
    QString StudyScopeText();
    void dcBut模拟测试_Click();
    void dcBut帮助_Click();
    void dcBut设置_Click();
    void dcButYaSuo_Click();

    // Remote work.
    Gate RemoteGate();
    bool RemoteGateOpenBusy();
    void dcBut注册_Click();
    void dcBut联机服务_Click();
    void dcBut服务器_Click();
    void dcBut上传试题_Click();
    void dcBut下载试题_Click();
    void dcBut在线考试_Click();

    QLabel* LabTop01 = nullptr;
    QLabel* Lab版本 = nullptr;
    QLabel* LabTop02 = nullptr;
    QLabel* Lab标题 = nullptr;
    QListWidget* ListTop = nullptr;
    std::array<QLabel*, 6> LabelLx{};   // LabelLx01 .. LabelLx06

    QLabel* LabelTiShi = nullptr;
    QComboBox* ComboXS = nullptr;
    QMap<int, QRadioButton*> OptionXS;
    QMap<int, QLabel*> LabelXS;

    QFrame* FrameUser = nullptr;
    QLabel* Lab用户 = nullptr;
    QLabel* LabUser = nullptr;
    QLabel* Lab信誉 = nullptr;
    QLabel* LabXYD = nullptr;
    QLabel* LabNet = nullptr;

    ui::DcButton* dcBut联机服务 = nullptr;
    ui::DcButton* dcBut服务器 = nullptr;
    ui::DcButton* dcBut注册 = nullptr;
    ui::DcButton* dcBut下载试题 = nullptr;
    ui::DcButton* dcBut上传试题 = nullptr;
    ui::DcButton* dcBut在线考试 = nullptr;
    ui::DcButton* dcBut试卷管理 = nullptr;
    ui::DcButton* dcBut帮助 = nullptr;
    ui::DcButton* dcButYaSuo = nullptr;
    ui::DcButton* dcBut设置 = nullptr;
    ui::DcButton* dcBut编辑试卷 = nullptr;
    ui::DcButton* dcBut录入试题 = nullptr;
    ui::DcButton* dcBut顺序学习 = nullptr;
    ui::DcButton* dcBut难点学习 = nullptr;
    ui::DcButton* dcBut随机学习 = nullptr;
    ui::DcButton* dcBut模拟测试 = nullptr;

    bool m_fillingList = false;
    bool m_centred = false;
};
