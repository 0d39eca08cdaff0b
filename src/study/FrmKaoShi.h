// The mock-test window: the current user's stored test, one question at a
// time laid out for its kind, with a grid of up to 120 question buttons
// coloured by the state of each question. In test mode (CurrentUser.考题号
// set) questions are answered, marked for later, sealed to go on later and
// handed in, and a one-minute timer counts the used minutes and hands in
// when they are up; in review mode (the test handed in) every question shows
// right or wrong with the right answer.
//
// It reads CurrentUser, CurrentPaper.名称 and the stored 考题库 rows when it
// opens; it writes the answers and marks, 已用分钟 and 考题号, and
// EditQuestionId (the edit button, which closes the window and asks for the
// question editor in its place).
//
// Files: FrmKaoShi.cpp (controls, opening, closing, events),
// FrmKaoShiShow.cpp (the grid and showing a question),
// FrmKaoShiNav.cpp (moves, question buttons, keys, mark, edit, hidden frame),
// FrmKaoShiAnswer.cpp (answering, timer, seal, hand-in and result).
#pragma once

#include "display/QuestionGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormBase.h"
#include "study/MockTest.h"
#include "study/QuestionDisplay.h"

#include <QHash>

#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DcButton;
class LineShape;
class Timer;
}

class FrmKaoShi : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmKaoShi(QWidget* parent = nullptr);
    ~FrmKaoShi() override;

    enum class Mode { Test, Review };
    // The legend's entries, dcButColor(0) … dcButColor(5): the colours the
    // question buttons take.
    enum Legend { Unanswered, Answered, Marked, Right, Wrong, NoQuestion };

    // ---- handlers, by control and event ----
    void Activate();
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void dcButton1_Click(int index);          // question buttons 1 … 120
    void CmdBiaoJi_Click();
    void dcButEdit_Click();
    void lblLabels9_Click();

    void OptionClick(int option);             // LabA … LabE, LabAok … LabEok, RichTextBox2 … RichTextBox6
    void ButHuiDa_Click();
    void MyTimer_Timer();
    void dcButMyExit_Click();
    void dcButTiJiao_Click();

    // ---- state ----
    Mode mode() const { return m_mode; }
    int testRowCount() const { return TestRowCount; }
    int testTickCount() const { return TestTickCount; }
    const MockTestRows& rows() const { return m_test; }

protected:
    bool previewKey(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // FrmKaoShi.cpp
    void createControls();
    void createHeader();
    void createAnswerControls();
    void createBottomPanel();
    void createHiddenFrame();
    QLabel* addLabel(QWidget* parent, const ui::ControlRow& row);
    ui::DcButton* addButton(QWidget* parent, const ui::ControlRow& row, void (FrmKaoShi::*handler)());
    void Load();
    void loadEmptyTest();
    void Unload();
    void leave(const QString& nextWindow = {});
    void MoveComplete();
    void FocusTestButton();
    void VokPicGif1_BrxShowOk();
    void setBusy(bool busy);
    void showMinutes();

    // FrmKaoShiShow.cpp
    void colourGrid();
    void colourQuestionButton(int index, Legend legend);
    void ShowTestQuestion();
    void loadQuestionTexts();
    void ArrangeTestControls(int kind, bool hasPicture);
    void showDeletedQuestion();
    bool reviewAnswerRight() const;

    // FrmKaoShiNav.cpp
    bool move(const std::function<void()>& steps);
    bool onRow() const;

    // FrmKaoShiAnswer.cpp
    void AutoAnswerTest();
    void HandIn();
    void ShowMockTestResult();
    void storeHandInAgain();
    int shownKind() const;

    // ---- controls ----
    QuestionControls m_question;
    std::array<ui::DcButton*, MockTestRows::MaxRows + 1> dcButton1 = {};   // 1 … 120
    std::array<ui::DcButton*, 6> dcButColor = {};
    std::unique_ptr<QuestionGrid> m_grid;   // makes dcButton1, dcButColor and the legend
    std::array<QLabel*, 22> lblLabels = {};
    std::array<QLineEdit*, 8> txtFields = {};
    QLabel* Label本题 = nullptr;
    QLabel* Label分数 = nullptr;
    QLabel* LabFen = nullptr;
    QLabel* labTime1 = nullptr;
    QLabel* labTime2 = nullptr;
    QLabel* LabelHuiDa = nullptr;
    QLabel* LabMyDaAn = nullptr;
    QLineEdit* TextHuiDa = nullptr;
    ui::DcButton* ButHuiDa = nullptr;
    ui::DcButton* CmdBiaoJi = nullptr;
    ui::DcButton* cmdNext = nullptr;
    ui::DcButton* dcButTiJiao = nullptr;
    ui::DcButton* dcButMyExit = nullptr;
    ui::DcButton* dcButEdit = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdLast = nullptr;
    QWidget* FrameDaTi = nullptr;
    QGroupBox* FrameYC = nullptr;
    ui::LineShape* LineA = nullptr;
    ui::LineShape* LineB = nullptr;
    ui::LineShape* Line3 = nullptr;
    ui::Timer* MyTimer = nullptr;


    // ---- window state ----
    MockTestRows m_test;
    int TestRowCount = 0;
    int TestTickCount = 0;
    Mode m_mode = Mode::Test;
    // The hand-in could not be stored: stored again when the window closes.
    bool m_handInUnsaved = false;
    bool m_leaving = false;
    bool m_unloaded = false;
    // The row whose texts the question area holds, by bookmark.
    int m_textsRow = 0;
};
