/*
 * Builds the SQL text and the parameter lists for study, stored tests, uploads and paper lists;
 * nothing here runs a query. BuildScopeWhere turns the paper or the codes of CurrentUser into a
 * ScopeClause, and BuildStudyQuery sets that clause between its fixed column list and the ordering
 * found in StudyOrders. The user's values travel as '?' parameters, so a condition and its values
 * must grow together and in the same order.
 */
#include "core/VokStudyScope.h"

#include "core/VokGeShi.h"
#include "core/VokMain.h"

#include <array>

namespace {

// A row is found by its word or by its digit. Its list goes into the SQL text as it stands, so it
// must stay constant text and never come from input.
struct OrderRow {
    const char16_t* word;
    const char16_t* digit;
    const char16_t* list;
};

// The ordering "任意" draws a pseudo-random number per row from the engine.
constexpr std::array<OrderRow, 8> StudyOrders{{
    {u"----", u"0", u""},
    {u"顺序", u"1", u"排序, 发表号 Asc"},
    {u"题型", u"2", u"性质, 排序 Asc"},
    {u"难点", u"3", u"答对数 Asc, 答题数 Desc"},
    {u"陌生", u"4", u"答题数, 答对数 Asc"},
    {u"用户", u"5", u"发表号 Asc"},
    {u"随机", u"6", u"随机数 Asc"},
    {u"任意", u"7", u"random()"},
}};

} // namespace

QString ScopeClause::whereClause() const
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
}

QVector<QVariant> ScopeClause::params() const
{
    QVector<QVariant> out;
    out.reserve(values.size());
    for (const QString& v : values)
        out.append(v);
    return out;
}

// The prefix "a_1%" becomes "a\_1\%%": only the last "%" is a wildcard. An empty prefix gives "%"
// alone, which matches every text but no NULL.
QString LikePrefixPattern(const QString& prefix)
{
    QString pattern;
    pattern.reserve(prefix.size() + 4);
    for (const QChar c : prefix) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('%');
}

ScopeClause BuildScopeWhere()
{
    ScopeClause scope;
    // A set paper number decides alone: the early return leaves the user's codes out of the
    // condition.
    if (SortsAfterBlank(CurrentUser.试卷号)) {
        scope.condition = QStringLiteral("试卷号 = ?");
        scope.values << TrimBlanks(CurrentUser.试卷号);
        return scope;
    }

    // Codes are matched as stored, not trimmed: a trailing blank must match.
    const std::array<std::pair<const char16_t*, const QString*>, 3> codes{{
        {u"位置", &CurrentUser.位置},
        {u"阶段", &CurrentUser.阶段},
        {u"类别", &CurrentUser.类别},
    }};
    QStringList parts;
    for (const auto& [column, code] : codes) {
        // A skipped code adds neither a condition nor a value, which keeps placeholders and values
        // in step. With 位置 "01" and 类别 "A" set and 阶段 blank, two LIKE parts remain, with the
        // values "01%" and "A%".
        if (!SortsAfterBlank(*code))
            continue;
        parts << QString::fromUtf16(column) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        scope.values << LikePrefixPattern(*code);
    }
    // With no code set the join gives empty text, and that is how the whole bank is expressed.
    scope.condition = parts.join(QStringLiteral(" AND "));
    return scope;
}

QueryText BuildStudyQuery(const ScopeClause& scope, const QString& orderWord)
{
    static const QString selection = QStringLiteral(
        "Select 用户号,表情号,信誉度,位置,阶段,类别,性质,难度,排序,发表号,试卷号,问题,选A,选B,选C,选D,选E,"
        "图片,答案,解答,图片2,虚拟金,答对数,答题数,得分数 from 总题库");
    return {selection + scope.whereClause() + BuildStudyOrder(orderWord), scope.params()};
}

QueryText BuildStoredMockTestQuery(const QString& userNo)
{
    return {QStringLiteral("Select 发表号,考试人 from 考题库 Where 考试人=?"), {userNo}};
}

QueryText BuildUploadablePapersQuery(const QString& userNo, bool allPapers)
{
    if (allPapers)
        return {QStringLiteral("Select 编号 from 试卷库"), {}};
    return {QStringLiteral("Select 编号 from 试卷库 Where 用户号=?"), {userNo}};
}

QueryText BuildAllQuestionsQuery()
{
    return {QStringLiteral("Select 发表号 from 总题库"), {}};
}

QString PaperListSql(PaperListBank bank, const QString& condition)
{
    const bool central = bank == PaperListBank::Central;
    QString sql = QStringLiteral(
        "SELECT 试卷库.排序 AS 排序, 试卷库.编号 AS 编号, 试卷库.名称 AS 名称, 试卷库.用户号 AS 用户号,"
        " 列位置.名称 AS 位置, 列阶段.名称 AS 阶段, 列类别.名称 AS 类别, 试卷库.难度 AS 难度,");
    if (central)
        sql += QStringLiteral(" 试卷库.下载数 AS 下载数,");
    sql += QStringLiteral(" 试卷库.知识题数 AS 知识题数, 试卷库.判断题数 AS 判断题数, 试卷库.单选题数 AS 单选题数,"
                          " 试卷库.多选题数 AS 多选题数, 试卷库.填空题数 AS 填空题数, 试卷库.解答题数 AS 解答题数,"
                          " 试卷库.总题数 AS 总题数, 试卷库.未审题数 AS 未审题数, 试卷库.信誉度 AS 信誉度");
    if (central)
        sql += QStringLiteral(", 试卷库.虚拟金 AS 虚拟金, to_char(试卷库.审核日期, 'YYYY-FMMM-FMDD') AS 审核日期");
    sql += QStringLiteral(
        " FROM ((试卷库 LEFT JOIN 列类别 ON 试卷库.类别 = 列类别.编号)"
        " LEFT JOIN 列阶段 ON 试卷库.阶段 = 列阶段.编号) LEFT JOIN 列位置 ON 试卷库.位置 = 列位置.编号");
    // The condition is pasted in as it is. The values of its placeholders are not returned here,
    // so the caller must bind them itself.
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    sql += QStringLiteral(" ORDER BY 试卷库.排序");
    // The limit applies after the sorting, so the rows kept are the 300 lowest by 排序.
    if (central)
        sql += QStringLiteral(" LIMIT 300");
    return sql;
}

QString BuildStudyOrder(const QString& word)
{
    // The comparison is exact, without trimming. "难点" and "3" both give " Order by 答对数 Asc, 答题数
    // Desc ", while an unknown word falls through to empty text.
    for (const OrderRow& row : StudyOrders) {
        if (word == QString::fromUtf16(row.word) || word == QString::fromUtf16(row.digit)) {
            const QString list = QString::fromUtf16(row.list);
            return SortsAfterBlank(list) ? QStringLiteral(" Order by ") + list + QLatin1Char(' ') : QString();
        }
    }
    return {};
}
