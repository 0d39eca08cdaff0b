/*
 * Lets the study window walk through a query's rows while holding only each row's key and counters
 * plus one full row. The open call turns the query into a key query and reads all keys in order;
 * every move then ends in moveTo, which has readRow fetch the row by its key. value and text
 * answer from that row, which is empty when none is current. m_pos runs from -1, before the first
 * row, to the number of keys, past the last.
 */
#include "study/StudyRows.h"

#include <QRegularExpression>

namespace {

const QString IdColumn = QStringLiteral("发表号");
const QString RightCountColumn = QStringLiteral("答对数");
const QString AnswerCountColumn = QStringLiteral("答题数");

// The select list is Columns() itself, so result column i is Columns()[i]; readRow copies by index
// and relies on this.
QString rowQuery()
{
    return QStringLiteral("SELECT ") + StudyRows::Columns().join(QStringLiteral(", "))
           + QStringLiteral(" FROM 总题库 WHERE 发表号 = ?");
}

} // namespace

QString StudyKeyQuery(const QString& studySql)
{
    // The column list runs from SELECT to the first FROM: the study
    // columns are plain names, so no FROM can stand inside it.
    static const QRegularExpression head(QStringLiteral("^\\s*select\\s+.+?\\s+from\\s+"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = head.match(studySql);
    if (!match.hasMatch())
        return {};
    // All that follows FROM is kept, so the caller's parameters still fit the placeholders.
    // "SELECT 问题 FROM 总题库 WHERE 类别 = ?" becomes "SELECT 发表号, 答对数, 答题数 FROM 总题库 WHERE 类别 = ?".
    return QStringLiteral("SELECT 发表号, 答对数, 答题数 FROM ") + studySql.mid(match.capturedEnd());
}

const QStringList& StudyRows::Columns()
{
    static const QStringList columns = {
        QStringLiteral("用户号"), QStringLiteral("表情号"), QStringLiteral("信誉度"), QStringLiteral("位置"),
        QStringLiteral("阶段"),   QStringLiteral("类别"),   QStringLiteral("性质"),   QStringLiteral("难度"),
        QStringLiteral("排序"),   QStringLiteral("发表号"), QStringLiteral("试卷号"), QStringLiteral("问题"),
        QStringLiteral("选A"),    QStringLiteral("选B"),    QStringLiteral("选C"),    QStringLiteral("选D"),
        QStringLiteral("选E"),    QStringLiteral("图片"),   QStringLiteral("答案"),   QStringLiteral("解答"),
        QStringLiteral("图片2"),  QStringLiteral("虚拟金"), QStringLiteral("答对数"), QStringLiteral("答题数"),
        QStringLiteral("得分数"),
    };
    return columns;
}

void StudyRows::open(const QString& connStr, const QString& studySql, const QVector<QVariant>& params)
{
    // The old rows are dropped before the new query is checked, so a rejected query leaves the
    // object closed.
    close();
    const QString keyQuery = StudyKeyQuery(studySql);
    if (keyQuery.isEmpty())
        throw db::Error(QStringLiteral("学习查询不是对总题库的查询。"));

    db::Connection conn = db::Connection::open(connStr);
    db::Recordset keys = conn.query(keyQuery, params);
    // Keys are gathered in a local first; an error while reading them leaves the members in their
    // closed state.
    QVector<Key> read;
    read.reserve(keys.RecordCount());
    for (keys.MoveFirst(); !keys.isEOF(); keys.MoveNext())
        read.append({keys.text(IdColumn), keys.value(RightCountColumn), keys.value(AnswerCountColumn)});

    m_conn.emplace(std::move(conn));
    m_keys = std::move(read);
    // No row is read yet and onMoveComplete is not called: the caller has to move first.
    m_pos = -1;
}

void StudyRows::close()
{
    m_conn.reset();
    m_keys.clear();
    m_row.clear();
    m_pos = -1;
}

int StudyRows::AbsolutePosition() const
{
    return isBOF() || isEOF() ? 0 : m_pos + 1;
}

void StudyRows::MoveFirst()
{
    moveTo(0);
}

void StudyRows::MoveLast()
{
    // Without keys this asks for -1, which moveTo treats as before the first row.
    moveTo(int(m_keys.size()) - 1);
}

void StudyRows::MoveNext()
{
    // From the last row this still moves once, to past the end, and notifies; a further call does
    // neither.
    if (!isEOF())
        moveTo(m_pos + 1);
}

void StudyRows::MovePrevious()
{
    if (!isBOF())
        moveTo(m_pos - 1);
}

void StudyRows::setAbsolutePosition(int position)
{
    // With 10 rows, position 0 becomes index -1, 1 becomes 0, and both 11 and 50 become 10, which
    // is past the end.
    moveTo(qBound(0, position, int(m_keys.size()) + 1) - 1);
}

void StudyRows::moveTo(int pos)
{
    const int count = int(m_keys.size());
    if (pos >= 0 && pos < count) {
        // The row is read before m_pos changes, so if readRow throws, the old row and position
        // stay and nobody is notified.
        m_row = readRow(m_keys.at(pos));
        m_pos = pos;
    } else {
        m_row.clear();
        m_pos = pos < 0 ? -1 : count;
    }
    if (onMoveComplete)
        onMoveComplete();
}

QVector<QVariant> StudyRows::readRow(const Key& key)
{
    if (!m_conn)
        throw db::Error(QStringLiteral("学习记录集没有打开。"));
    // The row is queried afresh on each move, so texts edited since opening appear when it is
    // visited again, unlike the counters.
    const db::Recordset rs = m_conn->query(rowQuery(), {key.id});
    const QStringList& columns = Columns();
    QVector<QVariant> row(columns.size());
    if (rs.RecordCount() > 0) {
        for (int i = 0; i < columns.size(); ++i)
            row[i] = rs.value(i);
    } else {
        // A question deleted since the recordset opened shows empty.
        row[columns.indexOf(IdColumn)] = key.id;
    }
    // The counters as the snapshot read them: answers given in this window
    // are counted in the bank, not on screen.
    row[columns.indexOf(RightCountColumn)] = key.rightCount;
    row[columns.indexOf(AnswerCountColumn)] = key.answerCount;
    return row;
}

QVariant StudyRows::value(const QString& column) const
{
    if (m_row.isEmpty())
        return {};
    const QStringList& columns = Columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_row.at(i);
    }
    return {};
}

QString StudyRows::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isValid() ? v.toString() : QString();
}
