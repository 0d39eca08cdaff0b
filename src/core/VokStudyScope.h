// The scope of study and mock tests on the local 总题库, and the orderings of
// the study query.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The scope as a condition on the rows of 总题库: one '?' per value, the
// values in placeholder order. An empty condition is the whole bank. It names
// only the scope columns 试卷号, 位置, 阶段 and 类别, which the bulk routines
// find in 总题库's scope table as well.
struct ScopeClause {
    QString condition;
    QStringList values;

    bool isWholeBank() const { return condition.isEmpty(); }
    // " WHERE <condition>", or nothing for the whole bank.
    QString whereClause() const;
    // The values as query parameters.
    QVector<QVariant> params() const;
};

// The current paper when one is set; otherwise prefix matches on the current
// user's 位置, 阶段 and 类别 codes; otherwise the whole bank. Reads only
// CurrentUser.
ScopeClause BuildScopeWhere();

// " Order by <list> " for a study-order word ("顺序", "难点", "随机" …) or
// its digit; empty text when the word gives no ordering.
QString BuildStudyOrder(const QString& word);

// A LIKE pattern that matches every text beginning with `prefix`, for
// "LIKE ? ESCAPE '\'": the prefix's own wildcards and escape characters are
// escaped, then "%" is appended.
QString LikePrefixPattern(const QString& prefix);
