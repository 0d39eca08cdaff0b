// The exam routines on a central bank of 20,000 questions with a category of
// 200 examinees whose condition selects 2,000 of them (100 per set), each
// beside a baseline of plain SQL per examinee on the same server. Needs the
// throwaway PostgreSQL server that bench/run.sh starts.
#include "CentralServer.h"

#include "core/VokMain.h"
#include "platform/db/Db.h"
#include "exams/VokSqlKuExam.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// The exam category. The questions' 类别 uses the same letter, but as a literal in the SQL below,
// which does not follow a change made here.
const QString Category = QStringLiteral("B");
// Every tenth question gets 类别 'B', hence 2,000 candidates for sets of 100.
constexpr int Questions = 20000;
constexpr int Examinees = 200;
constexpr int PerSet = 100;
const QString AdminPassword = QStringLiteral("bench-admin-1");

// Counts one column per group from a derived column g. A row whose g is null is counted in none of
// them.
const QString GroupCounts = QStringLiteral(
    " count(*) FILTER (WHERE g = 0) AS g0, count(*) FILTER (WHERE g = 1) AS g1, count(*) FILTER (WHERE g = 2) AS g2,"
    " count(*) FILTER (WHERE g = 3) AS g3, count(*) FILTER (WHERE g = 4) AS g4, count(*) FILTER (WHERE g = 5) AS g5");
// Folds 性质 into six groups: 0, 1, 2 to 7, 8 to 13, 14 and 15 give 0 to 5, so 10 falls in group 3.
// Other values give null. Category rows have i divisible by 10, hence an even i % 16, so groups 1
// and 5 stay empty in this bank.
const QString GroupOfKind = QStringLiteral(
    "CASE WHEN round(brx_val(性质)) = 0 THEN 0 WHEN round(brx_val(性质)) = 1 THEN 1"
    " WHEN round(brx_val(性质)) BETWEEN 2 AND 7 THEN 2 WHEN round(brx_val(性质)) BETWEEN 8 AND 13 THEN 3"
    " WHEN round(brx_val(性质)) = 14 THEN 4 WHEN round(brx_val(性质)) = 15 THEN 5 END");

// Owns the server. A non-empty error means the bank cannot be used, and server may then be null,
// so error has to be looked at first.
struct ExamBank {
    std::unique_ptr<CentralServer> server;
    QString error;
};

// Opens a new connection with the administrator's conninfo at each call; the server must already
// exist.
db::Connection owner(const ExamBank& bank)
{
    return db::Connection::open(bank.server->adminConninfo(), 0);
}

// The central bank and its administrator as the exam routines find them.
// Set before every benchmark: the others, run interleaved, put in users of
// their own.
void useExamAdmin(const ExamBank& bank)
{
    RemoteConnStr = bank.server->conninfo();
    ServerToday = QDateTime::currentDateTime();
    // The reset comes before the three fields are filled, so that it cannot undo them.
    ResetCurrentUser();
    CurrentUser.用户号 = AdminAccount1();
    CurrentUser.密码 = AdminPassword;
    CurrentUser.信誉度 = 9;
}

// Made on first use: the server, the questions, the category, the examinees
// with their sets, half of the answers right.
ExamBank& examBank()
{
    // A static local is built once, so a failed setup is kept too: later benchmarks get the same
    // error at once instead of trying again.
    static ExamBank bank = [] {
        ExamBank b;
        if (qEnvironmentVariable("BRX_TEST_PG_CONNINFO").isEmpty()) {
            b.error = QStringLiteral("no central server: run bench/run.sh");
            return b;
        }
        b.server = std::make_unique<CentralServer>();
        if (!b.server->isReady()) {
            b.error = b.server->error();
            return b;
        }
        try {
            db::Connection c = owner(b);
            // The account gets the same name and password that useExamAdmin puts into CurrentUser;
            // the two places have to agree.
            c.query(QStringLiteral("SELECT brx_create_account(?::text, ?::text, 9::smallint, ''::text)"),
                    {AdminAccount1(), AdminPassword});
            // For i = 30 this makes 'bench000030' with 类别 'B', 性质 '14' and 1 + 0 = 1 point. The
            // answer is 'A' throughout, and each question has 30 seconds.
            c.execute(QStringLiteral(
                "INSERT INTO 总题库 (发表号, 类别, 性质, 答案, 得分数, 答题秒数, 问题)"
                " SELECT 'bench' || lpad(i::text, 6, '0'), CASE WHEN i % 10 = 0 THEN 'B' ELSE 'A' END,"
                " (i % 16)::text, 'A', 1 + i % 3, 30, 'q' FROM generate_series(1, ?) i"),
                      {Questions});
            c.execute(QStringLiteral("INSERT INTO 考类表 (考类, 条件串, 总题数, 有效日) VALUES (?, ?, ?, localtimestamp + interval '30 days')"),
                      {Category, QStringLiteral("WHERE 类别 = 'B'"), PerSet});
            c.execute(QStringLiteral("INSERT INTO 考生表 (考类, 考试人) SELECT ?, 'e' || lpad(i::text, 3, '0')"
                                     " FROM generate_series(1, ?) i"),
                      {Category, Examinees});
            // Gives the planner statistics on the freshly filled tables, so that its plans do not
            // rest on estimates for empty ones.
            c.execute(QStringLiteral("ANALYZE"));
        } catch (const db::Error& e) {
            b.error = e.description();
            return b;
        }
        // Needed before the build, which takes no connection or user as an argument and finds them
        // in the shared state.
        useExamAdmin(b);
        // 200 examinees with 100 questions each must give 20,000; a smaller bank or condition
        // would show up here.
        if (BuildCategorySets(Category, PerSet).questions != Examinees * PerSet) {
            b.error = QStringLiteral("the first build failed");
            return b;
        }
        // 正确答案 is 'A' for all the questions, so the 'B' given to odd numbers is a wrong answer.
        owner(b).execute(QStringLiteral("UPDATE 考题库 SET 考试回答 = CASE WHEN 顺序号 % 2 = 0 THEN 正确答案 ELSE 'B' END"));
        return b;
    }();
    return bank;
}

// Called by each benchmark ahead of its loop, so the one-time setup on first use stays out of the
// measured time.
bool ready(benchmark::State& state)
{
    const ExamBank& bank = examBank();
    if (!bank.error.isEmpty()) {
        state.SkipWithError(qPrintable(bank.error));
        return false;
    }
    useExamAdmin(bank);
    return true;
}

// The baselines' walk: plain SQL as the owner, per examinee of the category.
void perExaminee(db::Connection& c, const std::function<void(const db::Params& pair)>& work)
{
    db::Recordset rs = c.query(QStringLiteral("SELECT 考试人 FROM 考生表 WHERE 考类 = ? ORDER BY 考试人"), {Category});
    // The pair is category, then examinee, the order in which the statements below place their two
    // parameters.
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        work({Category, rs.text(QStringLiteral("考试人"))});
}

// ---- building every set of the category ---------------------------------------

void buildRoutine(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        // Builds the same 20,000 rows anew in each pass; another count ends the benchmark with an
        // error.
        if (BuildCategorySets(Category, PerSet).questions != Examinees * PerSet)
            return state.SkipWithError("BuildCategorySets failed");
    }
}

// Runs four statements for each examinee: drop the old set, draw a new one, number it, and write
// its counts and totals to 考生表. With 200 examinees that makes 800 statements beside the walk
// itself.
void buildBaseline(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        db::Connection c = owner(examBank());
        perExaminee(c, [&c](const db::Params& pair) {
            // Without this the set would grow by 100 rows at each pass, and the numbering and
            // totals would cover old and new rows together.
            c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考类 = ? AND 考试人 = ?"), pair);
            // With no ORDER BY the server may take whichever 100 of the 2,000 matching rows it
            // reaches first.
            c.execute(QStringLiteral("INSERT INTO 考题库 (考类, 考试人, 发表号, 性质, 正确答案, 答题秒数, 得分数)"
                                     " SELECT ?, ?, 发表号, 性质, 答案, 答题秒数, 得分数 FROM 总题库 WHERE 类别 = 'B' LIMIT ?"),
                      pair + db::Params{PerSet});
            // The primary key as last sort term settles ties in points and kind, so the numbering
            // is definite.
            c.execute(QStringLiteral("UPDATE 考题库 k SET 顺序号 = r.n FROM (SELECT 主键, row_number() OVER"
                                     " (ORDER BY 得分数, abs(brx_val(性质)), 主键) AS n FROM 考题库 WHERE 考类 = ? AND 考试人 = ?) r"
                                     " WHERE k.主键 = r.主键"),
                      pair);
            // Parameters follow the order of the text: password, the pair for the inner select,
            // the pair for the outer WHERE. The cast keeps the division from dropping fractions;
            // here 100 questions of 30 seconds give 3,000 / 60 = 50 minutes.
            c.execute(QStringLiteral("UPDATE 考生表 s SET 总题数 = a.n, 知识题数 = a.g0, 判断题数 = a.g1, 单选题数 = a.g2,"
                                     " 多选题数 = a.g3, 填空题数 = a.g4, 解答题数 = a.g5, 总题分 = a.points,"
                                     " 考试分钟 = round(a.seconds::double precision / 60), 密码 = ?, 登录次数 = 0, 考毕否 = 0"
                                     " FROM (SELECT count(*) AS n,") + GroupCounts
                          + QStringLiteral(", sum(得分数) AS points, sum(答题秒数) AS seconds FROM (SELECT ") + GroupOfKind
                          + QStringLiteral(" AS g, 得分数, 答题秒数 FROM 考题库 WHERE 考类 = ? AND 考试人 = ?) x) a"
                                           " WHERE s.考类 = ? AND s.考试人 = ?"),
                      db::Params{QStringLiteral("123456")} + pair + pair);
        });
    }
}

// ---- marking and ranking the category -------------------------------------------

void markRoutine(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        // The result must equal the 200 examinees of the category. Marking does not consume the
        // answers, so a repetition can mark them again.
        if (MarkAndRankCategory(Category) != Examinees)
            return state.SkipWithError("MarkAndRankCategory failed");
    }
}

// Marks and sums up each examinee first, then ranks the whole category in one statement. The
// ranking has to come last because it compares the 百分分 that the walk has just written.
void markBaseline(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        db::Connection c = owner(examBank());
        perExaminee(c, [&c](const db::Params& pair) {
            // The points come from q, not k: in an UPDATE the right-hand side sees the old row, so
            // k would give the values before this refresh. A null answer matches nothing and gets
            // 0.
            c.execute(QStringLiteral("UPDATE 考题库 k SET 性质 = q.性质, 正确答案 = q.答案, 答题秒数 = q.答题秒数,"
                                     " 得分数 = q.得分数, 考试得分 = CASE WHEN k.考试回答 = q.答案 THEN q.得分数 ELSE 0 END"
                                     " FROM 总题库 q WHERE q.发表号 = k.发表号 AND k.考类 = ? AND k.考试人 = ?"),
                      pair);
            // The coalesce calls turn an unanswered question into a wrong one and an empty sum
            // into 0; the CASE avoids a division by zero when the set has no points.
            c.execute(QStringLiteral("UPDATE 考生表 s SET 总题数 = a.n, 总对数 = a.r, 知识题数 = a.g0, 判断题数 = a.g1,"
                                     " 单选题数 = a.g2, 多选题数 = a.g3, 填空题数 = a.g4, 解答题数 = a.g5, 总题分 = a.t,"
                                     " 百分分 = CASE WHEN a.t = 0 THEN 0 ELSE round((a.w / a.t * 100)::numeric, 2) END"
                                     " FROM (SELECT count(*) AS n, count(*) FILTER (WHERE ok) AS r,") + GroupCounts
                          + QStringLiteral(", sum(得分数) AS t, coalesce(sum(得分数) FILTER (WHERE ok), 0) AS w FROM (SELECT ")
                          + GroupOfKind
                          + QStringLiteral(" AS g, 得分数, coalesce(考试回答 = 正确答案, false) AS ok FROM 考题库"
                                           " WHERE 考类 = ? AND 考试人 = ?) x) a WHERE s.考类 = ? AND s.考试人 = ?"),
                      pair + pair);
        });
        // Equal scores are parted by less time used, then by primary key. row_number gives each
        // examinee a rank of their own, with no shared places.
        c.execute(QStringLiteral("UPDATE 考生表 s SET 考类排名 = r.n FROM (SELECT 主键, row_number() OVER"
                                 " (ORDER BY 百分分 DESC, 已用分钟, 主键) AS n FROM 考生表 WHERE 考类 = ?) r"
                                 " WHERE s.主键 = r.主键"),
                  {Category});
    }
}

// Registers "name:routine" and "name:baseline" with one pass each, repeated three times and
// reported as aggregates. Real time is used because much of the work happens in the server
// process, whose CPU time this process would not count.
void registerPair(const char* name, void (*routine)(benchmark::State&), void (*baseline)(benchmark::State&))
{
    for (const auto& [kind, fn] : {std::pair{"routine", routine}, std::pair{"baseline", baseline}}) {
        benchmark::RegisterBenchmark((std::string(name) + ":" + kind).c_str(), fn)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

// Registered before main runs, beside the core benchmarks.
const bool registered = [] {
    registerPair("BuildCategorySets", buildRoutine, buildBaseline);
    registerPair("MarkAndRankCategory", markRoutine, markBaseline);
    return true;
}();

} // namespace
