// The local copy of a paper the server granted: its row, then its questions.
#include "remote/VokMyShangXia.h"

#include "core/DataAccess.h"
#include "core/VokGeShi.h"
#include "core/VokMain.h"
#include "core/VokRemoteUser.h"
#include "platform/db/DbLog.h"

namespace {

// The 25 paper columns the download copies, in order.
const QStringList PaperColumns{
    QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("用户号"), QStringLiteral("父关联"),
    QStringLiteral("位置"), QStringLiteral("阶段"), QStringLiteral("类别"), QStringLiteral("性质"),
    QStringLiteral("难度"), QStringLiteral("位关联"), QStringLiteral("备注"), QStringLiteral("总题数"),
    QStringLiteral("知识题数"), QStringLiteral("判断题数"), QStringLiteral("单选题数"), QStringLiteral("多选题数"),
    QStringLiteral("填空题数"), QStringLiteral("解答题数"), QStringLiteral("未审题数"), QStringLiteral("图片题数"),
    QStringLiteral("修改否"), QStringLiteral("信誉度"), QStringLiteral("虚拟金"), QStringLiteral("审核员"),
    QStringLiteral("审核日期")};

// The 42 question columns the server gives, in order.
const QStringList QuestionColumns{
    QStringLiteral("用户号"), QStringLiteral("表情号"), QStringLiteral("信誉度"), QStringLiteral("发表日期"),
    QStringLiteral("修改日期"), QStringLiteral("位置"), QStringLiteral("阶段"), QStringLiteral("类别"),
    QStringLiteral("性质"), QStringLiteral("难度"), QStringLiteral("排序"), QStringLiteral("发表号"),
    QStringLiteral("试卷号"), QStringLiteral("近关联"), QStringLiteral("问题"), QStringLiteral("问TXT"),
    QStringLiteral("图片"), QStringLiteral("位图"), QStringLiteral("选A"), QStringLiteral("选B"),
    QStringLiteral("选C"), QStringLiteral("选D"), QStringLiteral("选E"), QStringLiteral("答案"),
    QStringLiteral("图片2"), QStringLiteral("位图2"), QStringLiteral("解答"), QStringLiteral("答题秒数"),
    QStringLiteral("修改数"), QStringLiteral("答题数"), QStringLiteral("答对数"), QStringLiteral("得分数"),
    QStringLiteral("上传数"), QStringLiteral("下载数"), QStringLiteral("评价数"), QStringLiteral("评价分"),
    QStringLiteral("报错人"), QStringLiteral("报错信息"), QStringLiteral("审核员"), QStringLiteral("审核日期"),
    QStringLiteral("评金员"), QStringLiteral("虚拟金")};

// The local answer statistics start afresh, and 随机数 is local.
bool startsAtZero(const QString& column)
{
    return column == u"答题数" || column == u"答对数";
}

QString marks(int n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

QString assignments(const QStringList& columns)
{
    return columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?");
}

const QString InsertPaperSql = QStringLiteral("INSERT INTO 试卷库 (排序, ") + PaperColumns.join(QStringLiteral(", "))
    + QStringLiteral(") VALUES (0, ") + marks(int(PaperColumns.size())) + QLatin1Char(')');
const QString UpdatePaperSql =
    QStringLiteral("UPDATE 试卷库 SET ") + assignments(PaperColumns) + QStringLiteral(" WHERE 编号 = ?");
const QString InsertQuestionSql = QStringLiteral("INSERT INTO 总题库 (") + QuestionColumns.join(QStringLiteral(", "))
    + QStringLiteral(", 随机数) VALUES (") + marks(int(QuestionColumns.size())) + QStringLiteral(", 0)");
const QString UpdateQuestionSql = QStringLiteral("UPDATE 总题库 SET ") + assignments(QuestionColumns)
    + QStringLiteral(", 随机数 = 0 WHERE 发表号 = ?");

db::Params paperValues(const db::Recordset& paper)
{
    db::Params values;
    for (const QString& column : PaperColumns) {
        if (column == u"修改否" && !paper.isNull(column))
            values << (paper.toFlag(column) ? -1 : 0);   // the local bank writes -1 for true
        else
            values << paper.value(column);
    }
    return values;
}

// Adds or overwrites the local paper row; true when it was there already.
bool savePaperRow(db::Connection& local, const QString& paperNo, const db::Recordset& paper)
{
    db::Params values = paperValues(paper);
    const bool exists = local.scalar(QStringLiteral("SELECT 1 FROM 试卷库 WHERE 编号 = ?"), {paperNo}).isValid();
    if (exists) {
        local.execute(UpdatePaperSql, values << paperNo);
    } else {
        local.execute(InsertPaperSql, values);
    }
    return exists;
}

// Adds or overwrites the local question of the server's current row; true
// when it was there already.
bool saveQuestionRow(db::Connection& local, const db::Recordset& question)
{
    db::Params values;
    values.reserve(QuestionColumns.size() + 1);
    for (const QString& column : QuestionColumns)
        values << (startsAtZero(column) ? db::Value(0) : question.value(column));
    const QString id = question.text(QStringLiteral("发表号"));
    const bool exists = local.scalar(QStringLiteral("SELECT 1 FROM 总题库 WHERE 发表号 = ?"), {id}).isValid();
    if (exists)
        local.execute(UpdateQuestionSql, values << id);
    else
        local.execute(InsertQuestionSql, values);
    return exists;
}

db::Recordset readQuestions(const QString& paperNo)
{
    db::Connection remote = openRemote();
    return remote.query(QStringLiteral("SELECT * FROM brx_paper_questions(?::text, ?::text, ?::text)"),
                        {CurrentUser.用户号, RemoteCredential(), paperNo});
}

// Ends the questions' transaction after a failure: what was written stays,
// as it would without one, unless the engine rolled the transaction back by
// itself (a full disk does) or it cannot be committed. False when nothing of
// it was kept.
bool keepWritten(db::Connection& local)
{
    if (!local.inTransaction())
        return false;
    try {
        local.commit();
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "CopyRemotePaper", e);
        try {
            local.rollback();
        } catch (const db::Error& failed) {
            db::logFault(lcLocalDb(), "CopyRemotePaper", failed);
        }
        return false;
    }
}

// Writes the questions in one transaction for speed. After a failure the
// tally counts only what the bank kept.
void copyQuestions(db::Connection& local, db::Recordset& questions, PaperDownloadTally& tally,
                   const PaperDownloadSteps& steps)
{
    const PaperDownloadTally before = tally;
    local.begin();
    try {
        int position = 1;
        for (questions.MoveFirst(); !questions.isEOF(); questions.MoveNext(), ++position) {
            if (saveQuestionRow(local, questions))
                ++tally.overwritten;
            else
                ++tally.added;
            const int pictures = (SortsAfterBlank(questions.text(QStringLiteral("图片"))) ? 1 : 0)
                + (SortsAfterBlank(questions.text(QStringLiteral("图片2"))) ? 1 : 0);
            tally.pictures += pictures;
            if (pictures > 0)
                ++tally.withPictures;
            if (steps.questionSaved)
                steps.questionSaved(tally, position);
        }
        local.commit();
    } catch (const db::Error&) {
        if (!keepWritten(local))
            tally = before;
        throw;
    }
}

} // namespace

bool CopyRemotePaper(const QString& paperNo, const db::Recordset& paper, PaperDownloadTally& tally,
                     const PaperDownloadSteps& steps)
{
    tally = {};
    try {
        db::Connection local = openLocal();
        if (savePaperRow(local, paperNo, paper))
            tally.papersOverwritten = 1;
        else
            tally.papersAdded = 1;
        if (steps.paperSaved)
            steps.paperSaved(tally);
        if (paper.isNull(QStringLiteral("总题数")) || paper.toInt(QStringLiteral("总题数")) <= 0)
            return true;
        db::Recordset questions = readQuestions(paperNo);
        tally.total = questions.RecordCount();
        if (tally.total > 0)
            copyQuestions(local, questions, tally, steps);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "CopyRemotePaper", e);
        tally.errors = 1;
        return false;
    }
}
