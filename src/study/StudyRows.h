// The study window's read-only recordset on the study query. It behaves as a
// static snapshot of the query's rows (order, row count and the answer
// counters as they were when it opened) without holding every row in
// memory: opening reads the identifiers and counters of all rows in the
// query's order, and a row's other columns are read from 总题库 by its
// identifier when the recordset moves onto it. A bank of 100,000 questions
// so opens without reading 100,000 rich texts.
//
// The study query is a query on 总题库 of the form
//   SELECT <columns> FROM 总题库 [WHERE …] [ORDER BY …]
// with '?' placeholders for its values.
#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The query that reads the identifiers and answer counters of the study
// query's rows in its order: its column list replaced. Empty text when the
// query is not of the form above.
QString StudyKeyQuery(const QString& studySql);

class StudyRows {
public:
    // The columns of a row, in the study query's order: 用户号, 表情号, 信誉度,
    // 位置, 阶段, 类别, 性质, 难度, 排序, 发表号, 试卷号, 问题, 选A … 选E, 图片,
    // 答案, 解答, 图片2, 虚拟金, 答对数, 答题数, 得分数.
    static const QStringList& Columns();

    // Opens on a connection of its own, which it keeps until closed, and
    // stands before the first row. Throws db::Error when the query cannot
    // run or is not a study query.
    void open(const QString& connStr, const QString& studySql, const QVector<QVariant>& params);
    void close();
    bool isOpen() const { return m_conn.has_value(); }

    int RecordCount() const { return int(m_keys.size()); }
    bool isBOF() const { return m_pos < 0 || m_keys.isEmpty(); }
    bool isEOF() const { return m_pos >= m_keys.size() || m_keys.isEmpty(); }
    // 1 for the first row; 0 before the first or past the last.
    int AbsolutePosition() const;

    // Moves and reads the row moved onto. A row that cannot be read throws
    // db::Error and leaves the recordset where it was. MoveNext past the end
    // and MovePrevious before the start do nothing.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Onto the row at a 1-based position (past the end for one beyond it).
    void setAbsolutePosition(int position);

    // The current row's value of a column (names as in Columns(), any case);
    // Null before the first row, past the last, and for an unknown column.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const;

    // After every completed move, as the snapshot's MoveComplete.
    std::function<void()> onMoveComplete;

private:
    struct Key {
        QString id;
        QVariant rightCount;
        QVariant answerCount;
    };

    void moveTo(int pos);
    QVector<QVariant> readRow(const Key& key);

    std::optional<db::Connection> m_conn;
    QVector<Key> m_keys;
    QVector<QVariant> m_row;
    int m_pos = -1;
};
