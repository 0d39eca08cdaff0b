#include "core/VokLocal.h"

#include "platform/ui/Clock.h"
#include "LocalAccess.h"
#include "core/VokMain.h"
#include "platform/db/DbLog.h"

#include <QRandomGenerator>

#include <algorithm>
#include <chrono>

using namespace core_detail;

namespace {

const QString MockTestMarker = QStringLiteral("模拟考试");

// A single-precision value in [0, 1): 24 random bits are exact in a float.
float drawKey(QRandomGenerator& rng)
{
    return static_cast<float>(rng.bounded(1u << 24)) / static_cast<float>(1u << 24);
}

void clearMockTestOn(db::Connection& c, const QString& userNo)
{
    c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 = ?"), {userNo});
    c.execute(QStringLiteral("UPDATE 用户表 SET 已用分钟 = 0, 考题号 = '' WHERE 用户号 = ?"), {userNo});
}

} // namespace

int ShuffleQuestions(const ScopeClause& scope)
{
    try {
        db::Connection c = openLocal();
        const db::Recordset rows =
            c.query(QStringLiteral("SELECT rowid FROM 总题库") + scope.whereClause(), scope.params());
        const int n = rows.RecordCount();
        if (n == 0)
            return 0;

        const auto seed = std::chrono::system_clock::now().time_since_epoch().count();
        QRandomGenerator rng(static_cast<quint32>(seed ^ (seed >> 32)));

        db::Recordset rs = rows;
        const bool ok = walkInTransaction(c, [&] {
            for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
                c.execute(QStringLiteral("UPDATE 总题库 SET 随机数 = ? WHERE rowid = ?"),
                          {static_cast<double>(drawKey(rng)), rs.value(0)});
            }
        });
        return ok ? n : -1;
    } catch (const db::Error& e) {
        db::logFault(lcLocalDb(), "ShuffleQuestions", e);
        return -1;
    }
}

bool BuildMockTest(const ScopeClause& scope, int size)
{
    const int count = std::clamp(size, 15, 120);
    ShuffleQuestions(scope);   // a failed shuffle still leaves keys to draw by

    const QString userNo = CurrentUser.用户号;
    try {
        db::Connection c = openLocal();
        // The old test is replaced only when the new one is written whole.
        db::Transaction t(c);
        clearMockTestOn(c, userNo);

        db::Params params{userNo, ui::now()};
        params += scope.params();
        params << count;
        c.execute(QStringLiteral("INSERT INTO 考题库 (发表号, 考类, 考试人, 性质, 正确答案, 考试回答, 答题秒数, 得分数,"
                                 " 考试得分, 考试时间, 标记人, 附加)"
                                 " SELECT 发表号, '无', ?, 性质, 答案, '', 答题秒数, 得分数, 0, ?, '', ''"
                                 " FROM 总题库")
                      + scope.whereClause() + QStringLiteral(" ORDER BY 随机数 LIMIT ?"),
                  params);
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
