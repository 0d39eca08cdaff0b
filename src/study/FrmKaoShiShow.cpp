// The question grid's colours and showing the current question: its texts,
// the exam layout for its kind, names, picture, the answer given so far in
// test mode and the marks in review mode.
#include "study/FrmKaoShi.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "display/VokPicGif.h"
#include "platform/db/DbLog.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/DcButton.h"
#include "study/StudyMarking.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// A question deleted since the test was built shows in the tall question
// box of the typed kinds, without options.
constexpr int DeletedQuestionLayout = 15;
const QString DeletedQuestionText = QStringLiteral("（试题已删除）");

} // namespace

// ---- the grid -------------------------------------------------------------------------------

void FrmKaoShi::colourGrid()
{
    m_grid->noQuestionsFrom(TestRowCount + 1);
    db::Recordset& rows = m_test.records();
    ForEachMockRow(rows, [&](int n) {
        const QVariant given = rows.value(QStringLiteral("考试回答"));
        if (m_mode == Mode::Review) {
            const bool right = MockAnswerMatches(given, rows.value(QStringLiteral("答案")));
            m_grid->colour(n, right ? QuestionGrid::Right : QuestionGrid::Wrong);
            return;
        }
        // A mark wins over an answer.
        if (SortsAfterBlank(given.toString()))
            m_grid->colour(n, QuestionGrid::Answered);
        if (SortsAfterBlank(rows.text(QStringLiteral("标记人"))))
            m_grid->colour(n, QuestionGrid::Marked);
    });
    rows.MoveFirst();
}

// ---- showing a question -------------------------------------------------------------------

void FrmKaoShi::ShowTestQuestion()
{
    if (!onRow())
        return;
    setBusy(true);
    HideQuestionArea(m_question);
    TextHuiDa->hide();
    ButHuiDa->hide();
    CmdBiaoJi->setCaption(QStringLiteral("标记 ") + lblLabels[11]->text());
    loadQuestionTexts();

    if (!m_test.hasQuestion()) {
        showDeletedQuestion();
        setBusy(false);
        FocusTestButton();
        return;
    }

    const int kind = shownKind();
    ArrangeTestControls(kind, SortsAfterBlank(lblLabels[17]->text()));

    ShowClassNames(lblLabels, txtFields);

    ShowFirstPicture(m_question.picture, lblLabels[17]->text(), lblLabels[9]->text());

    HideEmptyOptions(m_question, kind);

    const QString given = lblLabels[14]->text();
    if (m_mode == Mode::Test) {
        TextHuiDa->clear();
        if (SortsAfterBlank(given)) {
            if (kind > 13)
                TextHuiDa->setText(given);
            else
                TickLetters(m_question.ticks, given);
        }
    } else if (kind <= 13) {
        MarkAnswerTicks(m_question.ticks, lblLabels[18]->text(), given);
    }

    dcButEdit->setVisible(SeesQuestionIdentifiers() || lblLabels[0]->text() == CurrentUser.用户号);
    showIdentifiers();

    setBusy(false);
    FocusTestButton();
}

void FrmKaoShi::loadQuestionTexts()
{
    // The texts change only with the row: showing the same row again (an
    // answer, a mark, the result) keeps what the boxes hold.
    const int row = m_test.records().Bookmark();
    if (row == m_textsRow)
        return;
    m_textsRow = row;
    ShowQuestionTexts(m_question, [this](const QString& column) { return m_test.text(column); });
    if (!m_test.hasQuestion())
        m_question.question->setText(DeletedQuestionText);
}

void FrmKaoShi::showDeletedQuestion()
{
    ArrangeTestControls(DeletedQuestionLayout, false);
    for (int i = 0; i < 5; ++i) {
        m_question.options[i]->hide();
        m_question.letters[i]->hide();
    }
    HideQuestionPicture(m_question.picture);
    for (int i = 3; i <= 7; ++i)
        lblLabels[i]->clear();
    TextHuiDa->hide();
    if (m_mode == Mode::Test) {
        ButHuiDa->hide();
        CmdBiaoJi->hide();
    }
    dcButEdit->hide();
    showIdentifiers();
}

bool FrmKaoShi::reviewAnswerRight() const
{
    return MockAnswerMatches(m_test.value(QStringLiteral("考试回答")), m_test.value(QStringLiteral("答案")));
}

void FrmKaoShi::ArrangeTestControls(int kind, bool hasPicture)
{
    layoutQuestion(kind, hasPicture, m_mode == Mode::Review ? std::optional(reviewAnswerRight()) : std::nullopt);
}
