// The study window: the questions of the study query one at a time, laid out
// for each question's kind on the chosen screen size, answered with instant
// marking and counting, followed by the explanation panel FrameDaAn and its
// countdown, with moves by buttons, keys and typed position, and an answer
// frame the user can drag aside.
//
// It reads StudySql, StudySqlValues, StudyCaption, StudyFormWidth,
// StudyFormHeight, LayoutCode and AnswerShowSeconds when it opens, and writes
// only EditQuestionId (the edit button, which closes the window and asks for
// the question editor in its place).
//
// Files: FrmKuanPing.cpp (controls, opening, binding, events),
// FrmKuanPingShow.cpp (showing a question and its layout),
// FrmKuanPingNav.cpp (moves, keys, panel buttons),
// FrmKuanPingAnswer.cpp (answering, the panel and its countdown),
// FrmKuanPingDrag.cpp (the movable answer frame).
#pragma once

#include "display/QuestionDisplay.h"
#include "platform/ui/FormBase.h"
#include "study/StudyRows.h"

#include <QMap>
#include <QPointer>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRubberBand;
class RichTextBox;
class VokPicGif;

namespace media {
class AnimatedPicture;
}
namespace ui {
class DcButton;
class LineShape;
class Timer;
}

class FrmKuanPing : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmKuanPing(QWidget* parent = nullptr);
    ~FrmKuanPing() override;

    // False when the study query could not be read or gave no row: the
    // window has said so and closed from its load (exec() returns at once).
    bool loaded() const { return !closedFromLoad(); }

    // ---- handlers, by control and event ----
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();

    void OptionClick(int option);          // LabA … LabE, RichTextBox2 … RichTextBox6
    void RichTextBox1_Click();
    void dcButHuiDa_Click();

    void LabelMiaoShu_Click();
    void dcButLeft_Click();
    void dcButRight_Click();
    void dcButClose_Click();
    void dcButNext_Click();
    void dcButEdit_Click();
    void TimerMiao_Timer();

    // The answer frame's drag, points in twips: the press on the frame's own
    // surface, and the drop on a control or on the window itself (target this).
    void FrameHuiDa_MouseDown(int x, int y);
    void AnswerFrameDropped(QWidget* target, int x, int y);

    // ---- state ----
    bool questionAnswered() const { return m_questionAnswered; }
    double countdownSeconds() const { return m_countdownSeconds; }
    int grabX() const { return m_grabX; }
    int grabY() const { return m_grabY; }
    const StudyRows& rows() const { return m_rows; }

protected:
    bool previewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    // FrmKuanPing.cpp
    void createControls();
    void createQuestionArea();
    void createAnswerFrame();
    void createPanel();
    void createHiddenFields();
    // The window's outer size in twips: the chosen study size, 1024 x 768
    // when none was chosen.
    int formWidth() const;
    int formHeight() const;
    void Form_Load();
    void Form_Unload();
    void MoveComplete();
    void FocusNextButton();
    void VokPicGif1_BrxShowOk();
    void VokPicGif2_BrxShowOk();
    void setBusy(bool busy);

    // FrmKuanPingShow.cpp
    void ShowCurrentQuestion();
    void ApplyStudyLayout(int kind, bool picture1, bool picture2);
    void applyAnswerFrameMode(int kind);
    void applyHeaderAndNavigation();
    bool editButtonAllowed() const;
    void applyEditButtonRule();

    // FrmKuanPingNav.cpp
    bool move(const std::function<void()>& steps);
    void stopCountdown(const QString& caption);
    void movePanel(bool right);

    // FrmKuanPingAnswer.cpp
    void AutoSubmitOnTicks();
    void SubmitAnswer();
    void OpenAnswerPanel(int kind);
    void ReopenAnswerPanel();
    void showVerdict(bool right);
    void playAnimation(bool right);
    void hideAnimation();
    int shownKind() const;

    // FrmKuanPingDrag.cpp
    void beginFrameDrag(const QPoint& pressPixels);
    void dragFrameOutline(const QPoint& globalPixels);
    void endFrameDrag(const QPoint& globalPixels);
    QWidget* dropTargetAt(const QPoint& globalPixels) const;
    void KeepAnswerFrameOnForm();

    // ---- controls ----
    QuestionControls m_question;
    RichTextBox* RichTextBox7 = nullptr;
    VokPicGif* VokPicGif2 = nullptr;
    QMap<int, QLabel*> lblLabels;
    QMap<int, QLineEdit*> txtFields;   // 3 … 7
    QMap<int, QLabel*> LabelGaoZhi;    // 0 … 3
    QLabel* LabelBenTi = nullptr;
    QLabel* LabelFenShu = nullptr;
    QLabel* LabelXieGang = nullptr;
    QLabel* LabelDi = nullptr;
    QLabel* LabelTi = nullptr;
    QLabel* LabelMiaoShu = nullptr;
    QLabel* LabMyDaAn = nullptr;
    QLabel* LabJiLu = nullptr;
    QLineEdit* TextJiLu = nullptr;
    QLineEdit* TextHuiDa = nullptr;
    ui::DcButton* dcButNum = nullptr;
    ui::DcButton* dcButHuiDa = nullptr;
    ui::DcButton* dcButEdit = nullptr;
    ui::DcButton* dcButNext = nullptr;
    ui::DcButton* dcButClose = nullptr;
    ui::DcButton* dcButLeft = nullptr;
    ui::DcButton* dcButRight = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QGroupBox* FrameHuiDa = nullptr;
    QGroupBox* FrameDaAn = nullptr;
    media::AnimatedPicture* GifOkErr = nullptr;
    ui::LineShape* LineA = nullptr;
    ui::LineShape* LineB = nullptr;
    ui::LineShape* Line4 = nullptr;
    ui::Timer* TimerMiao = nullptr;

    // The controls a dragged answer frame may be dropped on.
    QList<QWidget*> m_dropTargets;
    // Every control of the window, for finding which one lies under a point.
    QList<QWidget*> m_controls;
    QPointer<QRubberBand> m_outline;

    // ---- window state ----
    StudyRows m_rows;
    bool m_unloaded = false;
    bool m_questionAnswered = false;
    double m_countdownSeconds = 0;
    int m_grabX = 0;
    int m_grabY = 0;
    bool m_dragging = false;
    QString OkGifPath;
    QString ErrGifPath;
};
