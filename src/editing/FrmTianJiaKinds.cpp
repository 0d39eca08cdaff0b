// The editor fitted to the question's kind: layout, answer choices, option
// boxes and default points; and the defaults of a new question.
#include "editing/FrmTianJia.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "display/VokPicGif.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Kind 0 has no real choices: this text fills option E, and E is also its fixed answer.
const QString KnowledgeText = QStringLiteral("以上知识已学会了，点击此处学习下一题。");
const QString TrueText = QStringLiteral(" 正确 -- Yes");
const QString FalseText = QStringLiteral(" 错误 -- No");
const QString NewQuestionText = QStringLiteral("新试题--");

// These kinds are answered by typing, so they have no option texts and the answer box is open
// instead of the choice list.
bool isTypedKind(int kind)
{
    return kind == 14 || kind == 15;
}

QString today()
{
    return ui::now().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

void FrmTianJia::LayoutEditorByType()
{
    // A ticked CheckPic is enough to lay out room for a picture, even while the type box 15 is
    // still empty.
    const bool picture = SortsAfterTwoBlanks(txtFields.value(15)->text()) || CheckPic->isChecked();
    FrameTu1->setVisible(picture);
    const int kind = shownKind();
    ApplyEditorLayout(kind, picture);
    FillAnswerChoices(kind);

    // This has to follow ApplyEditorLayout, which shows VokPicGif2 whatever the question holds and
    // VokPicGif1 by the layout table. Here each control stays visible only if its own type box has
    // text.
    for (const auto& [typeBox, control] : {std::pair{15, VokPicGif1}, std::pair{22, VokPicGif2}}) {
        if (!SortsAfterBlank(txtFields.value(typeBox)->text())) {
            control->hide();
        } else {
            control->BrxBegin();
            control->show();
            control->raise();
        }
    }
    // Runs after FillAnswerChoices so that the fixed answer E of kind 0 has the last word.
    prepareOptionBoxes(kind);
    // Default points replace the present ones only when the kind was changed, so merely showing a
    // question keeps its own points. A kind without defaults gets 0.
    if (KindChangedFlag)
        txtFields.value(28)->setText(KindPointsText(kind).value_or(QStringLiteral("0")));
}

// Clearing really drops the texts in the boxes, so changing the kind can lose options already
// typed. A kind outside 0 to 15 leaves every box as it was.
void FrmTianJia::prepareOptionBoxes(int kind)
{
    const auto option = [this](int i) { return RichTextBoxes[2 + i]; };   // A = 0 … E = 4
    const auto clear = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            option(i)->setText(QString());
    };
    const auto unlock = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            option(i)->setLocked(false);
    };
    if (kind == 0) {
        clear(0, 3);
        option(4)->setText(KnowledgeText);
        option(4)->setLocked(false);
        txtFields.value(14)->setText(QStringLiteral("E"));
        txtFields.value(14)->setEnabled(false);
    } else if (kind == 1) {
        const auto trueFalse = [&] {
            option(0)->setText(TrueText);
            option(1)->setText(FalseText);
        };
        if (m_state.AddingFlag || KindChangedFlag)
            trueFalse();
        // One failing box is enough to rewrite both, so the pair always matches.
        if (!SortsAfterBackspace(option(0)->Text()) || !SortsAfterBackspace(option(1)->Text()))
            trueFalse();
        clear(2, 4);
        unlock(0, 1);
    } else if (kind >= 2 && kind <= 13 && kind % 2 == 0) {
        // Even kinds from 2 to 12 use all five options; odd ones from 3 to 13 fall to the next
        // branch and use four, with E emptied and locked. Kind 4 keeps E, kind 5 loses it.
        unlock(0, 4);
    } else if (kind >= 3 && kind <= 13) {
        unlock(0, 3);
        clear(4, 4);
        option(4)->setLocked(true);
    } else if (isTypedKind(kind)) {
        clear(0, 4);
    }
}

void FrmTianJia::FillAnswerChoices(int kind)
{
    ComboDaAn->clear();
    if (kind < 0 || kind > 15)
        return;
    ComboDaAn->addItems(AnswerChoices(kind));
    // Adding items to an empty combo box selects the first one; -1 takes that back, so no answer
    // looks chosen.
    ComboDaAn->setCurrentIndex(-1);
    QLineEdit* answer = txtFields.value(14);
    const QString corrected = CorrectedAnswer(kind, answer->text());
    if (corrected != answer->text())
        answer->setText(corrected);
    // Exactly one of the two is open: the list for kinds 0 to 13, the text box for 14 and 15.
    ComboDaAn->setEnabled(!isTypedKind(kind));
    answer->setEnabled(isTypedKind(kind));
}

// ---- a new question ------------------------------------------------------------------------

bool FrmTianJia::InitFirstNewQuestion(const QString& newId)
{
    return initNewQuestion(newId, true);
}

// Cannot fail: only the first-question path looks up points and can return false.
bool FrmTianJia::InitNextNewQuestion(const QString& newId)
{
    return initNewQuestion(newId, false);
}

// The first question of an empty selection starts from the current paper's
// codes and blank texts; a question added after a shown one keeps that one's
// codes, time, points, options and explanation.
bool FrmTianJia::initNewQuestion(const QString& newId, bool first)
{
    // Box 6 gets ten times the row's position, so the third row gets 30.
    const auto set = [this](int box, const QString& text) { txtFields.value(box)->setText(text); };
    set(0, CurrentUser.用户号);
    set(1, QStringLiteral("100"));
    set(2, QString::number(std::min<int>(CurrentUser.信誉度, 6)));
    set(3, today());
    set(4, today());
    set(5, newId);
    // TextJiLu shows the new row's position by now.
    set(6, first ? QStringLiteral("10") : QString::number(10 * TextJiLu->text().toInt()));
    if (first) {
        const QString codes[] = {CurrentPaper.位置, CurrentPaper.阶段, CurrentPaper.类别, CurrentPaper.性质,
                                 CurrentPaper.难度};
        // The array order must match boxes 7 to 11.
        for (int i = 0; i < 5; ++i)
            set(7 + i, codes[i]);
        ShowQuestionClassNames();
    }
    set(12, CurrentUser.试卷号);
    // Answer and both picture types are emptied in either case, so a question added after another
    // does not inherit them.
    for (int box : {13, 14, 15, 18, 22})
        set(box, QString());
    for (int box : {16, 17})
        set(box, QStringLiteral("0"));
    VokPicGif1->hide();
    VokPicGif2->hide();
    RichTextBoxes[1]->setText(NewQuestionText);
    if (first) {
        for (int i = 2; i <= 7; ++i)
            RichTextBoxes[i]->setText(QString());
        set(24, QStringLiteral("30"));
    }
    for (int box : {25, 26, 27})
        set(box, QStringLiteral("0"));
    const bool mayEdit = CurrentUser.信誉度 != 0;
    Combo得分数->setVisible(mayEdit);
    Combo答题秒数->setVisible(mayEdit);
    txtFields.value(6)->setEnabled(mayEdit);
    if (first) {
        // A paper of a kind outside 0..15 has no default points: the rest stays blank.
        const std::optional<QString> points = KindPointsText(shownKind());
        // Boxes 28 to 34 are not yet set when this returns.
        if (!points)
            return false;
        set(28, *points);
    }
    for (int box : {29, 30, 31, 34})
        set(box, QString());
    set(32, QStringLiteral("2010-1-1"));
    set(33, QStringLiteral("0"));
    return true;
}
