// Core routines on a large local bank, each beside a baseline at the physical
// limit of its work, measured in the same run on the same file. Names are
// "<routine>:routine" and "<routine>:baseline"; bench/run.sh prints the ratio
// of their medians and the medians themselves. The whole-bank routines, the
// study query and start-up also run on the small bank ("<routine>:small"),
// and bench/run.sh prints how their time grows from it to the large one.
#include "BenchBank.h"

#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokModImage.h"
#include "core/VokStudyScope.h"
#include "mainwindow/MainWindows.h"
#include "platform/db/Db.h"
#include "platform/ui/MessageRecorder.h"
#include "brx_settings.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

using bench::Bank;

constexpr int ExtractedPictures = 100;
constexpr int CountedAnswers = 100;

db::Connection local()
{
    return db::Connection::open(LocalConnStr);
}

void fail(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
}

// A benchmark of a routine on one of the banks.
template <void (*Run)(benchmark::State&, Bank), Bank bank>
void on(benchmark::State& state)
{
    Run(state, bank);
}

// The physical limit of a bulk write: one number for each of the 100,000
// question keys, in a table of the key and the number alone.
void keyTableBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    for (auto _ : state) {
        db::Connection c = local();
        c.execute(QStringLiteral("UPDATE ") + QLatin1String(bench::KeyTable)
                  + QStringLiteral(" SET 数 = (random() & 16777215) / 16777216.0"));
    }
}

// ---- the random key, the mock test, the counters ------------------------------------

// The physical limit of a new random key for every question with the index
// the random study order reads: one number for each key in a table of the
// key and the number alone, the index on the number dropped before the
// UPDATE and made again after it in the same transaction (faster than
// keeping it up to date row by row).
void shuffleKeys(db::Connection& c)
{
    const QString table = QLatin1String(bench::RandomKeyTable);
    db::Transaction t(c);
    c.executeScript(QStringLiteral("DROP INDEX ") + table + QStringLiteral("_数;"));
    c.execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET 数 = (random() & 16777215) / 16777216.0"));
    c.executeScript(QStringLiteral("CREATE INDEX ") + table + QStringLiteral("_数 ON ") + table + QStringLiteral(" (数);"));
    t.commit();
}

void shuffle(benchmark::State& state, Bank bank)
{
    if (!bench::useBank(state, bank))
        return;
    for (auto _ : state) {
        if (ShuffleQuestions(ScopeClause{}) != bench::bankQuestions(bank))
            return fail(state, "ShuffleQuestions failed");
    }
}

void shuffleBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    for (auto _ : state) {
        db::Connection c = local();
        shuffleKeys(c);
    }
}

void mockTest(benchmark::State& state, Bank bank)
{
    if (!bench::useBank(state, bank))
        return;
    for (auto _ : state) {
        if (!BuildMockTest(ScopeClause{}, 120))
            return fail(state, "BuildMockTest failed");
    }
}

// The shuffle's limit, then the 120 lowest keys read in order by the index.
void mockTestBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    for (auto _ : state) {
        db::Connection c = local();
        shuffleKeys(c);
        db::Recordset drawn = c.query(QStringLiteral("SELECT 键 FROM ") + QLatin1String(bench::RandomKeyTable)
                                      + QStringLiteral(" ORDER BY 数 LIMIT 120"));
        if (drawn.RecordCount() != 120)
            return fail(state, "the draw did not give 120 keys");
    }
}

void reset(benchmark::State& state, Bank bank)
{
    if (!bench::useBank(state, bank))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        // Every question answered, as after long study.
        local().execute(QStringLiteral("UPDATE 总题库_答题 SET 答题数 = 题号 % 20 + 1, 答对数 = 题号 % 7"));
        state.ResumeTiming();
        if (!ResetAnswerCounts(QStringLiteral("总题库")))
            return fail(state, "ResetAnswerCounts failed");
    }
}

// ---- one answer counted ------------------------------------------------------------------

void countAnswers(benchmark::State& state, const QString& questionId)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    for (auto _ : state) {
        for (int k = 0; k < CountedAnswers; ++k) {
            if (!CountAnswer(LocalDbPath, LocalDbPassword, QStringLiteral("总题库"), questionId, k % 2 == 0))
                return fail(state, "CountAnswer failed");
        }
    }
}

void countAnswerRoutine(benchmark::State& state)
{
    countAnswers(state, bench::questionId(0));   // with a picture
}

void countAnswerBaseline(benchmark::State& state)
{
    countAnswers(state, bench::questionId(1));   // without
}

// ---- the study query's first page --------------------------------------------------------

// The main window's difficult-questions study over the whole bank: the
// program's own query, found to hold a question, and its first page read.
void studyPage(benchmark::State& state, Bank bank)
{
    if (!bench::useBank(state, bank))
        return;
    for (auto _ : state) {
        const QueryText study = BuildStudyQuery(BuildScopeWhere(), QStringLiteral("难点"));
        if (!HasRows(study))
            return fail(state, "the study query holds no question");
        db::Recordset page = local().query(study.sql + QStringLiteral(" LIMIT 50"), study.values);
        if (page.RecordCount() != 50)
            return fail(state, "the first page does not hold 50 questions");
    }
}

// The same two statements in plain SQLite, prepared once on a connection
// kept open (as the data layer keeps its own), every column of the page read.
void studyPageBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    const QueryText study = BuildStudyQuery(ScopeClause{}, QStringLiteral("难点"));
    const QByteArray page = (study.sql + QStringLiteral(" LIMIT 50")).toUtf8();
    sqlite3* db = bench::openBankFile(SQLITE_OPEN_READONLY);
    // The key is derived and the pages read before the timing, as for the
    // data layer's pooled connection.
    sqlite3_exec(db, page.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* any = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM 总题库 LIMIT 1", -1, &any, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, page.constData(), int(page.size()), &rows, nullptr);
    for (auto _ : state) {
        sqlite3_reset(any);
        const bool found = sqlite3_step(any) == SQLITE_ROW;
        sqlite3_reset(rows);
        int read = 0;
        for (; sqlite3_step(rows) == SQLITE_ROW; ++read) {
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, c));
                benchmark::DoNotOptimize(QString::fromUtf8(text, sqlite3_column_bytes(rows, c)));
            }
        }
        if (!found || read != 50) {
            fail(state, "the baseline did not read the first page");
            break;
        }
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(any);
    sqlite3_close(db);
}

// ---- paper recounts ----------------------------------------------------------------------

void recount(benchmark::State& state, Bank bank)
{
    if (!bench::useBank(state, bank))
        return;
    for (auto _ : state) {
        if (!RecountAllPapers())
            return fail(state, "RecountAllPapers failed");
    }
}

void recountBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    for (auto _ : state) {
        db::Connection c = local();
        c.execute(QStringLiteral(
            "UPDATE 试卷库 SET (知识题数, 判断题数, 单选题数, 多选题数, 填空题数, 解答题数, 总题数, 未审题数, 图片题数) ="
            " (SELECT COALESCE(SUM(性质 = '0'), 0), COALESCE(SUM(性质 = '1'), 0),"
            "  COALESCE(SUM(性质 IN ('2','3','4','5','6','7')), 0),"
            "  COALESCE(SUM(性质 IN ('8','9','10','11','12','13')), 0),"
            "  COALESCE(SUM(性质 = '14'), 0), COALESCE(SUM(性质 = '15'), 0), COUNT(*),"
            "  COALESCE(SUM(信誉度 < 5), 0), COALESCE(SUM(图片 <> '' OR 图片2 <> ''), 0)"
            "  FROM 总题库 WHERE 试卷号 = 试卷库.编号)"
            " WHERE 编号 <> ''"));
    }
}

// ---- picture extraction -------------------------------------------------------------------

QString pictureQuestion(int k)
{
    return bench::questionId(k * bench::PictureEvery);
}

void extractRoutine(benchmark::State& state)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    const QString target = TempPictureFile(TempPicBase1, QStringLiteral("jpg"));
    for (auto _ : state) {
        for (int k = 0; k < ExtractedPictures; ++k) {
            if (!ExtractQuestionPicture(pictureQuestion(k), target, 1))
                return fail(state, "ExtractQuestionPicture failed");
        }
    }
}

void extractBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, Bank::Large))
        return;
    const QString target = TempPicBase1 + QStringLiteral(".jpg");
    for (auto _ : state) {
        for (int k = 0; k < ExtractedPictures; ++k) {
            const QByteArray bytes =
                local().scalar(QStringLiteral("SELECT 位图 FROM 总题库 WHERE 发表号 = ?"), {pictureQuestion(k)}).toByteArray();
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
                return fail(state, "cannot write the picture");
        }
    }
}

// ---- start-up ------------------------------------------------------------------------------

void closeEverything()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        delete w;
    // Every start derives the key anew, as a new process does.
    db::clearPool();
}

// RunStartUp until the main window shows, on the bank's program folder.
void startUp(benchmark::State& state, Bank bank)
{
    const QString folder = bench::bankFolder(bank);
    if (folder.isEmpty())
        return fail(state, "the benchmark bank cannot be made");
    ui::MessageRecorder messages;
    for (auto _ : state) {
        state.PauseTiming();
        closeEverything();
        state.ResumeTiming();
        if (!RunStartUp(folder) || messages.count() > 0) {
            fail(state, "start-up failed or showed a message");
            break;
        }
    }
    // Not timed: the loop has ended.
    closeEverything();
}

// Shows that bench/run.sh fails when a benchmark does (BRX_BENCH_FAIL set).
void deliberateFailure(benchmark::State& state)
{
    for (auto _ : state)
        return fail(state, "this benchmark fails on purpose (BRX_BENCH_FAIL)");
}

void deliberateSuccess(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    // The start-up, study and editing benchmarks build windows: widgets on
    // the offscreen platform unless another one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterMainWindows();

    // The banks are made before anything is measured.
    for (const Bank bank : {Bank::Large, Bank::Small, Bank::Empty}) {
        if (bench::bankFolder(bank).isEmpty())
            return 1;
    }
    // Reads the large bank whole once, so the first benchmark starts warm like the rest.
    try {
        LocalConnStr = db::localConnectionString(bench::bankIn(bench::bankFolder(Bank::Large)),
                                                 QString::fromUtf8(brx::settings::LocalDbPassword));
        local().scalar(QStringLiteral("SELECT SUM(length(位图)) + SUM(length(问题)) FROM 总题库"));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "cannot read the benchmark bank: %s\n", qPrintable(e.description()));
        return 1;
    }

    bench::registerPair("ShuffleQuestions", on<shuffle, Bank::Large>, shuffleBaseline, 1);
    bench::registerGrowth("ShuffleQuestions", on<shuffle, Bank::Small>, 1);
    bench::registerPair("BuildMockTest", on<mockTest, Bank::Large>, mockTestBaseline, 1);
    bench::registerGrowth("BuildMockTest", on<mockTest, Bank::Small>, 1);
    bench::registerPair("ResetAnswerCounts", on<reset, Bank::Large>, keyTableBaseline, 1);
    bench::registerGrowth("ResetAnswerCounts", on<reset, Bank::Small>, 1);
    bench::registerPair("CountAnswer", countAnswerRoutine, countAnswerBaseline, 1);
    bench::registerPair("StudyQueryFirstPage", on<studyPage, Bank::Large>, studyPageBaseline, 100);
    bench::registerGrowth("StudyQueryFirstPage", on<studyPage, Bank::Small>, 100);
    bench::registerPair("RecountAllPapers", on<recount, Bank::Large>, recountBaseline, 1);
    bench::registerGrowth("RecountAllPapers", on<recount, Bank::Small>, 1);
    bench::registerPair("ExtractQuestionPicture", extractRoutine, extractBaseline, 5);
    // Start-up's baseline is start-up on an empty bank; three starts a
    // repetition, as one start on a loaded machine varies by a fifth.
    bench::registerPair("StartUp", on<startUp, Bank::Large>, on<startUp, Bank::Empty>, 3);
    bench::registerGrowth("StartUp", on<startUp, Bank::Small>, 3);
    if (qEnvironmentVariableIsSet("BRX_BENCH_FAIL"))
        bench::registerPair("DeliberateFailure", deliberateFailure, deliberateSuccess, 1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
