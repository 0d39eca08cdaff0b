/*
 * Builds the paper queries, changes papers and their questions in the local database and cleans
 * typed numbers. Paper numbers and codes reach the SQL as parameters, while the column names
 * joined into it are fixed in the code. Where a db::Error is caught it is logged and becomes a
 * false result, so callers must test the result.
 */
#include "editing/VokShiJuan.h"

#include "core/DataAccess.h"
#include "core/VokGeShi.h"
#include "core/VokJiaMiStr.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokNumber.h"
#include "core/VokStudyScope.h"
#include "platform/db/DbLog.h"

namespace {

const QString PaperColumns = QStringLiteral(
    "select 排序,编号,名称,用户号,父关联,位置,阶段,类别,性质,难度,位关联,总题数,知识题数,判断题数,单选题数,"
    "多选题数,填空题数,解答题数,未审题数,图片题数,修改否,信誉度,虚拟金,上传数,下载数,审核员,审核日期,备注 from 试卷库");

} // namespace

QString PaperWindowSql(bool onePaper)
{
    // PaperColumns ends without a blank, so each suffix has to begin with one.
    return onePaper ? PaperColumns + QStringLiteral(" where 编号 = ?") : PaperColumns + QStringLiteral(" Order by 排序");
}

bool ReadLocalPaperList(db::Recordset& papers, QString* error)
{
    try {
        // The caller's recordset is assigned only when the query succeeds; after a failure it
        // holds what it held before.
        papers = openLocal().query(PaperListSql());
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ReadLocalPaperList", e);
        if (error)
            *error = e.description();
        return false;
    }
}

bool DeletePaperWithQuestions(const QString& paperNo)
{
    // No paper: the questions of no paper are not this paper's to delete.
    if (!SortsAfterBlank(paperNo))
        return false;
    try {
        db::Connection c = openLocal();
        // Declared after the connection so that it is destroyed before it, also when a statement
        // throws.
        db::Transaction t(c);
        c.execute(QStringLiteral("DELETE FROM 总题库 WHERE 试卷号 = ?"), {paperNo});
        c.execute(QStringLiteral("DELETE FROM 试卷库 WHERE 编号 = ?"), {paperNo});
        c.execute(QStringLiteral("Delete From 考题库 where ( 考试人 > '')"));
        t.commit();
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "DeletePaperWithQuestions", e);
        return false;
    }
}

bool MakePaperCurrent(const QString& paperNo)
{
    // The database is written first, so the number in memory never runs ahead of the stored one.
    if (!SetUserPaper(LocalDbPath, LocalDbPassword, CurrentUser.用户号, paperNo))
        return false;
    CurrentUser.试卷号 = paperNo;
    LoadCurrentPaper(CurrentUser.试卷号);
    return true;
}

QList<QPair<QString, QString>> PaperCodeAssignments(const PaperCodes& codes)
{
    // Being unconditional, this entry also guarantees that the SET list built in
    // SetQuestionCodesFromPaper is not empty.
    QList<QPair<QString, QString>> assignments{{QStringLiteral("位置"), TrimBlanks(codes.位置)}};
    const QPair<QString, QString> optional[] = {
        {QStringLiteral("阶段"), TrimBlanks(codes.阶段)},
        {QStringLiteral("类别"), TrimBlanks(codes.类别)},
        {QStringLiteral("性质"), TrimBlanks(codes.性质)},
        {QStringLiteral("难度"), TrimBlanks(codes.难度)},
    };
    for (const auto& a : optional) {
        if (SortsAfterBlank(a.second))
            assignments << a;
    }
    return assignments;
}

bool SetQuestionCodesFromPaper(const QString& paperNo, const PaperCodes& codes)
{
    if (!SortsAfterBlank(paperNo))
        return false;
    QStringList sets;
    db::Params values;
    // Columns and values grow in step, since the placeholders are filled by position. With only 位置
    // and 类别 set, the text is "位置 = ?, 类别 = ?" and the paper number, added last, fills the WHERE.
    for (const auto& [column, code] : PaperCodeAssignments(codes)) {
        sets << column + QStringLiteral(" = ?");
        values << code;
    }
    values << paperNo;
    try {
        db::Connection c = openLocal();
        c.execute(QStringLiteral("UPDATE 总题库 SET ") + sets.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE 试卷号 = ?"),
                  values);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SetQuestionCodesFromPaper", e);
        return false;
    }
}

QString CleanPaperOrder(const QString& text)
{
    // Normalizing comes first, so that full-width digits are already plain when the number is
    // read.
    return NumberText(LeadingNumber(NormalizeInputText(text)));
}

QString CleanPaperCount(const QString& text)
{
    // Here the leading number is cut out first and then normalized, and it stays text throughout;
    // the empty case is therefore handled separately.
    const QString cleaned = NormalizeInputText(LeadingNumberText(text));
    return cleaned.isEmpty() ? QStringLiteral("0") : cleaned;
}
