// Core routines on a large local bank, each beside a baseline of plain SQL
// doing the same work on the same file. Names are "<routine>:routine" and
// "<routine>:baseline"; bench/run.sh prints the ratio of the two.
#include "BenchBank.h"

#include "platform/db/Db.h"
#include "core/VokGeShi.h"
#include "core/VokLocal.h"
#include "core/VokMain.h"
#include "core/VokModImage.h"
#include "core/VokStudyScope.h"
#include "brx_settings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString StudyColumns = QStringLiteral(
    "SELECT 用户号, 表情号, 信誉度, 位置, 阶段, 类别, 性质, 难度, 排序, 发表号, 试卷号, 问题, 选A, 选B, 选C,"
    " 选D, 选E, 图片, 答案, 解答, 图片2, 虚拟金, 答对数, 答题数, 得分数 FROM 总题库");

constexpr int ExtractedPictures = 100;

db::Connection local()
{
    return db::Connection::open(LocalConnStr);
}

void fail(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
}

// ---- the random key -------------------------------------------------------------

void shuffleRoutine(benchmark::State& state)
{
    for (auto _ : state) {
        if (ShuffleQuestions(ScopeClause{}) != bench::Papers * bench::QuestionsPerPaper)
            return fail(state, "ShuffleQuestions failed");
    }
}

void shuffleBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        db::Connection c = local();
        c.execute(QStringLiteral("UPDATE 总题库 SET 随机数 = (abs(random()) % 16777216) / 16777216.0"));
    }
}

// ---- the mock test -------------------------------------------------------------------

void mockTestRoutine(benchmark::State& state)
{
    for (auto _ : state) {
        if (!BuildMockTest(ScopeClause{}, 120))
            return fail(state, "BuildMockTest failed");
    }
}

void mockTestBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        db::Connection c = local();
        c.execute(QStringLiteral("UPDATE 总题库 SET 随机数 = (abs(random()) % 16777216) / 16777216.0"));
        db::Transaction t(c);
        c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 = 'bench'"));
        c.execute(QStringLiteral("UPDATE 用户表 SET 已用分钟 = 0, 考题号 = '' WHERE 用户号 = 'bench'"));
        c.execute(QStringLiteral("INSERT INTO 考题库 (发表号, 考类, 考试人, 性质, 正确答案, 考试回答, 答题秒数, 得分数,"
                                 " 考试得分, 考试时间, 标记人, 附加)"
                                 " SELECT 发表号, '无', 'bench', 性质, 答案, '', 答题秒数, 得分数, 0,"
                                 " '2024-01-01 08:00:00', '', '' FROM 总题库 ORDER BY 随机数 LIMIT 120"));
        c.execute(QStringLiteral("UPDATE 用户表 SET 已用分钟 = 0, 考题号 = '模拟考试' WHERE 用户号 = 'bench'"));
        t.commit();
    }
}

// ---- the study query's first page ------------------------------------------------------

void studyPageRoutine(benchmark::State& state)
{
    for (auto _ : state) {
        const ScopeClause scope = BuildScopeWhere();
        const QString sql = StudyColumns + scope.whereClause() + BuildStudyOrder(QStringLiteral("难点"));
        if (CountRows(sql, scope.params()) <= 0)
            return fail(state, "empty study query");
        db::Recordset page = local().query(sql + QStringLiteral(" LIMIT 50"), scope.params());
        benchmark::DoNotOptimize(page.RecordCount());
    }
}

void studyPageBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        db::Connection c = local();
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM 总题库 WHERE 位置 LIKE '01%'")).toInt() <= 0)
            return fail(state, "empty study query");
        db::Recordset page =
            c.query(StudyColumns + QStringLiteral(" WHERE 位置 LIKE '01%' ORDER BY 答对数, 答题数 DESC LIMIT 50"));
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

} // namespace

int main(int argc, char** argv)
{
    // The study and editing benchmarks build windows: widgets on the
    // offscreen platform unless another one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QString bank = bench::largeBank();
    if (bank.isEmpty())
        return 1;
    QTemporaryDir pictures;
    if (!pictures.isValid())
        return 1;

    LocalDbPath = bank;
    LocalDbPassword = QString::fromUtf8(brx::settings::LocalDbPassword);
    LocalConnStr = db::localConnectionString(LocalDbPath, LocalDbPassword);
    QuestionPicFolder = pictures.path() + QLatin1Char('/');
    TempPicBase1 = QuestionPicFolder + QStringLiteral("MyTempTu01");
    ResetCurrentUser();
    CurrentUser.用户号 = QStringLiteral("bench");
    CurrentUser.位置 = QStringLiteral("01");

    // Reads the whole file once, so the first benchmark starts warm like the rest.
    try {
        local().scalar(QStringLiteral("SELECT SUM(length(位图)) + SUM(length(问题)) FROM 总题库"));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "cannot read the benchmark bank: %s\n", qPrintable(e.description()));
        return 1;
    }

    bench::registerPair("ShuffleQuestions", shuffleRoutine, shuffleBaseline, 1);
    bench::registerPair("BuildMockTest", mockTestRoutine, mockTestBaseline, 1);
    bench::registerPair("StudyQueryFirstPage", studyPageRoutine, studyPageBaseline, 5);
    bench::registerPair("RecountAllPapers", recountRoutine, recountBaseline, 3);
    bench::registerPair("ExtractQuestionPicture", extractRoutine, extractBaseline, 5);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
