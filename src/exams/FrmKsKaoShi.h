// The online exam window: CurrentExaminee's question set on the central bank,
// one question at a time laid out for its kind, with a grid of 120 question
// buttons coloured by the state of each question. In exam mode every answer
// is stored and scored on the server as it is given, a one-second clock
// counts the exam minutes, saves each one and hands the paper in when they
// are up, and the examinee can mark a question, seal the exam to go on later
// or hand it in; in review mode (a finished exam) each question shows its
// stored answer against the right one.
//
// The mode lives in dcButTiJiao's caption: exam mode while it reads
// "提交试卷". The window stays above every other window from its load on and
// closes only through dcButMyExit.
//
// It reads CurrentExaminee, CurrentUser and the classification lists when it
// opens, and writes CurrentExaminee.已用分钟 and 百分分.
//
// The controls, the background, the keys and closing are the exam frame's
// (display/ExamFrame.h), which it shares with the mock-test window.
//
// Files: FrmKsKaoShi.cpp (opening, closing, the current row, events),
// FrmKsKaoShiShow.cpp (layout, showing a question, re-reading the set),
// FrmKsKaoShiNav.cpp (moves, grid, keys, picture, hidden frame),
// FrmKsKaoShiAnswer.cpp (ticks, the answer button, answers the server has
// not taken yet), FrmKsKaoShiTime.cpp (clock, mark, seal, hand-in, result).
#pragma once

#include "display/ExamFrame.h"
#include "platform/db/Db.h"

#include <QHash>
#include <QMap>

#include <array>
#include <functional>

class FrmKsKaoShi : public ExamFrame {
    Q_OBJECT
public:
    explicit FrmKsKaoShi(QWidget* parent = nullptr);
    ~FrmKsKaoShi() override;

    // ---- handlers, by control and event (the frame's) ----
    void cmdFirst_Click() override;
    void cmdPrevious_Click() override;
    void cmdNext_Click() override;
    void cmdLast_Click() override;
    void dcButton1_Click(int index) override;
    void OptionClick(int option) override;
    void ButHuiDa_Click() override;
    void CmdBiaoJi_Click() override;
    void dcButTiJiao_Click() override;
    void dcButMyExit_Click() override;
    void MyTimer_Timer() override;

    // ---- state ----
    bool examMode() const;
    // Exam mode while the server takes answers: not yet handed in.
    bool answeringOpen() const { return examMode() && !m_handedIn; }
    bool handedIn() const { return m_handedIn; }
    int questionCount() const { return QuestionCount; }
    int minuteTicks() const { return MinuteTicks; }
    bool requeryFlag(int position) const { return RequeryFlags.at(position) > 0; }
    const db::Recordset& rows() const { return RsSql; }
    // The answer given at the position that the server has not taken yet
    // (it could not be reached); empty when there is none.
    QString waitingAnswer(int position) const { return m_waiting.value(position).answer; }

protected:
    bool previewKey(QKeyEvent* event) override;

private:
    // A handler at work. The clock's ticks that come while one runs (inside
    // its message boxes) are counted, and a minute they complete is saved and
    // tested against the limit once the outermost handler has returned.
    class Handling {
    public:
        explicit Handling(FrmKsKaoShi* window);
        ~Handling();
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;

    private:
        FrmKsKaoShi* m_window;
    };

    // An answer the server has not taken yet, for the row with that 主键.
    struct WaitingAnswer {
        int key = 0;
        QString answer;
    };
    // What became of an answer sent to the server.
    enum class Stored { Yes, Refused, Over, Unreachable };

    // FrmKsKaoShi.cpp
    void LoadExamQuestions();
    void disableExam();
    void SetFormTopmost();
    void ClearRequeryFlags();
    void colourGrid();
    void MoveComplete();
    void FocusNavButton() const { focusNextButton(); }
    void Form_Unload() override;
    ui::Result say(const QString& text, ui::Buttons buttons = ui::Buttons::Ok, const QString& title = {});

    // FrmKsKaoShiShow.cpp
    bool ShowExamQuestion();
    void loadQuestionTexts();
    void LayoutExamQuestion(int kind, bool picture);
    void showQuestionPicture();
    void showGivenAnswer(int kind);
    qint16 GotoExamQuestion(int n);
    // Reads the set again from the server and clears RequeryFlags. Throws
    // db::Error.
    void rereadSet();
    int position() const;
    bool reviewAnswerRight() const;

    // FrmKsKaoShiNav.cpp
    void navigate(const std::function<void()>& steps, bool descriptionOnFailure);

    // FrmKsKaoShiAnswer.cpp
    void AutoAnswerOnTick();
    Stored storeWaiting(int position);
    // Sends every answer that waits for the server, in the order of the
    // questions, until one cannot reach it (Unreachable: they all keep
    // waiting) or the server takes no more (Over). Tells of refused ones but
    // the current question's, and gives what became of that one (Yes when
    // none waits there).
    Stored storeWaitingAnswers(int current = 0);

    // FrmKsKaoShiTime.cpp
    void countedMinute();
    void examOver();
    bool HandInExamPaper();
    void closeAnswering();
    bool judgePaper(double* total, double* earned);
    void ShowExamResult();

    // ---- window state ----
    db::Recordset RsSql;
    int QuestionCount = 0;
    std::array<qint16, QuestionGrid::MaxQuestions + 1> RequeryFlags = {};
    int MinuteTicks = 0;
    QMap<int, WaitingAnswer> m_waiting;   // by position
    int m_handlers = 0;
    bool m_minuteDue = false;
    bool m_handingIn = false;
    bool m_handedIn = false;            // the server holds the hand-in; the marking may not have followed
    QHash<int, QString> m_rightAnswers; // by 主键, for a proven administrator
    int m_textsRow = 0;   // the row whose texts the boxes hold, by bookmark
};
