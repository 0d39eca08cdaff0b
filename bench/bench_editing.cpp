// The paper windows' work on the large local bank, each beside a baseline of
// plain SQL doing the same work on the same file (see bench_core.cpp for the
// set-up they share):
//   FrmShiJuanBiao            the paper list opened and every cell of its grid
//                             read once, against the list's query read cell by cell;
//   DeletePaperWithQuestions  a 200-question paper deleted, against the three
//                             DELETEs in one transaction; the paper, its
//                             questions and the stored mock tests are put back
//                             outside the timing.
#include "BenchBank.h"

#include "core/VokMain.h"
#include "editing/FrmShiJuanBiao.h"
#include "editing/VokShiJuan.h"
#include "platform/db/Db.h"
#include "platform/ui/DataGrid.h"

#include <benchmark/benchmark.h>

namespace {

db::Connection local()
{
    return db::Connection::open(LocalConnStr);
}

// ---- the paper list -------------------------------------------------------------------

void listRoutine(benchmark::State& state)
{
    for (auto _ : state) {
        FrmShiJuanBiao window;
        const QAbstractItemModel* model = window.findChild<ui::DataGrid*>(QStringLiteral("grdDataGrid"))->model();
        if (!model || model->rowCount() != bench::Papers)
            return state.SkipWithError("the list did not show every paper");
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c)
                benchmark::DoNotOptimize(model->index(r, c).data());
        }
    }
}

void listBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        db::Recordset rs = local().query(PaperListSql());
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            for (int c = 0; c < rs.fieldCount(); ++c)
                benchmark::DoNotOptimize(rs.value(c).toString());
        }
    }
}

// ---- deleting a paper ------------------------------------------------------------------

const QString DeletedPaper = bench::paperId(7);

// Copies of the rows a delete removes, kept in the bench bank so that an
// interrupted run can still put them back.
void saveDeletedRows()
{
    db::Connection c = local();
    c.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS 备份试卷 AS SELECT * FROM 试卷库 WHERE 0;"
                                   "CREATE TABLE IF NOT EXISTS 备份试题 AS SELECT * FROM 总题库 WHERE 0;"
                                   "CREATE TABLE IF NOT EXISTS 备份考题 AS SELECT * FROM 考题库 WHERE 0;"));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM 试卷库 WHERE 编号 = ?"), {DeletedPaper}).toInt() == 0)
        return;   // an earlier run stopped between a delete and its restore: keep its copies
    db::Transaction t(c);
    c.executeScript(QStringLiteral("DELETE FROM 备份试卷; DELETE FROM 备份试题; DELETE FROM 备份考题;"));
    c.execute(QStringLiteral("INSERT INTO 备份试卷 SELECT * FROM 试卷库 WHERE 编号 = ?"), {DeletedPaper});
    c.execute(QStringLiteral("INSERT INTO 备份试题 SELECT * FROM 总题库 WHERE 试卷号 = ?"), {DeletedPaper});
    c.execute(QStringLiteral("INSERT INTO 备份考题 SELECT * FROM 考题库 WHERE 考试人 > ''"));
    t.commit();
}

void restoreDeletedRows()
{
    db::Connection c = local();
    db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM 总题库 WHERE 试卷号 = ?"), {DeletedPaper});
    c.execute(QStringLiteral("DELETE FROM 试卷库 WHERE 编号 = ?"), {DeletedPaper});
    c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 > ''"));
    c.executeScript(QStringLiteral("INSERT INTO 试卷库 SELECT * FROM 备份试卷;"
                                   "INSERT INTO 总题库 SELECT * FROM 备份试题;"
                                   "INSERT INTO 考题库 SELECT * FROM 备份考题;"));
    t.commit();
}

template <class Delete>
void timeDeletes(benchmark::State& state, Delete deletePaper)
{
    try {
        saveDeletedRows();
        restoreDeletedRows();
    } catch (const db::Error& e) {
        return state.SkipWithError(qPrintable(e.description()));
    }
    for (auto _ : state) {
        if (!deletePaper())
            return state.SkipWithError("the paper was not deleted");
        state.PauseTiming();
        restoreDeletedRows();
        state.ResumeTiming();
    }
}

void deleteRoutine(benchmark::State& state)
{
    timeDeletes(state, [] { return DeletePaperWithQuestions(DeletedPaper); });
}

void deleteBaseline(benchmark::State& state)
{
    timeDeletes(state, [] {
        db::Connection c = local();
        db::Transaction t(c);
        c.execute(QStringLiteral("DELETE FROM 总题库 WHERE 试卷号 = ?"), {DeletedPaper});
        c.execute(QStringLiteral("DELETE FROM 试卷库 WHERE 编号 = ?"), {DeletedPaper});
        c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 > ''"));
        t.commit();
        return true;
    });
}

const bool registered = [] {
    bench::registerPair("FrmShiJuanBiao", listRoutine, listBaseline, 20);
    bench::registerPair("DeletePaperWithQuestions", deleteRoutine, deleteBaseline, 10);
    return true;
}();

} // namespace
