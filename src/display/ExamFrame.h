// The frame that the mock-test window (FrmKaoShi) and the online exam window
// (FrmKsKaoShi) share, and that each fills with its behaviour. The frame
// makes the window's controls: the question area; the top row with the
// position, the names of the question's stage, category and kind, its score
// and the minutes; the answer row; the bottom panel FrameDaTi with the
// question grid, the legend and the hand-in and seal buttons; and the hidden
// information frame FrameYC with the clock, the move buttons, the right
// answer and the row's other values. The two frames differ only in texts,
// one legend colour, the element of lblLabels that shows the score and the
// values their hidden frame shows (ExamFrame.cpp gives the two side by side);
// the mock test adds its edit button.
//
// Each control's event runs the window's handler named after the control:
// the window overrides the handlers below; the frame's own are those the two
// windows share (the question box, the picture, the labels and the window's
// surface, which give the focus back, and lblLabels(9), which shows the
// hidden frame). The frame also draws the background, runs the keys through
// the handlers, lets the window close only through leave() (there is no
// close box, and Alt+F4 does nothing), and unloads the window (Form_Unload)
// once, when it is done or destroyed.
//
// The bound controls show the current row through ShowBoundRow
// (display/QuestionDisplay.h).
#pragma once

#include "display/QuestionDisplay.h"
#include "display/QuestionGrid.h"
#include "platform/ui/FormBase.h"

#include <QMap>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DcButton;
class LineShape;
class Timer;
}

class ExamFrame : public ui::FormBase {
    Q_OBJECT
public:
    // The clock MyTimer ticks every second.
    static constexpr int TicksPerMinute = 60;
    // The message of the hand-in when the minutes are up.
    static QString TimeUpText();

    // ---- handlers, by control and event ----
    virtual void cmdFirst_Click() = 0;
    virtual void cmdPrevious_Click() = 0;
    virtual void cmdNext_Click() = 0;
    virtual void cmdLast_Click() = 0;
    virtual void dcButton1_Click(int index) = 0;   // question buttons 1 … 120
    // LabA … LabE, LabAok … LabEok and RichTextBox2 … RichTextBox6, by option.
    virtual void OptionClick(int option) = 0;
    virtual void ButHuiDa_Click() = 0;
    virtual void CmdBiaoJi_Click() = 0;
    virtual void dcButTiJiao_Click() = 0;
    virtual void dcButMyExit_Click() = 0;
    virtual void MyTimer_Timer() = 0;
    // The frame's own: each gives the focus back (focusNextButton), after
    // the hidden frame for lblLabels(9) and the picture's place.
    void lblLabels_Click(int index);
    void RichTextBox1_Click();
    void VokPicGif1_BrxShowOk();

protected:
    ExamFrame(QWidget* parent, QuestionWindow window);
    ~ExamFrame() override;

    // Releases what the window holds; run once, by unload().
    virtual void Form_Unload() = 0;
    // Runs Form_Unload the first time; the window's destructor calls it too,
    // for a window destroyed without closing.
    void unload();
    bool unloaded() const { return m_unloaded; }
    // Closes the window, opening the named window in its place when given.
    void leave(const QString& nextWindow = {});
    // The captions of review mode: dcButTiJiao shows the result
    // ("查看成绩") and dcButMyExit leaves ("退出").
    void showReviewCaptions() const;
    // labTime1 the minutes left, labTime2 the minutes allowed.
    void showMinutes(int allowed, int used) const;
    // Shows the hidden frame in front, or hides it, for those who see the
    // question's identifiers (SeesQuestionIdentifiers); for nobody else.
    void toggleHiddenFrame() const;
    // Gives the focus to cmdNext when it is shown and enabled, otherwise to
    // ButHuiDa when that is, so that Enter and the keys keep working.
    void focusNextButton() const;
    // The question's identifiers lblLabels(9) and lblLabels(10), shown to
    // those who see them (SeesQuestionIdentifiers).
    void showIdentifiers() const;
    // The kind of the question shown, from its 性质 (txtFields(6)).
    int shownKind() const;
    // Lays the question area out for the kind, and the answer row: in review
    // mode (a verdict given) with the marks of a right or wrong answer.
    void layoutQuestion(int kind, bool picture, std::optional<bool> reviewRight);

    // Enter answers while the answer button is there and moves on otherwise,
    // the move keys run the move buttons' handlers (ExamKeyOf), Esc and F12
    // are the picture's.
    bool previewKey(QKeyEvent* event) override;
    // The window's surface and the labels without a click of their own.
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

    // ---- controls ----
    QuestionControls m_question;
    std::unique_ptr<QuestionGrid> m_grid;   // dcButton1(1 … 120), the legend dcButColor(0 … 5)
    QMap<int, QLabel*> lblLabels;
    QMap<int, QLineEdit*> txtFields;        // 3 … 7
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
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdLast = nullptr;
    QWidget* FrameDaTi = nullptr;
    QGroupBox* FrameYC = nullptr;
    ui::LineShape* LineA = nullptr;
    ui::LineShape* LineB = nullptr;
    ui::LineShape* Line3 = nullptr;
    ui::Timer* MyTimer = nullptr;

private:
    void addTopRow(QuestionWindow window);
    void addQuestionArea();
    void addAnswerRow(QuestionWindow window);
    void addBottomPanel(QuestionWindow window);
    void addHiddenFrame(QuestionWindow window);

    bool m_leaving = false;
    bool m_unloaded = false;
};
