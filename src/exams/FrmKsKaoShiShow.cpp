// Showing the current question: its texts, the exam layout for its kind and
// the mode, the classification names, the picture fetched from the server,
// the answer given so far or the marks of review mode; and the set read
// again before a question changed on the server is shown again.
#include "exams/FrmKsKaoShi.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "display/QuestionRules.h"
#include "display/VokPicGif.h"
#include "display/VokSetWeiZhi.h"
#include "platform/db/DbLog.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DcButton.h"
#include "exams/VokSqlKuExam.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

bool FrmKsKaoShi::examMode() const
{
    return dcButTiJiao->caption() == QStringLiteral("提交试卷");
}

int FrmKsKaoShi::position() const
{
    return RsSql.AbsolutePosition();
}

bool FrmKsKaoShi::reviewAnswerRight() const
{
    return StoredAnswerMatches(RsSql.value(QStringLiteral("考试回答")), RsSql.value(QStringLiteral("答案")));
}

// ---- showing a question -------------------------------------------------------------------

bool FrmKsKaoShi::ShowExamQuestion()
{
    if (position() < 1)
        return false;
    if (RsSql.isNull(QStringLiteral("发表号"))) {
        // The question has left 总题库 since the set was built: nothing to show.
        db::logFault(lcRemoteDb(), "FrmKsKaoShi",
                     QStringLiteral("question %1 of the set is missing from 总题库").arg(lblLabels[11]->text()));
        return false;
    }
    {
        const ui::BusyPointerGuard busy;
        HideQuestionArea(m_question);
        TextHuiDa->hide();
        ButHuiDa->hide();
        CmdBiaoJi->setCaption(QStringLiteral("标记 ") + lblLabels[11]->text());
        loadQuestionTexts();

        const int kind = shownKind();
        LayoutExamQuestion(kind, SortsAfterBlank(lblLabels[17]->text()) || SortsAfterBlank(lblLabels[20]->text()));

        ShowClassNames(lblLabels, txtFields);

        showQuestionPicture();
        HideEmptyOptions(m_question, kind);
        showGivenAnswer(kind);

        showIdentifiers();
    }
    FocusNavButton();
    return true;
}

void FrmKsKaoShi::loadQuestionTexts()
{
    // The texts change only with the row: showing the same row again keeps
    // what the boxes hold. A re-read set has rows of its own.
    const int row = RsSql.Bookmark();
    if (row == m_textsRow)
        return;
    m_textsRow = row;
    ShowQuestionTexts(m_question, [this](const QString& column) { return RsSql.text(column); });
}

void FrmKsKaoShi::LayoutExamQuestion(int kind, bool picture)
{
    layoutQuestion(kind, picture, examMode() ? std::nullopt : std::optional(reviewAnswerRight()));
    if (m_handedIn && examMode()) {
        // Handed in, not yet marked: nothing more can be answered.
        ButHuiDa->hide();
        CmdBiaoJi->hide();
    }
}

void FrmKsKaoShi::showQuestionPicture()
{
    VokPicGif* picture = m_question.picture;
    const QString type = lblLabels[17]->text();
    const QString file = StudyLayout.VokPicGif1.Visible && SortsAfterBlank(type)
        ? TempPictureFile(ExamPicFolder + QStringLiteral("MyTempTu"), type.right(3))
        : QString();
    // A picture that cannot be fetched shows nothing: the file may still hold
    // an earlier question's picture.
    if (file.isEmpty() || !QDir().mkpath(ExamPicFolder) || !ExtractRemoteQuestionPicture(lblLabels[9]->text(), file, 1)) {
        HideQuestionPicture(picture);
        return;
    }
    ShowPictureFile(picture, file);
}

void FrmKsKaoShi::showGivenAnswer(int kind)
{
    // An answer the server has not taken yet stays what the examinee gave.
    const auto waiting = m_waiting.constFind(position());
    if (waiting != m_waiting.constEnd())
        lblLabels[14]->setText(waiting->answer);
    const QString given = lblLabels[14]->text();
    if (examMode()) {
        TextHuiDa->clear();
        if (!SortsAfterBlank(given))
            return;
        if (kind >= 14)
            TextHuiDa->setText(given);
        else
            TickLetters(m_question.ticks, given);
    } else if (kind < 14) {
        MarkAnswerTicks(m_question.ticks, lblLabels[18]->text(), given);
    }
}

// ---- moving to a question -------------------------------------------------------------------

qint16 FrmKsKaoShi::GotoExamQuestion(int n)
{
    if (n < 1 || n > QuestionCount)
        return -1;
    try {
        if (RequeryFlags[n] > 0) {
            rereadSet();
            RsSql.setAbsolutePosition(n);
            if (ShowExamQuestion())
                return qint16(n);
        } else if (ShowExamQuestion()) {
            return 0;
        }
    } catch (const db::Error& e) {
        db::logFault(lcRemoteDb(), "GotoExamQuestion", e);
    }
    say(RemoteDbErrorText);
    return -2;
}

void FrmKsKaoShi::rereadSet()
{
    const ui::BusyPointerGuard busy;
    try {
        RsSql.Requery();
    } catch (const db::Error& e) {
        // The set's own connection may have gone with the network meanwhile:
        // read it on a new one.
        db::logFault(lcRemoteDb(), "FrmKsKaoShi", e);
        if (!OpenExamQuestions(RsSql))
            throw;
        RsSql.onMoveComplete = [this] { MoveComplete(); };
    }
    ClearRequeryFlags();
}
