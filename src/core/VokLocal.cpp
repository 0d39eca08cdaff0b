// Small single-purpose routines on the local bank.
#include "core/VokLocal.h"

#include "LocalAccess.h"
#include "platform/db/DbLog.h"

using namespace core_detail;

// The result comes from the number of rows changed, so an unknown user number gives false just as
// a failed write does. The password is stored exactly as passed.
bool SetLocalPassword(const QString& userNo, const QString& password)
{
    try {
        // The provider's default time-out: the routine sets none of its own.
        db::Connection c = openLocal(30);
        return c.execute(QStringLiteral("UPDATE 用户表 SET 密码 = ? WHERE 用户号 = ?"), {password, userNo}) > 0;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SetLocalPassword", e);
        return false;
    }
}

// Empty for a missing paper, for a paper without an owner and for a failure alike; only the log
// tells the last case apart.
QString GetPaperOwner(const QString& paperNo)
{
    try {
        db::Connection c = openLocal();
        db::Recordset rs = c.query(QStringLiteral("SELECT 用户号 FROM 试卷库 WHERE 编号 = ?"), {paperNo});
        if (rs.RecordCount() == 0)
            return {};
        rs.MoveFirst();
        return rs.text(QStringLiteral("用户号"));
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "GetPaperOwner", e);
        return {};
    }
}

QDateTime GetPaperAuditDate(const QString& paperNo)
{
    // One fallback serves a missing paper, a failed read and, through readDate, a row whose date
    // cannot be used. Callers get a valid date in each case and must treat this one as "not
    // known".
    const QDateTime none(QDate(2000, 1, 1), QTime(0, 0, 0));
    try {
        db::Connection c = openLocal();
        db::Recordset rs = c.query(QStringLiteral("SELECT 审核日期 FROM 试卷库 WHERE 编号 = ?"), {paperNo});
        if (rs.RecordCount() == 0)
            return none;
        rs.MoveFirst();
        return readDate(rs, QStringLiteral("审核日期"), none);
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "GetPaperAuditDate", e);
        return none;
    }
}

namespace {

// The counters of 总题库 live in a table of their own, where the reset
// changes the selected rows that are not at 0 already.
void resetQuestionCounts(db::Connection& c, const QString& condition, const QVector<QVariant>& values)
{
    // IS NOT also matches a counter without value, which "<> 0" would pass over, so NULL becomes 0
    // too. The parentheses keep the OR together when the branch below appends its AND.
    const QString reset = QStringLiteral("UPDATE ") + QuestionCountTable
        + QStringLiteral(" SET 答题数 = 0, 答对数 = 0 WHERE (答题数 IS NOT 0 OR 答对数 IS NOT 0)");
    if (!condition.isEmpty()) {
        // The condition is written for the columns of 总题库, which the counter table lacks. It
        // therefore selects 发表号 there, and the scope table turns those into the 题号 that the
        // counters are keyed by.
        c.execute(reset + QStringLiteral(" AND 题号 IN (SELECT 题号 FROM ") + QuestionScopeTable
                      + QStringLiteral(" WHERE 发表号 IN (SELECT 发表号 FROM 总题库 WHERE ") + condition
                      + QStringLiteral("))"),
                  values);
        return;
    }
    rewriteWholeTable(c, QuestionCountTable, reset);
}

} // namespace

// The condition goes into the SQL as text, while its variable parts belong in values, in
// placeholder order. The same condition and values are used twice: to test for a selected row,
// then to reset.
bool ResetAnswerCounts(const QString& table, const QString& condition, const QVector<QVariant>& values)
{
    // A table name cannot be bound to a placeholder, so it is checked before it is joined into the
    // SQL.
    if (!isPlainName(table))
        return false;
    // A condition of blanks alone counts as none; otherwise the statement would end in a bare
    // WHERE and fail.
    const bool everyRow = condition.trimmed().isEmpty();
    const QString where = everyRow ? QString() : QStringLiteral(" WHERE ") + condition;
    try {
        db::Connection c = openLocal();
        // The number of rows changed cannot answer whether any were selected, because the reset of
        // 总题库 skips rows already at 0: five selected questions all at 0 change no row, yet the
        // result must be true.
        if (!c.scalar(QStringLiteral("SELECT 1 FROM ") + table + where + QStringLiteral(" LIMIT 1"), values).isValid())
            return false;
        if (table == QuestionTable)
            resetQuestionCounts(c, everyRow ? QString() : condition, values);
        else
            c.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET 答题数 = 0, 答对数 = 0") + where, values);
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ResetAnswerCounts", e);
        return false;
    }
}

bool RecordExists(const QString& table, const QString& column, const QString& value)
{
    if (!isPlainName(table) || !isPlainName(column))
        return false;
    try {
        db::Connection c = openLocal(30);
        // Selecting the constant 1 instead of the column makes a valid result mean just that a row
        // was found.
        const db::Value found = c.scalar(
            QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + column + QStringLiteral(" = ? LIMIT 1"),
            {value});
        return found.isValid();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "RecordExists", e);
        return false;
    }
}

namespace {

// The query without a final ORDER BY at its outermost level (one followed by
// no LIMIT): the order changes no count, and the engine would otherwise sort
// every row of the scope just to count them.
QString withoutFinalOrder(const QString& query)
{
    // One pass tracks the open quote and the bracket depth, so an ORDER BY inside a text or a
    // subquery is passed over. For "SELECT a FROM t ORDER BY a" orderAt becomes 15 and the result
    // is "SELECT a FROM t".
    int depth = 0;
    int orderAt = -1;
    QChar quote;
    for (int i = 0; i < query.size(); ++i) {
        const QChar ch = query.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a text closes it here and the next character opens it again,
            // so the state stays right.
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            // The match needs single blanks, as in " ORDER BY". An order written with a line break
            // stays in the query, which costs a sort but leaves the count right.
            --depth;
        } else if (depth == 0 && query.mid(i, 9).compare(QLatin1String(" ORDER BY"), Qt::CaseInsensitive) == 0) {
            orderAt = i;
        } else if (depth == 0 && orderAt >= 0
                   && query.mid(i, 6).compare(QLatin1String(" LIMIT"), Qt::CaseInsensitive) == 0) {
            // Cutting at the order would drop the LIMIT behind it as well: a query limited to 10
            // of 50 rows would then count 50.
            return query;
        }
    }
    return orderAt >= 0 && quote.isNull() ? query.left(orderAt) : query;
}

} // namespace

// The query becomes a subquery, so it must be a single SELECT without a closing semicolon. The
// order that is cut off must hold no placeholder, since values is passed on whole.
int CountRows(const QString& query, const QVector<QVariant>& values)
{
    try {
        db::Connection c = openLocal();
        // Counting in the engine spares reading the rows (the study query
        // carries every rich text of the scope).
        const db::Value n = c.scalar(
            QStringLiteral("SELECT COUNT(*) FROM (") + withoutFinalOrder(query) + QStringLiteral(") AS brx_rows"), values);
        return n.toInt();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "CountRows", e);
        return -1;
    }
}

int CountRows(const QueryText& query)
{
    return CountRows(query.sql, query.values);
}

// Without the final order the engine can stop at the first row instead of sorting them all. Use
// CountRows where an error must be told from an empty result, as it returns -1.
bool HasRows(const QueryText& query)
{
    try {
        db::Connection c = openLocal();
        return c.scalar(QStringLiteral("SELECT 1 FROM (") + withoutFinalOrder(query.sql)
                            + QStringLiteral(") AS brx_rows LIMIT 1"),
                        query.values)
            .isValid();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "HasRows", e);
        return false;
    }
}

bool CountAnswer(const QString& dbPath, const QString& password, const QString& table,
                 const QString& questionId, bool right)
{
    if (!isPlainName(table))
        return false;
    // 总题库's counters are written in their own table, whatever else the
    // question holds (texts, pictures).
    const QString target = table == QuestionTable ? QuestionCountTable : table;
    // Counters of 总题库 are keyed by 题号, so the question's identifier is translated first; in other
    // tables 发表号 is compared directly. Either way questionId is the second value bound, after the
    // right/wrong flag.
    const QString row = table == QuestionTable ? QStringLiteral("题号 = ") + QuestionKeyOfId : QStringLiteral("发表号 = ?");
    try {
        db::Connection c = openLocalFile(dbPath, password);
        // A count without value stays without value (NULL + 1 is NULL).
        const int changed = c.execute(
            QStringLiteral("UPDATE ") + target
                + QStringLiteral(" SET 答题数 = 答题数 + 1, 答对数 = CASE WHEN ? <> 0 THEN 答对数 + 1 ELSE 答对数 END"
                                 " WHERE ")
                + row,
            {right ? 1 : 0, questionId});
        return changed > 0;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "CountAnswer", e);
        return false;
    }
}

// Writes the bank at dbPath only; the current user in memory keeps its paper. False also when the
// user has no row there.
bool SetUserPaper(const QString& dbPath, const QString& password, const QString& userNo, const QString& paperNo)
{
    try {
        db::Connection c = openLocalFile(dbPath, password);
        return c.execute(QStringLiteral("UPDATE 用户表 SET 试卷号 = ? WHERE 用户号 = ?"), {paperNo, userNo}) > 0;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SetUserPaper", e);
        return false;
    }
}

bool SaveUsedMinutes(int minutes)
{
    try {
        db::Connection c = openLocal();
        // The number of rows changed is not looked at: true means that the statement ran, even if
        // CurrentUser has no row. The minutes held in CurrentUser are not touched here.
        c.execute(QStringLiteral("UPDATE 用户表 SET 已用分钟 = ? WHERE 用户号 = ?"), {minutes, CurrentUser.用户号});
        return true;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SaveUsedMinutes", e);
        return false;
    }
}
