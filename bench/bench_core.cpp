// Core routines on a large local bank, each beside a baseline at the physical
// limit of its work, measured in the same run on the same file. Names are
// "<routine>:routine" and "<routine>:baseline"; bench/run.sh prints the ratio
// of their medians and the medians themselves.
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
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int ExtractedPictures = 100;
constexpr int CountedAnswers = 100;

QString g_largeFolder;
QString g_emptyFolder;
QString g_pictureFolder;

// The large bank's paths as the routines find them after a start.
void useLargeBankPaths()
{
    LocalDbPath = bench::bankIn(g_largeFolder);
    LocalDbPassword = QString::fromUtf8(brx::settings::LocalDbPassword);
    LocalConnStr = db::localConnectionString(LocalDbPath, LocalDbPassword);
    QuestionPicFolder = g_pictureFolder + QLatin1Char('/');
    TempPicBase1 = QuestionPicFolder + QStringLiteral("MyTempTu01");
}

// ... with a user who has no current paper and no codes: the whole bank is
// the scope.
void useLargeBank()
{
    useLargeBankPaths();
    ResetCurrentUser();
    CurrentUser.用户号 = QStringLiteral("bench");
}

db::Connection local()
{
    return db::Connection::open(LocalConnStr);
}

void fail(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
}

// The physical limit of a bulk write: one number for each of the 100,000
// question keys, in a table of the key and the number alone.
void keyTableBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        db::Connection c = local();
        c.execute(QStringLiteral("UPDATE ") + QLatin1String(bench::KeyTable)
                  + QStringLiteral(" SET 数 = (random() & 16777215) / 16777216.0"));
    }
}

// ---- the random key, the mock test, the counters ------------------------------------

void shuffleRoutine(benchmark::State& state)
{
    for (auto _ : state) {
        if (ShuffleQuestions(ScopeClause{}) != bench::Questions)
            return fail(state, "ShuffleQuestions failed");
    }
}

void mockTestRoutine(benchmark::State& state)
{
    for (auto _ : state) {
        if (!BuildMockTest(ScopeClause{}, 120))
            return fail(state, "BuildMockTest failed");
    }
}

void resetRoutine(benchmark::State& state)
{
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

// The main window's difficult-questions study: the program's own query,
// counted, and its first page read.
void studyPageRoutine(benchmark::State& state)
{
    // Benchmarks run before this one change the current user: the scope is
    // set again as the baseline writes it out.
    ResetCurrentUser();
    CurrentUser.用户号 = QStringLiteral("bench");
    CurrentUser.位置 = QStringLiteral("01");
    for (auto _ : state) {
        const QueryText study = BuildStudyQuery(BuildScopeWhere(), QStringLiteral("难点"));
        if (CountRows(study) != bench::Questions)
            return fail(state, "the study query does not hold the whole bank");
        db::Recordset page = local().query(study.sql + QStringLiteral(" LIMIT 50"), study.values);
        benchmark::DoNotOptimize(page.RecordCount());
    }
}

// The same count and first page on a table holding only the scope and order
// columns.
void studyPageBaseline(benchmark::State& state)
{
    const QString table = QLatin1String(bench::ScopeTable);
    for (auto _ : state) {
        db::Connection c = local();
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() != bench::Questions)
            return fail(state, "the scope table does not hold the whole bank");
        db::Recordset page = c.query(QStringLiteral("SELECT * FROM ") + table
                                     + QStringLiteral(" ORDER BY 答对数, 答题数 DESC LIMIT 50"));
        benchmark::DoNotOptimize(page.RecordCount());
    }
}

// ---- paper recounts ----------------------------------------------------------------------

void recountRoutine(benchmark::State& state)
{
    for (auto _ : state) {
        if (!RecountAllPapers())
            return fail(state, "RecountAllPapers failed");
    }
}

void recountBaseline(benchmark::State& state)
{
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

// RunStartUp until the main window shows, on the program folder's bank. The
// shared state that start-up sets is put back for the other benchmarks.
void startUp(benchmark::State& state, const QString& folder)
{
    const CurrentUserRecord user = CurrentUser;
    const QString remote = RemoteConnStr;
    const QDateTime serverToday = ServerToday;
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
    useLargeBankPaths();
    CurrentUser = user;
    RemoteConnStr = remote;
    ServerToday = serverToday;
}

void startUpRoutine(benchmark::State& state)
{
    startUp(state, g_largeFolder);
}

void startUpBaseline(benchmark::State& state)
{
    startUp(state, g_emptyFolder);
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

    g_largeFolder = bench::largeBankFolder();
    g_emptyFolder = bench::emptyBankFolder();
    QTemporaryDir pictures;
    if (g_largeFolder.isEmpty() || g_emptyFolder.isEmpty() || !pictures.isValid())
        return 1;
    g_pictureFolder = pictures.path();
    useLargeBank();

    // Reads the whole file once, so the first benchmark starts warm like the rest.
    try {
        local().scalar(QStringLiteral("SELECT SUM(length(位图)) + SUM(length(问题)) FROM 总题库"));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "cannot read the benchmark bank: %s\n", qPrintable(e.description()));
        return 1;
    }

    bench::registerPair("ShuffleQuestions", shuffleRoutine, keyTableBaseline, 1);
    bench::registerPair("BuildMockTest", mockTestRoutine, keyTableBaseline, 1);
    bench::registerPair("ResetAnswerCounts", resetRoutine, keyTableBaseline, 1);
    bench::registerPair("CountAnswer", countAnswerRoutine, countAnswerBaseline, 1);
    bench::registerPair("StudyQueryFirstPage", studyPageRoutine, studyPageBaseline, 5);
    bench::registerPair("RecountAllPapers", recountRoutine, recountBaseline, 1);
    bench::registerPair("ExtractQuestionPicture", extractRoutine, extractBaseline, 5);
    bench::registerPair("StartUp", startUpRoutine, startUpBaseline, 1);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
