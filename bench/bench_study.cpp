// The study window on the large bank in the 难点 order: opening, then 1,000
// moves to the next question and one to the last, each showing its question
// (seven rich texts, layout, picture written to its temporary file). The
// baseline is plain SQL on the same file doing the same reading: the count,
// the ordered query's rows with their 25 columns up to the 1,001st and the
// last, the seven rich texts of each read into documents, and the pictures
// written.
#include "BenchBank.h"

#include "core/VokMain.h"
#include "core/VokStudyScope.h"
#include "display/ScreenLayout.h"
#include "display/VokSetWeiZhi.h"
#include "platform/richtext/RtfReader.h"
#include "platform/ui/MessageRecorder.h"
#include "study/FrmKuanPing.h"

#include <QFile>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int NextMoves = 1000;

// Columns of the study query that hold rich text, and the identifier and
// picture type.
constexpr int RichColumns[] = {11, 12, 13, 14, 15, 16, 19};
constexpr int IdColumn = 9;
constexpr int PictureColumn = 17;

void handOver()
{
    // The whole bank, difficult questions first, as the main window asks.
    const QueryText study = BuildStudyQuery(ScopeClause{}, QStringLiteral("难点"));
    StudySql = study.sql;
    StudySqlValues = study.values;
    StudyCaption = QStringLiteral("难点学习");
    LayoutCode = 1;
    StudyFormWidth = 15360;
    StudyFormHeight = 11520;
    AnswerShowSeconds = 0;
}

void studyWindowRoutine(benchmark::State& state)
{
    if (!bench::useBank(state, bench::Bank::Large))
        return;
    handOver();
    ui::MessageRecorder messages;
    for (auto _ : state) {
        FrmKuanPing window;
        if (!window.loaded())
            return state.SkipWithError("the study window did not open");
        window.show();
        for (int i = 0; i < NextMoves; ++i)
            window.cmdNext_Click();
        window.cmdLast_Click();
        if (window.rows().AbsolutePosition() != window.rows().RecordCount() || messages.count() > 0)
            return state.SkipWithError("the study window did not reach the last question");
    }
}

// ---- plain SQL ---------------------------------------------------------------------

bool writePicture(sqlite3* db, const QString& id, const QString& type)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare16_v2(db, u"SELECT 位图 FROM 总题库 WHERE 发表号 = ?", -1, &statement, nullptr);
    sqlite3_bind_text16(statement, 1, id.utf16(), int(id.size() * 2), SQLITE_TRANSIENT);
    bool written = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        QFile out(TempPicBase1 + QLatin1Char('.') + type);
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        const int size = sqlite3_column_bytes(statement, 0);
        written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes, size) == size;
    }
    sqlite3_finalize(statement);
    return written;
}

void showRow(sqlite3* db, sqlite3_stmt* statement)
{
    QStringList values;
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        values << bench::columnText(statement, c);
    for (const int c : RichColumns) {
        QTextDocument document;
        rtf::read(values.at(c), document);
    }
    if (values.at(PictureColumn).size() > 2)
        writePicture(db, values.at(IdColumn), values.at(PictureColumn).right(3));
}

void studyWindowBaseline(benchmark::State& state)
{
    if (!bench::useBank(state, bench::Bank::Large))
        return;
    handOver();
    for (auto _ : state) {
        sqlite3* db = bench::openBankFile(SQLITE_OPEN_READONLY);

        sqlite3_stmt* count = nullptr;
        sqlite3_prepare16_v2(db, u"SELECT COUNT(*) FROM 总题库", -1, &count, nullptr);
        sqlite3_step(count);
        const int rows = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);

        sqlite3_stmt* ordered = nullptr;
        sqlite3_prepare16_v2(db, StudySql.utf16(), -1, &ordered, nullptr);
        int read = 0;
        for (; read <= NextMoves && sqlite3_step(ordered) == SQLITE_ROW; ++read)
            showRow(db, ordered);
        while (read < rows - 1 && sqlite3_step(ordered) == SQLITE_ROW)
            ++read;
        if (sqlite3_step(ordered) == SQLITE_ROW)
            showRow(db, ordered);
        sqlite3_finalize(ordered);
        sqlite3_close(db);
        if (rows != bench::Questions)
            return state.SkipWithError("the baseline could not read the bank");
    }
}

const bool registered = [] {
    bench::registerPair("StudyWindow", studyWindowRoutine, studyWindowBaseline, 1);
    return true;
}();

} // namespace
