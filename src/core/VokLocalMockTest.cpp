#include "core/VokLocal.h"

#include "platform/ui/Clock.h"
#include "LocalAccess.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"

#include <algorithm>

using namespace core_detail;

namespace {

const QString MockTestMarker = QStringLiteral("模拟考试");

// The condition "题号 IN (…)" on the rows of the scope's questions in one of
// 总题库's tables; none for the whole bank.
QStringList scopeRows(const ScopeClause& scope)
{
    if (scope.isWholeBank())
        return {};
    return {QStringLiteral("题号 IN (SELECT 题号 FROM ") + QuestionScopeTable + QStringLiteral(" WHERE ") + scope.condition
            + QLatin1Char(')')};
}

QString whereAll(const QStringList& conditions)
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

void clearMockTestOn(db::Connection& c, const QString& userNo)
{
    c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 = ?"), {userNo});
    c.execute(QStringLiteral("UPDATE 用户表 SET 已用分钟 = 0, 考题号 = '' WHERE 用户号 = ?"), {userNo});
}

// No upper bound on the keys a draw looks at.
constexpr double AnyKey = -1;

// Inserts the user's test: the `count` questions of the scope with the lowest
// random keys (below `bound` unless it is AnyKey), in ascending key order.
// The keys are picked among the small rows of the random keys before anything
// else of a question is read. The number of rows inserted.
int insertDraw(db::Connection& c, const ScopeClause& scope, const QString& userNo, int count, double bound)
{
    QStringList conditions = scopeRows(scope);
    db::Params params{userNo, ui::now()};
    params += scope.params();
    if (bound != AnyKey) {
        conditions << QStringLiteral("随机数 < ?");
        params << bound;
    }
    params << count;
    const QString drawn = QStringLiteral("SELECT 题号, 随机数 FROM ") + QuestionKeyTable + whereAll(conditions)
        + QStringLiteral(" ORDER BY 随机数 LIMIT ?");
    return c.execute(QStringLiteral("INSERT INTO 考题库 (发表号, 考类, 考试人, 性质, 正确答案, 考试回答, 答题秒数, 得分数,"
                                    " 考试得分, 考试时间, 标记人, 附加)"
                                    " SELECT f.发表号, '无', ?, f.性质, z.答案, '', z.答题秒数, z.得分数, 0, ?, '', ''"
                                    " FROM (")
                         + drawn + QStringLiteral(") AS d JOIN ") + QuestionScopeTable
                         + QStringLiteral(" AS f ON f.题号 = d.题号 JOIN ") + QuestionBodyTable
                         + QStringLiteral(" AS z ON z.题号 = d.题号 ORDER BY d.随机数"),
                     params);
}

} // namespace

int ShuffleQuestions(const ScopeClause& scope)
{
    // One statement on the small rows of the random keys alone: every row its
    // own draw of 24 random bits, a value in [0, 1) that a float holds exactly.
    const QString sql = QStringLiteral("UPDATE ") + QuestionKeyTable
        + QStringLiteral(" SET 随机数 = (random() & 16777215) / 16777216.0") + whereAll(scopeRows(scope));
    try {
        db::Connection c = openLocal();
        if (scope.isWholeBank())
            return rewriteWholeTable(c, QuestionKeyTable, sql);
        return c.execute(sql, scope.params());
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ShuffleQuestions", e);
        return -1;
    }
}

bool BuildMockTest(const ScopeClause& scope, int size)
{
    const int count = std::clamp(size, 15, 120);
    // A failed shuffle still leaves keys to draw by.
    const int shuffled = ShuffleQuestions(scope);
    // Right after the shuffle the keys are uniform in [0, 1): in a large scope
    // the lowest `count` lie below 4 * count / shuffled but for odds too small
    // to matter, and only those rows need sorting. Should the draw find fewer,
    // it draws again from every key.
    const double bound = shuffled >= 8 * count ? 4.0 * count / shuffled : AnyKey;

    const QString userNo = CurrentUser.用户号;
    try {
        db::Connection c = openLocal();
        // The old test is replaced only when the new one is written whole.
        db::Transaction t(c);
        clearMockTestOn(c, userNo);
        if (insertDraw(c, scope, userNo, count, bound) < count && bound != AnyKey) {
            c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 = ?"), {userNo});
            insertDraw(c, scope, userNo, count, AnyKey);
        }
        c.execute(QStringLiteral("UPDATE 用户表 SET 已用分钟 = 0, 考题号 = ? WHERE 用户号 = ?"), {MockTestMarker, userNo});
        t.commit();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "BuildMockTest", e);
        return false;
    }
    CurrentUser.已用分钟 = 0;
    CurrentUser.考题号 = MockTestMarker;
    return true;
}

bool ClearMockTest()
{
    const QString userNo = CurrentUser.用户号;
    bool ok = true;
    try {
        db::Connection c = openLocal();
        db::Transaction t(c);
        clearMockTestOn(c, userNo);
        t.commit();
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ClearMockTest", e);
        ok = false;
    }
    CurrentUser.已用分钟 = 0;
    CurrentUser.考题号.clear();
    return ok;
}

bool SetUserExamQuestion(const QString& marker)
{
    bool ok = true;
    try {
        db::Connection c = openLocal();
        c.execute(QStringLiteral("UPDATE 用户表 SET 考题号 = ? WHERE 用户号 = ?"), {marker, CurrentUser.用户号});
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "SetUserExamQuestion", e);
        ok = false;
    }
    CurrentUser.考题号 = marker;
    return ok;
}
