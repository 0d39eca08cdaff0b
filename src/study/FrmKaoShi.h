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
// The controls but the edit button, the background, the keys and closing
// are the exam frame's (display/ExamFrame.h), which it shares with the online
// exam window.
//
// Files: FrmKaoShi.cpp (opening, closing, the current row, events),
// FrmKaoShiShow.cpp (the grid and showing a question),
// FrmKaoShiNav.cpp (moves, question buttons, mark, edit, hidden frame),
// FrmKaoShiAnswer.cpp (answering, timer, seal, hand-in and result).
#pragma once

#include "display/ExamFrame.h"
#include "study/MockTest.h"

#include <functional>

namespace ui {
class DcButton;
}

class FrmKaoShi : public ExamFrame {
    Q_OBJECT
public:
    explicit FrmKaoShi(QWidget* parent = nullptr);
    ~FrmKaoShi() override;

    enum class Mode { Test, Review };

    // ---- handlers, by control and event (most of them the frame's) ----
    void Form_Activate();
    void cmdFirst_Click() override;
    void cmdPrevious_Click() override;
    void cmdNext_Click() override;
    void cmdLast_Click() override;
    void dcButton1_Click(int index) override;
    void CmdBiaoJi_Click() override;
    void dcButEdit_Click();

    void OptionClick(int option) override;
    void ButHuiDa_Click() override;
    void MyTimer_Timer() override;
    void dcButMyExit_Click() override;
    void dcButTiJiao_Click() override;

    // ---- state ----
    Mode mode() const { return m_mode; }
    int testRowCount() const { return TestRowCount; }
    int testTickCount() const { return TestTickCount; }
    const MockTestRows& rows() const { return m_test; }

protected:
    void changeEvent(QEvent* event) override;

private:
    // FrmKaoShi.cpp
    void Form_Load();
    void loadEmptyTest();
    void Form_Unload() override;
    void MoveComplete();
    void FocusTestButton() const { focusNextButton(); }
    void setBusy(bool busy);

    // FrmKaoShiShow.cpp
    void colourGrid();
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

    // ---- controls (besides the frame's) ----
    ui::DcButton* dcButEdit = nullptr;

    // ---- window state ----
    MockTestRows m_test;
    int TestRowCount = 0;
    int TestTickCount = 0;
    Mode m_mode = Mode::Test;
    // The hand-in could not be stored: stored again when the window closes.
    bool m_handInUnsaved = false;
    // The row whose texts the question area holds, by bookmark.
    int m_textsRow = 0;
};
