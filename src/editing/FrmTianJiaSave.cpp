// Adding, editing, cancelling, Go, saving and deleting questions.
#include "editing/FrmTianJia.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Clock.h"
#include "platform/ui/DcButton.h"
#include "platform/ui/MessageService.h"

#include <QLabel>
#include <QLineEdit>

using editing::RecordMove;

namespace {

// The rich-text columns Save writes from RichTextBox1 … RichTextBox7.
const char* const RichColumns[] = {"问题", "选A", "选B", "选C", "选D", "选E", "解答"};

// Boxes a question added after a shown one takes over from it: the five
// codes, 答题秒数 and 得分数.
const int CarriedBoxes[] = {7, 8, 9, 10, 11, 24, 28};

constexpr int MaxOrder = 999999;
constexpr int MaxSeconds = 210;

} // namespace

// The kind is read from box 10 as it stands on screen, not from the stored row, so a change not
// yet saved already counts when writeQuestion cleans the answer.
int FrmTianJia::shownKind() const
{
    return KindOfXingZhi(txtFields.value(10)->text());
}

// ShowEditorQuestion fills these boxes only when there is a row. After the last question is
// deleted they would otherwise keep showing its text.
void FrmTianJia::clearRichBoxes()
{
    for (int i = 1; i <= 7; ++i)
        RichTextBoxes[i]->setText(QString());
}

// ---- add, edit, cancel, go ---------------------------------------------------------------

void FrmTianJia::cmdAdd_Click()
{
    // A visible cmdUpdate is taken to mean that an edit or an addition is under way, so no second
    // row is started on top of the pending one.
    if (!cmdUpdate->isHidden()) {
        ui::MsgBox(QStringLiteral("请脱离编辑状态后，再添加试题！"));
        return;
    }
    // This test and the next return before any flag, button or row is touched, so a refusal leaves
    // the window as it was.
    if (SortsBeforeTwoBlanks(CurrentUser.试卷号)) {
        ui::MsgBox(QStringLiteral("添加{试题}前，必须设置{当前试卷}，{试题}必须归属于{试卷}。\r\n\r\n"
                                  "------ 强烈建议您，设置{当前试卷}，之后再添加{试题}！"),
                   ui::Buttons::Ok, QStringLiteral("没有设置{当前试卷}！"));
        return;
    }
    // One identifier per user and ten seconds: a stored one refuses the rest of its span.
    const QString newId = NewQuestionNo(CurrentUser.用户号);
    if (RecordExists(QStringLiteral("总题库"), QStringLiteral("发表号"), newId)) {
        ui::MsgBox(QStringLiteral("为保障录入质量，每十秒钟只能发表一道试题，请过一会儿再发表！"));
        return;
    }
    editing::RunReportingErrors("FrmTianJia::cmdAdd_Click", [this, &newId] {
        // With nothing selected there is no question to take values from or to come back to, so
        // ReturnQuestionId is left alone and the answer time starts at 30.
        if (m_record.count() == 0) {
            m_record.addNew();
            txtFields.value(24)->setText(QStringLiteral("30"));
            m_state.AddingFlag = true;
            SetQuestionBrowseButtons(false);
            InitFirstNewQuestion(newId);
            LayoutEditorByType();
            return;
        }
        // Remembered before addNew leaves the shown question; cmdCancel_Click moves back to it by
        // this key.
        ReturnQuestionId = questionId();
        // The texts are copied before addNew, so they are those of the shown question whatever
        // addNew does to the boxes, and are put back after it.
        QMap<int, QString> carried;
        for (int box : CarriedBoxes)
            carried.insert(box, txtFields.value(box)->text());
        m_record.addNew();
        for (auto it = carried.cbegin(); it != carried.cend(); ++it)
            txtFields.value(it.key())->setText(it.value());
        // Set only once addNew has succeeded: if it throws, the window stays in the browse state.
        m_state.AddingFlag = true;
        SetQuestionBrowseButtons(false);
        InitNextNewQuestion(newId);
    });
}

// Editing changes only the state of the window. Nothing is written until cmdUpdate_Click, and
// while the flag is set previewKey ignores the move keys.
void FrmTianJia::cmdEdit_Click()
{
    m_state.EditingFlag = true;
    SetQuestionBrowseButtons(false);
}

void FrmTianJia::cmdCancel_Click()
{
    txtFields.value(5)->setEnabled(false);
    // Buttons and flags go back before the database steps and outside their guards, so a failing
    // step cannot leave the window stuck in editing.
    SetQuestionBrowseButtons(true);
    m_state.clear();
    // Each step runs whatever the one before it did.
    const char* routine = "FrmTianJia::cmdCancel_Click";
    // The pending values go first, so that the move below starts with nothing left over from the
    // abandoned edit.
    editing::RunIgnoringErrors(routine, [this] { m_record.dropPending(); });
    editing::RunIgnoringErrors(routine, [this] {
        // A row deleted since (or none remembered): the first row.
        if (ReturnQuestionId.isEmpty() || !m_record.moveToKey(ReturnQuestionId))
            m_record.move(RecordMove::First);
    });
    // Comes last because it fills the rich-text boxes from the row the move settled on, replacing
    // what was typed in them.
    editing::RunIgnoringErrors(routine, [this] { ShowEditorQuestion(); });
}

void FrmTianJia::cmdRefresh_Click()
{
    editing::RunReportingErrors("FrmTianJia::cmdRefresh_Click", [this] {
        // goTo gets the typed position and the count shown in LabJiLu, which reads as 0 if it is
        // not a number. The question is shown again only when goTo reports success.
        if (m_record.goTo(TextJiLu->text(), LabJiLu->text().toInt()))
            ShowEditorQuestion();
    });
    // Stands outside the guarded step, so the flag is cleared even when the jump fails; in
    // moveClick a failing move leaves it as it was.
    m_state.AddingFlag = false;
}

// ---- save -------------------------------------------------------------------------------

// A number that does not convert stops Save: nothing is written as 0 by mistake.
bool FrmTianJia::cleanNumberBox(int box, const QString& name, int max)
{
    // The box is rewritten only on success. On failure the typed text stays in place for the user
    // to correct, and the message quotes it.
    QLineEdit* field = txtFields.value(box);
    const std::optional<int> cleaned = CleanWholeNumber(field->text(), max);
    if (!cleaned) {
        ui::MsgBox(QStringLiteral("【%1】应为 0 到 %2 之间的数字，“%3”无法转换为数字，试题没有保存。")
                       .arg(name)
                       .arg(max)
                       .arg(field->text()));
        return false;
    }
    field->setText(QString::number(*cleaned));
    return true;
}

// Gathers the checks that need no write. A false result makes cmdUpdate_Click stop with the flags
// unchanged, so the user goes on editing; number boxes already cleaned keep their cleaned text.
bool FrmTianJia::prepareSave()
{
    txtFields.value(5)->setEnabled(false);
    if (CurrentUser.信誉度 == 0) {
        ui::MsgBox(QStringLiteral("由于你的{信誉度}等级较低，不能修改当前记录！"));
        return false;
    }
    // The second box is cleaned only if the first passed, so the user gets one message at a time.
    if (!cleanNumberBox(6, QStringLiteral("排序"), MaxOrder) || !cleanNumberBox(24, QStringLiteral("答题秒数"), MaxSeconds))
        return false;

    const QString question = TrimBlanks(RichTextBoxes[1]->Text());
    if (question.isEmpty()) {
        ui::MsgBox(QStringLiteral("必须输入问题的相关内容！"));
        return false;
    }
    // Box 18 takes the start of the question as plain text: of 300 characters the first 250 are
    // kept. The formatted question is written in full by writeQuestion.
    txtFields.value(18)->setText(question.left(250));
    if (SortsBeforeBlank(txtFields.value(12)->text())) {
        ui::MsgBox(QStringLiteral("输入试题前，强烈建议设置【当前试卷号】，这是重要的归属参数。输入试题后将无法修改此参数。"),
                   ui::Buttons::Ok, QStringLiteral("设置【当前试卷】"));
        return false;
    }
    return true;
}

// Must run inside RunReportingErrors, since a db::Error from here is what tells cmdUpdate_Click
// not to finish. The rich texts are put into the row by hand, and boxes 14 and 4 are set before
// writePending so that they belong to the same save.
void FrmTianJia::writeQuestion()
{
    db::Recordset& rs = m_record.recordset();
    for (int i = 0; i < 7; ++i)
        rs.setValue(QString::fromUtf8(RichColumns[i]), RichTextBoxes[i + 1]->TextRTF());
    txtFields.value(14)->setText(CleanAnswer(shownKind(), txtFields.value(14)->text()));
    // Each save, of an old question as well as a new one, puts the current day here.
    txtFields.value(4)->setText(ui::now().toString(QStringLiteral("yyyy-MM-dd")));
    m_record.writePending();
}

// Called only after the write succeeded. An edited question stays the current row, so only an
// added one needs the selection read again.
void FrmTianJia::finishSave()
{
    if (m_state.AddingFlag) {
        // The new question among the selection read again, wherever its order puts it.
        const QString added = questionId();
        editing::RunReportingErrors("FrmTianJia::finishSave", [this, &added] {
            m_record.recordset().Requery();
            LabJiLu->setText(QString::number(m_record.count()));
            // The key is not found when the selection read again does not contain the new
            // question; the last row is then shown instead.
            if (!m_record.moveToKey(added))
                m_record.move(RecordMove::Last);
            ShowEditorQuestion();
        });
    }
    // Done even if reading again failed: the question is already stored by then, and staying in
    // the adding state would invite a second save.
    m_state.clear();
    SetQuestionBrowseButtons(true);
}

void FrmTianJia::cmdUpdate_Click()
{
    if (!prepareSave())
        return;
    // A failed write returns with the flags and buttons untouched, so the typed question is still
    // there for another try.
    if (!editing::RunReportingErrors("FrmTianJia::cmdUpdate_Click", [this] { writeQuestion(); }))
        return;
    finishSave();
}

// ---- delete -----------------------------------------------------------------------------

void FrmTianJia::cmdDelete_Click()
{
    if (!m_record.hasRow())
        return;
    const bool creator = CurrentUser.用户号 == txtFields.value(0)->text();
    // One of three is enough: being the creator, having an administrator account, or a 信誉度 of at
    // least 8. Someone else's question is thus refused at 7 and allowed at 8.
    if (!creator && !IsAdminAccount(CurrentUser.用户号) && CurrentUser.信誉度 < 8) {
        ui::MsgBox(QStringLiteral("你不能删除这道试题，这是他人创建的！"));
        return;
    }
    // The second question is asked only after a Yes to the first, and both must be Yes.
    if (ui::MsgBox(QStringLiteral("真的要删除这道试题吗？---删除后将无法恢复！"), ui::Buttons::YesNo,
                   QStringLiteral("请谨慎操作"))
            != ui::Result::Yes
        || ui::MsgBox(QStringLiteral("再次确认删除这道试题吗？---删除后将无法恢复！"), ui::Buttons::YesNo,
                      QStringLiteral("确认操作"))
               != ui::Result::Yes) {
        m_state.AddingFlag = false;
        return;
    }
    editing::RunReportingErrors("FrmTianJia::cmdDelete_Click", [this] {
        // What the row had pending goes with it.
        m_record.dropPending();
        m_record.recordset().Delete();
        // At the end of the recordset no row follows the deleted one, so the last remaining one is
        // shown.
        if (m_record.recordset().isEOF()) {
            m_record.move(RecordMove::Last);
        } else {
            // Here the recordset already stands on a row without a call of m_record.move, so the
            // row and its position have to be shown explicitly.
            m_record.showRow();
            m_record.showPosition();
        }
        if (m_record.count() == 0)
            clearRichBoxes();
        ShowEditorQuestion();
        m_state.AddingFlag = false;
    });
}
