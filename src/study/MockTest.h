// The stored mock test below its window: the recordset of the user's 考题库
// rows joined with their questions, the writes of an answer and of a mark,
// the hand-in and the result. The mock-test window works through these, and
// tests and benchmarks call them without a window.
#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class MockTestRows {
public:
    // A test never holds more rows than this.
    static constexpr int MaxRows = 120;

    // The query: at most 120 of the user's 考题库 rows (考试人 the one
    // placeholder) left-joined with 总题库 on 发表号, ordered by the absolute
    // value of the question's kind and then by 主键. Each column keeps its
    // own name; 发表号 is the 考题库 row's, so a row whose question was deleted
    // keeps it, and 有试题 tells whether the question is still there.
    static const QString& Query();

    // Opens on a connection of its own, kept until closed, and stands
    // before the first row. Throws db::Error.
    void open(const QString& connStr, const QString& userNo);
    void close();
    bool isOpen() const { return m_conn.has_value(); }

    db::Recordset& records() { return m_rows; }
    const db::Recordset& records() const { return m_rows; }

    // The current row's value; Null (or "") before the first and past the
    // last row.
    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    // Whether the current row's question is still in 总题库.
    bool hasQuestion() const;

    // Stores an answer on the current row: 考试回答 = the answer, 标记人
    // emptied, 考试得分 = 得分数 when right and 0 otherwise, 考试时间 now on
    // the 考题库 row (by 主键); 答题数 + 1 and, when right, 答对数 + 1 on the
    // 总题库 row (by 发表号). Both rows in one transaction. Gives whether the
    // answer was right. Throws db::Error, and then the bank and the row keep
    // what they held.
    bool SaveAnswer(const QString& answer);
    // Stores 标记人 on the current row's 考题库 row. Throws db::Error, and
    // then the bank and the row keep what they held.
    void SaveMark(const QString& userNo);

private:
    std::optional<db::Connection> m_conn;
    db::Recordset m_rows;
};

// The mock test's answer check: the given answer equals the stored one
// exactly, as stored (no trimming, case counts); no value equals nothing.
bool MockAnswerMatches(const QVariant& given, const QVariant& right);

// The result of a test.
struct MockTestScore {
    double score = 0;   // sum of 考试得分
    double total = 0;   // sum of 得分数
};

// Visits the rows from the first to the last (n = 1 … RecordCount), where it
// leaves the recordset, with one MoveComplete notification at the end rather
// than one per row. Throws db::Error.
void ForEachMockRow(db::Recordset& rows, const std::function<void(int n)>& visit);

// The sums over every row (ForEachMockRow). Rows whose question was deleted
// count 0 in score and total. rightRows, when given, gets per row whether its
// answer is set (after one blank) and right.
MockTestScore SumMockTest(db::Recordset& rows, QVector<bool>* rightRows = nullptr);

// The result box's text: the score and the total in their shortest decimal
// form and the percentage with two decimals; a total not above 0 counts as
// 100.
QString MockTestResultText(const MockTestScore& result);

// Stores the hand-in: the user's 考题号 emptied (CurrentUser's too, also
// when storing fails). False when the bank could not store it.
bool HandInMockTest();
