// The scope of study and mock tests on the local 总题库, the orderings of
// the study query, and the query builders of the lists the windows show.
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

// A query with the values of its placeholders, as the windows hand it to
// CountRows or to a recordset of their own.
struct QueryText {
    QString sql;
    QVector<QVariant> values;
};

// The study query of the three study commands: the 25 columns the study
// window reads from 总题库, the scope as its WHERE part and the ordering of
// the order word (BuildStudyOrder).
QueryText BuildStudyQuery(const ScopeClause& scope, const QString& orderWord);
// The user's stored mock test: the user's rows of 考题库.
QueryText BuildStoredMockTestQuery(const QString& userNo);
// The local papers a user may upload: every paper when allPapers (an
// administrator, or a credit level of 8 or more), else the user's own.
QueryText BuildUploadablePapersQuery(const QString& userNo, bool allPapers);
// Every question of the local bank.
QueryText BuildAllQuestionsQuery();

// The bank a paper list reads.
enum class PaperListBank { Local, Central };
// The paper lists of the paper-list, upload and remote paper windows: the
// rows of 试卷库 in 排序 order with 排序, 编号, 名称, 用户号, the names of their
// 位置, 阶段 and 类别 (empty for a code no list holds), 难度, the six kinds'
// counts, 总题数, 未审题数 and 信誉度: 17 columns. The central list adds 下载数
// after 难度, and 虚拟金 and 审核日期 (as yyyy-M-d) at the end, 20 columns,
// and ends after 300 rows. condition: on the columns of 试卷库 (with '?'
// placeholders); empty for every paper.
QString PaperListSql(PaperListBank bank = PaperListBank::Local, const QString& condition = {});

// A LIKE pattern that matches every text beginning with `prefix`, for
// "LIKE ? ESCAPE '\'": the prefix's own wildcards and escape characters are
// escaped, then "%" is appended.
QString LikePrefixPattern(const QString& prefix);
