// A 120-question mock test built and sat on the large bank: BuildMockTest
// over the whole bank, the mock-test window opened, each question shown by
// its button and answered, then the hand-in and the result. The baseline is
// plain SQL on the same file doing the same work: the random key and the
// draw on the tables of 总题库 that hold them, the joined query with the six rich
// texts of each row read into documents, 120 pairs of UPDATEs each in one
// transaction, the result's sums and the hand-in.
#include "BenchBank.h"

#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokStudyScope.h"
#include "platform/richtext/RtfReader.h"
#include "platform/ui/MessageRecorder.h"
#include "study/FrmKaoShi.h"
#include "study/MockTest.h"

#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The draw in the baseline has LIMIT 120 as a literal, so a change of MaxRows must be made there
// as well; the size check at its end would otherwise fail.
constexpr int TestSize = MockTestRows::MaxRows;

// The rich-text columns of the joined query: 问题, 选A … 选E.
constexpr const char16_t* RichColumns[] = {u"问题", u"选A", u"选B", u"选C", u"选D", u"选E"};

void mockTestRoutine(benchmark::State& state)
{
    if (!bench::useBank(state, bench::Bank::Large))
        return;
    ui::MessageRecorder messages;
    CurrentUser.考试分钟 = 120;
    for (auto _ : state) {
        if (!BuildMockTest(ScopeClause{}, TestSize))
            return state.SkipWithError("BuildMockTest failed");
        FrmKaoShi window;
        // Checked before the clicks, so that a short test is reported as such and not as a failed
        // hand-in.
        if (window.testRowCount() != TestSize)
            return state.SkipWithError("the mock-test window did not read the test");
        window.show();
        for (int n = 1; n <= TestSize; ++n) {
            // Question numbers start at 1. The button makes question n the current one, and the
            // answer call, which takes no number, then works on it. No option is picked, which is
            // why the baseline writes an empty answer.
            window.dcButton1_Click(n);
            window.ButHuiDa_Click();
        }
        // Drops messages from the sitting, so the count of two below covers the hand-in alone. The
        // Yes must be queued before the click, since the question is asked during it.
        messages.clear();
        messages.queueAnswer(ui::Result::Yes);
        window.dcButTiJiao_Click();
        if (window.mode() != FrmKaoShi::Mode::Review || messages.count() != 2)
            return state.SkipWithError("the test was not handed in");
    }
}

// ---- plain SQL ---------------------------------------------------------------------

struct Statement {
    // Leaves handle null if the SQL does not compile.
    Statement(sqlite3* db, const QString& sql) { sqlite3_prepare16_v2(db, sql.utf16(), -1, &handle, nullptr); }
    // Each object finalizes its own handle, so it must not be copied: two objects would finalize
    // the same statement.
    ~Statement() { sqlite3_finalize(handle); }
    // Parameters count from 1 and the length is in bytes. SQLite takes its own copy, so
    // temporaries can be bound.
    void bind(int i, const QString& text)
    {
        sqlite3_bind_text16(handle, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    bool step() { return sqlite3_step(handle) == SQLITE_ROW; }
    // A null column gives a null string. The byte count is halved to get UTF-16 units, and
    // fromUtf16 copies, so the result outlives the next step.
    QString text(int column) const
    {
        const auto* t = static_cast<const char16_t*>(sqlite3_column_text16(handle, column));
        return t ? QString::fromUtf16(t, sqlite3_column_bytes16(handle, column) / 2) : QString();
    }
    sqlite3_stmt* handle = nullptr;
};

// For statements without parameters or rows to read. The result code is dropped, so a failed draw
// shows only in the row count checked at the end.
void exec(sqlite3* db, const QString& sql)
{
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

// Follows the sitting in order: random key, draw, reading the test, answers, sums, hand-in. The
// key takes the low 24 bits of random() divided by 2 to the 24th, so it runs from 0 to just under
// 1.
void mockTestBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, bench::Bank::Large))
        return;
    // Bound where a statement takes parameters, while the exec calls spell the user out as
    // 'bench'; both must name the same user.
    const QString user = CurrentUser.用户号;
    for (auto _ : state) {
        sqlite3* db = bench::openBankFile(SQLITE_OPEN_READWRITE);

        // The random key and the draw on the tables of 总题库 that hold them.
        exec(db, QStringLiteral("UPDATE 总题库_随机 SET 随机数 = (random() & 16777215) / 16777216.0"));
        // Removing the old test, resetting the user's row and drawing the new test are committed
        // together.
        exec(db, QStringLiteral("BEGIN"));
        exec(db, QStringLiteral("DELETE FROM 考题库 WHERE 考试人 = 'bench'"));
        exec(db, QStringLiteral("UPDATE 用户表 SET 已用分钟 = 0, 考题号 = '' WHERE 用户号 = 'bench'"));
        // The inner select picks the 120 numbers first, so the other two tables are joined for
        // those rows only. The order is stated again outside because a join need not keep that of
        // its subquery.
        exec(db, QStringLiteral("INSERT INTO 考题库 (发表号, 考类, 考试人, 性质, 正确答案, 考试回答, 答题秒数, 得分数,"
                                " 考试得分, 考试时间, 标记人, 附加)"
                                " SELECT f.发表号, '无', 'bench', f.性质, z.答案, '', z.答题秒数, z.得分数, 0,"
                                " '2024-01-01 08:00:00', '', ''"
                                " FROM (SELECT 题号, 随机数 FROM 总题库_随机 ORDER BY 随机数 LIMIT 120) AS d"
                                " JOIN 总题库_范围 AS f ON f.题号 = d.题号 JOIN 总题库_正文 AS z ON z.题号 = d.题号"
                                " ORDER BY d.随机数"));
        exec(db, QStringLiteral("UPDATE 用户表 SET 已用分钟 = 0, 考题号 = '模拟考试' WHERE 用户号 = 'bench'"));
        exec(db, QStringLiteral("COMMIT"));

        QStringList keys;
        QStringList ids;
        {
            // The block ends the reading statement before the updates start.
            Statement rows(db, MockTestRows::Query());
            rows.bind(1, user);
            QVector<int> rich;
            // Positions are found by column name, which SQLite knows before the first step, so the
            // rich texts do not depend on the order in the query.
            for (const char16_t* column : RichColumns) {
                for (int c = 0; c < sqlite3_column_count(rows.handle); ++c) {
                    if (QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(rows.handle, c)))
                        == QString::fromUtf16(column))
                        rich << c;
                }
            }
            while (rows.step()) {
                // Reads each column as text; DoNotOptimize keeps the compiler from dropping values
                // that nothing uses.
                for (int c = 0; c < sqlite3_column_count(rows.handle); ++c)
                    benchmark::DoNotOptimize(rows.text(c));
                for (const int c : rich) {
                    QTextDocument document;
                    rtf::read(rows.text(c), document);
                }
                // Columns 0 and 8 are used below as 主键 of 考题库 and 发表号 of 总题库, so this does depend
                // on the column order of MockTestRows::Query.
                keys << rows.text(0);
                ids << rows.text(8);
            }
        }
        {
            // Prepared once for all the answers; only the bound values change from question to
            // question.
            Statement testRow(db, QStringLiteral("UPDATE 考题库 SET 考试回答 = ?, 标记人 = '', 考试得分 = 0,"
                                                 " 考试时间 = '2024-01-01 08:00:00' WHERE 主键 = ?"));
            Statement questionRow(db, QStringLiteral("UPDATE 总题库 SET 答题数 = 答题数 + 1 WHERE 发表号 = ?"));
            for (int i = 0; i < keys.size(); ++i) {
                // Each answer commits on its own, giving 120 commits for the test instead of one.
                exec(db, QStringLiteral("BEGIN"));
                testRow.bind(1, QString());
                testRow.bind(2, keys.at(i));
                sqlite3_step(testRow.handle);
                // The reset lets the next round bind new values; SQLite would refuse them on a
                // statement still in progress.
                sqlite3_reset(testRow.handle);
                questionRow.bind(1, ids.at(i));
                sqlite3_step(questionRow.handle);
                sqlite3_reset(questionRow.handle);
                exec(db, QStringLiteral("COMMIT"));
            }
        }
        {
            Statement sums(db, QStringLiteral("SELECT SUM(总题库.得分数), SUM(考题库.考试得分) FROM 考题库"
                                              " JOIN 总题库 ON 总题库.发表号 = 考题库.发表号 WHERE 考题库.考试人 = ?"));
            sums.bind(1, user);
            sums.step();
            benchmark::DoNotOptimize(sums.text(0));
        }
        exec(db, QStringLiteral("UPDATE 用户表 SET 考题号 = '' WHERE 用户号 = 'bench'"));
        // The blocks above have finalized their statements by now, which sqlite3_close requires.
        sqlite3_close(db);
        if (keys.size() != TestSize)
            return state.SkipWithError("the baseline did not draw the test");
    }
}

// Registers the pair during static initialization, so main finds it already in place.
const bool registered = [] {
    bench::registerPair("MockTestSitting", mockTestRoutine, mockTestBaseline, 1);
    return true;
}();

} // namespace
