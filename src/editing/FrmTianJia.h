// The question editor: a selection of 总题库 rows of the local bank, one
// question at a time, with its rich-text question, options and explanation,
// its five classification codes through pickers, answer, time, points and
// coins, two pictures and statistics, and a rich-text toolbar beside them.
//
// It reads EditQuestionId (one question), else the current paper's
// questions, else the user's own, when it loads, and empties EditQuestionId
// when it closes, after recounting the paper of the question shown last.
// Only Save writes a row (also the Save of a picture operation): what a
// move, Go, Delete or Close leaves behind is dropped.
//
// Files: FrmTianJia.cpp (controls, load and unload, events),
// FrmTianJiaRecord.cpp (showing a question, moves, keys, pickers, rights),
// FrmTianJiaSave.cpp (add, edit, cancel, go, save, delete),
// FrmTianJiaKinds.cpp (kinds, answer choices, defaults of a new question),
// FrmTianJiaPictures.cpp (loading and removing pictures),
// FrmTianJiaLayout.cpp (layout, picture places, the explanation panel),
// FrmTianJiaToolbar.cpp (formatting and symbol insertion).
#pragma once

#include "editing/BoundRecord.h"
#include "editing/RecordState.h"
#include "editing/VokTianJia.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormBase.h"

#include <QMap>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class VokPicGif;

namespace editing {
class ClassPicker;
}
namespace ui {
class DcButton;
class LineShape;
}

class FrmTianJia : public ui::FormBase, private editing::RecordButtons {
    Q_OBJECT
public:
    explicit FrmTianJia(QWidget* parent = nullptr);
    ~FrmTianJia() override;

    // The rich-text box the toolbar acts on.
    RichTextBox* TargetRichBox() const { return m_target; }
    bool EditingFlag() const { return m_state.EditingFlag; }
    bool AddingFlag() const { return m_state.AddingFlag; }

protected:
    bool previewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // ---- FrmTianJia.cpp ----
    void buildControls();
    void buildHeader();
    void buildQuestionArea();
    void buildRightColumn();
    void buildAnswerFrame();
    void buildPanel();
    void buildButtonStrip();
    void buildHiddenFields();
    void bindFields();
    void connectFocus();
    void Form_Load();
    void Form_Unload();
    void focusCmdNext();
    void FocusNextAndShrinkPictures();
    void Form_Click();
    void picButtons_Click() { Form_Click(); }
    // The picture type boxes txtFields(15) and (22) and their labels: a
    // click clears the picture.
    void txtFields_Click(int index);
    void lblLabels_Click(int index);
    void ComboDaAn_Click(int entry);
    void Combo答题秒数_Click(int entry);
    void Combo得分数_Click(int entry);
    void Combo虚拟金_Click(int entry);
    void cmdClose_Click() { reject(); }

    // ---- FrmTianJiaRecord.cpp ----
    void ShowEditorQuestion();
    void showQuestionPicture(int typeBox, VokPicGif* picture, const QString& base, qint16 which);
    void setCheckPic(bool ticked);
    void applyRights();
    void SetQuestionBrowseButtons(bool browsing);
    void moveClick(editing::RecordMove move);
    void cmdFirst_Click() { moveClick(editing::RecordMove::First); }
    void cmdPrevious_Click() { moveClick(editing::RecordMove::Previous); }
    void cmdNext_Click() { moveClick(editing::RecordMove::Next); }
    void cmdLast_Click() { moveClick(editing::RecordMove::Last); }
    void FillQuestionClassCombos();
    void ShowQuestionClassNames();
    void PickQuestionXingZhi();
    void CheckPic_Click();
    void ComManSetup_Click();

    // ---- FrmTianJiaSave.cpp ----
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdRefresh_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    // Save's checks and cleaning, steps before anything is written: a refusal
    // shows its message and gives false.
    bool prepareSave();
    bool cleanNumberBox(int box, const QString& name, int max);
    // Writes the shown row: the rich texts, the answer and the date into the
    // row, then the row (inside the caller's transaction, when there is one).
    // Throws db::Error.
    void writeQuestion();
    // After a completed write: a new question is shown among the selection
    // read again, and the window is browsing.
    void finishSave();
    int shownKind() const;
    QString questionId() const;
    void clearRichBoxes();

    // ---- FrmTianJiaKinds.cpp ----
    void LayoutEditorByType();
    void FillAnswerChoices(int kind);
    void prepareOptionBoxes(int kind);
    bool InitFirstNewQuestion(const QString& newId);
    bool InitNextNewQuestion(const QString& newId);
    bool initNewQuestion(const QString& newId, bool first);

    // ---- FrmTianJiaPictures.cpp ----
    void ComUpLoad1_Click() { loadPicture(1); }
    void ComUpLoad2_Click() { loadPicture(2); }
    void loadPicture(int which);
    void removePicture(int typeBox);
    // Runs Save with a picture change in one transaction: the type word in
    // its box and the bytes change together or not at all.
    bool saveWithPicture(int typeBox, const QString& typeWord, const std::function<bool(db::Connection&)>& bytes);
    void rereadAfterFailedCommit();

    // ---- FrmTianJiaLayout.cpp ----
    void ApplyEditorLayout(int kind, bool picture);
    void VokPicGif1_BrxShowOk();
    void VokPicGif2_BrxShowOk();
    void CommXianShi_Click();
    void CommTarnCang_Click();
    void closePanel();

    // ---- FrmTianJiaToolbar.cpp ----
    void buildToolbar();
    void buildFormatButtons();
    void buildSymbols();
    void superscript();
    void subscript();
    void regularSize();
    void fontSize(int points);
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void colour(unsigned rgb);
    void insertSymbol(const QString& symbol);

    // ---- controls ----
    std::array<RichTextBox*, 8> RichTextBoxes = {};   // 1 … 7; [0] unused
    std::array<QLabel*, 5> LabOption = {};          // LabA … LabE
    QMap<int, QLineEdit*> txtFields;
    QMap<int, QLabel*> lblLabels;
    QMap<int, editing::ClassPicker*> m_pickers;     // ComboDrop(1) … (5)
    ui::DcButton* CommXianShi = nullptr;
    ui::DcButton* ComUpLoad1 = nullptr;
    ui::DcButton* ComUpLoad2 = nullptr;
    ui::DcButton* CommTarnCang = nullptr;
    ui::DcButton* ComManSetup = nullptr;
    VokPicGif* VokPicGif1 = nullptr;
    VokPicGif* VokPicGif2 = nullptr;
    QFrame* FrameDaAn = nullptr;
    QGroupBox* Frame8 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* FrameTu1 = nullptr;
    QGroupBox* FrameTu2 = nullptr;
    QCheckBox* CheckPic = nullptr;
    QComboBox* ComboDaAn = nullptr;
    QComboBox* Combo答题秒数 = nullptr;
    QComboBox* Combo得分数 = nullptr;
    QComboBox* Combo虚拟金 = nullptr;
    QFrame* picButtons = nullptr;
    QLabel* LabJiLu = nullptr;
    QLineEdit* TextJiLu = nullptr;
    ui::LineShape* Line1 = nullptr;

    // ---- window state ----
    editing::BoundRecord m_record{editing::PendingOnLeave::Drop};
    editing::RecordState m_state;
    editing::BrowseButtons m_browseButtons;
    EditorMode m_mode = EditorMode::OwnQuestions;
    bool KindChangedFlag = false;
    // The row where the last Add began, by its 发表号: a bookmark would not
    // outlive the rows read again after an added question is saved.
    QString ReturnQuestionId;
    QPointer<RichTextBox> m_target;
    bool m_unloaded = false;
};
