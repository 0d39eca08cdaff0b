// The question editor on the large bank in its own-questions mode (the bench
// user owns all 100,000 questions): opening, then 1,000 moves to the next
// question, each showing its question (seven rich texts, layout, the picture
// of every twentieth written to its temporary file and shown). The baseline
// is plain SQL on the same file doing the same reading: the ordered keys of
// the user's questions, each shown row's 40 columns by its key, its seven
// rich texts read into documents, and the pictures written.
#include "BenchBank.h"

#include "core/VokMain.h"
#include "editing/FrmTianJia.h"
#include "editing/VokTianJia.h"
#include "platform/richtext/RtfReader.h"
#include "platform/ui/MessageRecorder.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Opening the editor already shows question 1, so 1,000 moves end on question 1,001; the position
// check and the baseline's inclusive loop both count on this.
constexpr int NextMoves = 1000;

// Brings the shared state to the same start for both sides. On false the caller must return before
// its timing loop, since the bank was not put in place.
bool handOver(benchmark::State& state)
{
    if (!bench::useBank(state, bench::Bank::Large))
        return false;
    // This is program-wide state, so a question id left by earlier code would otherwise still be
    // set when the window opens.
    EditQuestionId.clear();
    CurrentUser.信誉度 = 1;
    return true;
}

void editorRoutine(benchmark::State& state)
{
    if (!handOver(state))
        return;
    // The recorder outlives the iterations and is not cleared between them, so a single message in
    // one pass fails the run.
    ui::MessageRecorder messages;
    for (auto _ : state) {
        // The window is built and destroyed inside the loop, so opening and closing it count in
        // the measured time.
        FrmTianJia window;
        window.show();
        // The lookup goes by object name, so this string and TextJiLu below must stay equal to the
        // names the window gives its widgets.
        QPushButton* next = window.findChild<QPushButton*>(QStringLiteral("cmdNext"));
        for (int i = 0; i < NextMoves; ++i)
            next->click();
        // The position is compared as text: after 1,000 clicks the field must read exactly "1001".
        const QString position = window.findChild<QLineEdit*>(QStringLiteral("TextJiLu"))->text();
        if (position != QString::number(NextMoves + 1) || messages.count() > 0)
            return state.SkipWithError("the editor did not reach its 1,001st question");
    }
}

// ---- plain SQL ---------------------------------------------------------------------

sqlite3_stmt* prepare(sqlite3* db, const QString& sql)
{
    // Stays null when the SQL does not compile. The caller owns the statement and finalizes it.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare16_v2(db, sql.utf16(), -1, &statement, nullptr);
    return statement;
}

// Rewinds before binding, because SQLite refuses a new value on a statement that has been stepped
// and not reset. That lets one prepared statement serve row after row.
void bindText(sqlite3_stmt* statement, const QString& value)
{
    sqlite3_reset(statement);
    // The length is in bytes, two per UTF-16 unit: a 12-character id gives 24. SQLITE_TRANSIENT
    // makes SQLite copy the text, so the string may go away before the step.
    sqlite3_bind_text16(statement, 1, value.utf16(), int(value.size() * 2), SQLITE_TRANSIENT);
}

bool writePicture(sqlite3_stmt* picture, const QString& id, const QString& type)
{
    bindText(picture, id);
    bool written = false;
    if (sqlite3_step(picture) == SQLITE_ROW) {
        // Each picture of one type goes to the same name; Truncate keeps the tail of a longer
        // earlier picture out of the file.
        QFile out(TempPicBase1 + QLatin1Char('.') + type);
        // The pointer belongs to the statement and holds only until its next step, reset or
        // finalize, so the bytes are written out first.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(picture, 0));
        const int size = sqlite3_column_bytes(picture, 0);
        written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes, size) == size;
    }
    return written;
}

void showRow(sqlite3_stmt* row, sqlite3_stmt* picture, const QString& id)
{
    // Worked out once. The positions are applied to the values of the row statement, so its column
    // list must keep the order of EditorColumns.
    static const QStringList columns = EditorColumns();
    static const int rich[] = {int(columns.indexOf(QStringLiteral("问题"))), int(columns.indexOf(QStringLiteral("选A"))),
                               int(columns.indexOf(QStringLiteral("选B"))),  int(columns.indexOf(QStringLiteral("选C"))),
                               int(columns.indexOf(QStringLiteral("选D"))),  int(columns.indexOf(QStringLiteral("选E"))),
                               int(columns.indexOf(QStringLiteral("解答")))};
    static const int type = int(columns.indexOf(QStringLiteral("图片")));
    bindText(row, id);
    if (sqlite3_step(row) != SQLITE_ROW)
        return;
    QStringList values;
    for (int c = 0; c < sqlite3_column_count(row); ++c)
        values << bench::columnText(row, c);
    for (const int c : rich) {
        QTextDocument document;
        rtf::read(values.at(c), document);
    }
    // Two characters or fewer count as no picture; otherwise the last three become the file
    // extension, "jpg" for example.
    if (values.at(type).size() > 2)
        writePicture(picture, id, values.at(type).right(3));
}

void editorBaseline(benchmark::State& state)
{
    if (!handOver(state))
        return;
    const db::KeyedQuery query = EditorQuery(EditorMode::OwnQuestions);
    for (auto _ : state) {
        sqlite3* db = bench::openBankFile(SQLITE_OPEN_READONLY);

        sqlite3_stmt* keys = prepare(db, QStringLiteral("SELECT 发表号 FROM 总题库 ") + query.clause);
        // The clause of the own-questions mode takes the user as its one bound parameter.
        bindText(keys, CurrentUser.用户号);
        QStringList ids;
        while (sqlite3_step(keys) == SQLITE_ROW)
            ids << bench::columnText(keys, 0);
        sqlite3_finalize(keys);

        sqlite3_stmt* row = prepare(db, QStringLiteral("SELECT ") + query.columns.join(QStringLiteral(", "))
                                            + QStringLiteral(" FROM 总题库 WHERE 发表号 = ?"));
        sqlite3_stmt* picture = prepare(db, QStringLiteral("SELECT 位图 FROM 总题库 WHERE 发表号 = ?"));
        // Index 0 stands for the question shown on opening, so up to 1,001 rows are read; the
        // second test stops early on a shorter list.
        for (int i = 0; i <= NextMoves && i < ids.size(); ++i)
            showRow(row, picture, ids.at(i));
        // Both statements go before the close, as sqlite3_close refuses a connection that still
        // has statements.
        sqlite3_finalize(picture);
        sqlite3_finalize(row);
        sqlite3_close(db);
        if (ids.size() != bench::Questions)
            return state.SkipWithError("the baseline could not read the bank");
    }
}

// The initializer runs during static initialization, which registers the pair before main without
// a call from elsewhere.
const bool registered = [] {
    bench::registerPair("QuestionEditor", editorRoutine, editorBaseline, 1);
    return true;
}();

} // namespace
