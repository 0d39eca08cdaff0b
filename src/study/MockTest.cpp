/*
 * Reads a user's test rows joined with their questions, stores answers and marks, and sums up the
 * result. The open call runs one joined query and binds its columns to two tables, so that an edit
 * of the current row can reach both. SaveAnswer and SaveMark hand their edits to writeRow, which
 * puts each into one transaction; both throw when nothing is open. Saving and summing share
 * MockAnswerMatches, so they judge an answer by the same rule.
 */
#include "study/MockTest.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokNumber.h"
#include "platform/ui/Clock.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace {

struct SourceColumn {
    const char16_t* table;
    const char16_t* column;
};

// An entry for 总题库 is used twice by buildQuery, in the outer select and in the inner column list,
// so a new question column needs adding only here.
constexpr SourceColumn Columns[] = {
    {u"考题库", u"主键"},   {u"考题库", u"考类"},   {u"考题库", u"考试人"}, {u"考题库", u"考试回答"},
    {u"考题库", u"考试得分"}, {u"考题库", u"考试时间"}, {u"考题库", u"标记人"}, {u"考题库", u"附加"},
    {u"考题库", u"发表号"}, {u"总题库", u"用户号"}, {u"总题库", u"表情号"}, {u"总题库", u"信誉度"},
    {u"总题库", u"位置"},   {u"总题库", u"阶段"},   {u"总题库", u"类别"},   {u"总题库", u"性质"},
    {u"总题库", u"难度"},   {u"总题库", u"试卷号"}, {u"总题库", u"问题"},   {u"总题库", u"选A"},
    {u"总题库", u"选B"},    {u"总题库", u"选C"},    {u"总题库", u"选D"},    {u"总题库", u"选E"},
    {u"总题库", u"图片"},   {u"总题库", u"答案"},   {u"总题库", u"解答"},   {u"总题库", u"图片2"},
    {u"总题库", u"虚拟金"}, {u"总题库", u"答对数"}, {u"总题库", u"答题数"}, {u"总题库", u"得分数"},
};

const QString TestTable = QStringLiteral("考题库");
const QString QuestionTable = QStringLiteral("总题库");

QString buildQuery()
{
    QStringList select;
    // The inner select needs 发表号 for the join, and Columns lists it only under 考题库, so it is put
    // in by hand.
    QStringList questionColumns{QStringLiteral("发表号")};
    for (const SourceColumn& c : Columns) {
        const QString table = QString::fromUtf16(c.table);
        const QString column = QString::fromUtf16(c.column);
        // The alias gives the bare name by which value() finds a column: 总题库.问题 becomes "总题库.问题 AS
        // 问题".
        select << table + QLatin1Char('.') + column + QStringLiteral(" AS ") + column;
        if (table == QuestionTable)
            questionColumns << column;
    }
    // A row without its question has NULL from the join, so this gives 0 for it and 1 otherwise.
    // Its 性质 is NULL as well, and SQLite sorts NULL first, so such rows lead the test.
    select << QStringLiteral("总题库.发表号 IS NOT NULL AS 有试题");
    // 总题库 is a view, and SQLite reads a view on the right of a LEFT JOIN
    // whole: the test's own questions are picked out of it first.
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM 考题库 LEFT JOIN (SELECT ")
           + questionColumns.join(QStringLiteral(", "))
           + QStringLiteral(" FROM 总题库 WHERE 发表号 IN (SELECT 发表号 FROM 考题库 WHERE 考试人 = ?1)) AS 总题库"
                            " ON 总题库.发表号 = 考题库.发表号"
                            " WHERE 考题库.考试人 = ?1"
                            " ORDER BY abs(总题库.性质), 考题库.主键 LIMIT ")
           + QString::number(MockTestRows::MaxRows);
}

// Runs an edit of the current row and writes it, all or nothing: a failure
// anywhere rolls the bank back and puts the row's values back as they were.
template <class Edit>
void writeRow(db::Connection& conn, db::Recordset& rows, Edit edit)
{
    // One Update may write to both bound tables, and the transaction keeps the answer and the
    // question's counters together.
    db::Transaction t(conn);
    bool written = false;
    try {
        edit();
        rows.Update();
        written = true;
        t.commit();
    } catch (const db::Error&) {
        if (rows.editing())
            rows.CancelUpdate();
        else if (written)
            rows.Requery();   // written but not committed: read back what the bank holds
        throw;
    }
}

} // namespace

const QString& MockTestRows::Query()
{
    static const QString query = buildQuery();
    return query;
}

void MockTestRows::open(const QString& connStr, const QString& userNo)
{
    close();
    // Connection and rows are built in locals and moved into the members only when everything has
    // worked. A failure therefore leaves the object closed, since the earlier recordset is already
    // gone.
    db::Connection conn = db::Connection::open(connStr);
    // The single value serves both ?1 places in the query.
    db::Recordset rows = conn.query(Query(), {userNo});
    // Each binding names a table's key and the columns written back to it. The saves below set no
    // column outside these two lists.
    rows.bindTable(TestTable, QStringLiteral("主键"),
                   {QStringLiteral("考试回答"), QStringLiteral("标记人"), QStringLiteral("考试得分"),
                    QStringLiteral("考试时间")});
    rows.bindTable(QuestionTable, QStringLiteral("发表号"), {QStringLiteral("答对数"), QStringLiteral("答题数")});
    m_conn.emplace(std::move(conn));
    m_rows = std::move(rows);
}

void MockTestRows::close()
{
    // The recordset goes first because it came from the connection.
    m_rows = db::Recordset();
    m_conn.reset();
}

QVariant MockTestRows::value(const QString& column) const
{
    // An unknown column name also gives Null here instead of reaching the recordset.
    if (m_rows.isBOF() || m_rows.isEOF() || m_rows.fieldIndex(column) < 0)
        return {};
    return m_rows.value(column);
}

QString MockTestRows::text(const QString& column) const
{
    return BoundText(value(column));
}

bool MockTestRows::hasQuestion() const
{
    return value(QStringLiteral("有试题")).toInt() != 0;
}

bool MockTestRows::SaveAnswer(const QString& answer)
{
    if (!m_conn)
        throw db::Error(QStringLiteral("模拟考试记录集没有打开。"));
    // The verdict is taken before the edit starts, and a question without a stored 答案 counts as
    // answered wrongly.
    const bool right = MockAnswerMatches(answer, value(QStringLiteral("答案")));
    writeRow(*m_conn, m_rows, [&] {
        // With 得分数 2, 答对数 3 and 答题数 5, a right answer stores 考试得分 2 and the counters 4 and 6; a
        // wrong one stores 0 and leaves 3 and 6. Every save counts, also a second one on the same
        // row.
        const QString rightCount = QStringLiteral("答对数");
        const QString answerCount = QStringLiteral("答题数");
        m_rows.setValue(QStringLiteral("考试回答"), answer);
        m_rows.setValue(QStringLiteral("标记人"), QStringLiteral(""));
        m_rows.setValue(QStringLiteral("考试得分"), right ? m_rows.toDouble(QStringLiteral("得分数")) : 0.0);
        if (right)
            m_rows.setValue(rightCount, m_rows.toInt(rightCount) + 1);
        m_rows.setValue(answerCount, m_rows.toInt(answerCount) + 1);
        m_rows.setValue(QStringLiteral("考试时间"), ui::now());
    });
    return right;
}

void MockTestRows::SaveMark(const QString& userNo)
{
    if (!m_conn)
        throw db::Error(QStringLiteral("模拟考试记录集没有打开。"));
    writeRow(*m_conn, m_rows, [&] { m_rows.setValue(QStringLiteral("标记人"), userNo); });
}

bool MockAnswerMatches(const QVariant& given, const QVariant& right)
{
    // Null turns into "" as text, so without this test two missing values would count as a match.
    if (!given.isValid() || given.isNull() || !right.isValid() || right.isNull())
        return false;
    return given.toString() == right.toString();
}

void ForEachMockRow(db::Recordset& rows, const std::function<void(int n)>& visit)
{
    // With no rows there is neither a visit nor a notification.
    const int count = rows.RecordCount();
    if (count < 1)
        return;
    // Whoever shows the rows hears only of the row the walk ends on, also
    // when a value cannot be read on the way.
    struct Quiet {
        db::Recordset& rows;
        std::function<void()> notify = std::exchange(rows.onMoveComplete, nullptr);
        ~Quiet()
        {
            rows.onMoveComplete = notify;
            if (notify)
                notify();
        }
    } quiet{rows};
    rows.MoveFirst();
    for (int n = 1; n <= count; ++n) {
        visit(n);
        // No move follows the last visit, which keeps the recordset on the last row instead of
        // past it: three rows mean three visits and two moves.
        if (n < count)
            rows.MoveNext();
    }
}

MockTestScore SumMockTest(db::Recordset& rows, QVector<bool>* rightRows)
{
    MockTestScore result;
    if (rightRows)
        rightRows->clear();
    ForEachMockRow(rows, [&](int) {
        const bool present = rows.toFlag(QStringLiteral("有试题"));
        if (present) {
            result.total += rows.toDouble(QStringLiteral("得分数"));
            result.score += rows.toDouble(QStringLiteral("考试得分"));
        }
        // A value is appended for deleted questions too, so index i always belongs to row i + 1.
        // The blank test keeps an unanswered row from counting as right when the stored answer is
        // blank as well.
        if (rightRows) {
            const QVariant given = rows.value(QStringLiteral("考试回答"));
            rightRows->append(present && SortsAfterBlank(given.toString())
                              && MockAnswerMatches(given, rows.value(QStringLiteral("答案"))));
        }
    });
    return result;
}

QString MockTestResultText(const MockTestScore& result)
{
    // The fallback avoids a division by zero and also appears in the text as the total. A score of
    // 45 out of 60 gives 45 / 60 * 100, shown as 75.00.
    const double total = result.total > 0 ? result.total : 100;
    return QStringLiteral("考试得分：【") + NumberText(result.score) + QStringLiteral("分】，总分：【")
           + NumberText(total) + QStringLiteral("分】。\r\n\r\n----> 百分制成绩为：【")
           + FixedText(result.score / total * 100, 2) + QStringLiteral("分】。");
}

bool HandInMockTest()
{
    return SetUserExamQuestion(QStringLiteral(""));
}
