// The main window: the hub from which every other window opens. It shows the
// display title and version, the current paper (or the user's study scope),
// the current user, the study window's display settings, and the buttons of
// local and remote work. Closing it ends the program.
#pragma once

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
    void Load();

    // Opens a window modally (and any window it asks for in its place),
    // then redraws.
    void openWindow(const QString& name);

    // Display settings.
    void ComboXSClick(int index);
    void EnableLayoutOptions();
    void ApplyLayoutOption();
    void LabelXSClick(int index);

    // Paper chooser.
    void TogglePaperList();
    void PickPaper(int row);
    void HidePaperList();

    void VersionLabelClick();

    // Administrator shortcuts on the user row: the help window, the remote
    // login window, and (level 8 or more) the remote login from the state.
    void HelpShortcutClick();
    void UserShortcutClick();
    void NetShortcutClick();

    // Local work.
    void PaperManagementClick();
    void EditPaperClick();
    void EditQuestionsClick();
    void SequentialStudyClick();
    void DifficultStudyClick();
    void RandomStudyClick();
    void StartStudy(const QString& orderWord, const QString& captionPrefix, bool shuffle, bool arrowBeforeMessage);
    QString StudyScopeText();
    void MockTestClick();
    void HelpClick();
    void SettingsClick();
    void CompactClick();

    // Remote work.
    Gate RemoteGate();
    bool RemoteGateOpenBusy();
    void RemoteLoginClick();
    void HomePageClick();
    void ServerAddressClick();
    void UploadClick();
    void DownloadClick();
    void OnlineExamClick();

    QLabel* LabTop01 = nullptr;
    QLabel* Lab版本 = nullptr;
    QLabel* LabTop02 = nullptr;
    QLabel* Lab标题 = nullptr;
    QListWidget* ListTop = nullptr;
    std::array<QLabel*, 6> LabelLx{};   // LabelLx01 .. LabelLx06

    QLabel* LabelTiShi = nullptr;
    QComboBox* ComboXS = nullptr;
    std::array<QRadioButton*, 8> OptionXS{};
    std::array<QLabel*, 8> LabelXS{};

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
