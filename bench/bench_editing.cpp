// The paper windows' work on the large local bank, each beside a baseline of
// plain SQL doing the same work on the same file (see bench_core.cpp for the
// set-up they share):
//   FrmShiJuanBiao            the paper list opened and every cell of its grid
//                             read once, against the list's query read cell by cell;
//   DeletePaperWithQuestions  a 200-question paper deleted, against the three
//                             DELETEs in one transaction. The paper deleted is
//                             a copy of one of the bank's, added outside the
//                             timing under a number of its own beside a stored
//                             mock test, so that the bank the other benchmarks
//                             count stays whole.
#include "BenchBank.h"

#include "core/VokMain.h"
#include "core/VokStudyScope.h"
#include "editing/FrmShiJuanBiao.h"
#include "editing/VokShiJuan.h"
#include "platform/db/Db.h"
#include "platform/ui/DataGrid.h"

#include <QMap>

#include <benchmark/benchmark.h>

namespace {

db::Connection local()
{
    return db::Connection::open(LocalConnStr);
}

// ---- the paper list -------------------------------------------------------------------

void listRoutine(benchmark::State& state)
{
    if (!bench::useBank(state, bench::Bank::Large))
        return;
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
    if (!bench::useBank(state, bench::Bank::Large))
        return;
    for (auto _ : state) {
        db::Recordset rs = local().query(PaperListSql());
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            for (int c = 0; c < rs.fieldCount(); ++c)
                benchmark::DoNotOptimize(rs.value(c).toString());
        }
    }
}

// ---- deleting a paper ------------------------------------------------------------------

const QString CopiedPaper = bench::paperId(7);
const QString DeletedPaper = QStringLiteral("benchdel");
const QString DeletedTester = QStringLiteral("benchdel");

// Removes the copy; its questions carry the copy's paper number.
void removeCopy(db::Connection& c)
{
    c.execute(QStringLiteral("DELETE FROM 总题库 WHERE 试卷号 = ?"), {DeletedPaper});
    c.execute(QStringLiteral("DELETE FROM 试卷库 WHERE 编号 = ?"), {DeletedPaper});
}

// "INSERT INTO <table> SELECT … FROM <table> WHERE <condition>" over every
// column of the table, each one of `replaced` taking the expression given.
QString copyRowsSql(db::Connection& c, const QString& table, const QMap<QString, QString>& replaced,
                    const QString& condition)
{
    QStringList columns;
    QStringList values;
    db::Recordset info = c.query(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
    for (info.MoveFirst(); !info.isEOF(); info.MoveNext()) {
        const QString column = info.text(QStringLiteral("name"));
        columns << column;
        values << replaced.value(column, column);
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
           + QStringLiteral(") SELECT ") + values.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
           + QStringLiteral(" WHERE ") + condition;
}

// The copy of paper 7 with its 200 questions under new identifiers, and a
// stored mock test of 120 questions: what a delete removes. Any leftover of
// an earlier run that stopped part-way goes first.
void addCopy()
{
    db::Connection c = local();
    const QString copyPaper = copyRowsSql(c, QStringLiteral("试卷库"), {{QStringLiteral("编号"), QStringLiteral("?")}},
                                          QStringLiteral("编号 = ?"));
    const QString copyQuestions = copyRowsSql(
        c, QStringLiteral("总题库"),
        {{QStringLiteral("发表号"), QStringLiteral("'d' || 发表号")}, {QStringLiteral("试卷号"), QStringLiteral("?")}},
        QStringLiteral("试卷号 = ?"));

    db::Transaction t(c);
    removeCopy(c);
    c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 > ''"));
    c.execute(copyPaper, {DeletedPaper, CopiedPaper});
    c.execute(copyQuestions, {DeletedPaper, CopiedPaper});
    c.execute(QStringLiteral("INSERT INTO 考题库 (发表号, 考类, 考试人, 性质, 正确答案, 考试回答, 考试时间)"
                             " SELECT 发表号, '无', ?, 性质, 'A', '', '2024-01-01 08:00:00' FROM 总题库_范围"
                             " WHERE 试卷号 = ? LIMIT 120"),
              {DeletedTester, CopiedPaper});
    t.commit();
}

template <class Delete>
void timeDeletes(benchmark::State& state, Delete deletePaper)
{
    if (!bench::useBank(state, bench::Bank::Large))
        return;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            addCopy();
            state.ResumeTiming();
            if (!deletePaper()) {
                state.SkipWithError("the paper was not deleted");
                break;
            }
        }
        // Not timed: the loop has ended. Nothing of the copy stays, also
        // after a failed delete.
        db::Connection c = local();
        db::Transaction t(c);
        removeCopy(c);
        c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 = ?"), {DeletedTester});
        t.commit();
    } catch (const db::Error& e) {
        state.SkipWithError(qPrintable(e.description()));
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
        removeCopy(c);
        c.execute(QStringLiteral("DELETE FROM 考题库 WHERE 考试人 > ''"));
        t.commit();
        return true;
    });
}

const bool registered = [] {
    bench::registerPair("FrmShiJuanBiao", listRoutine, listBaseline, 100);
    bench::registerPair("DeletePaperWithQuestions", deleteRoutine, deleteBaseline, 10);
    return true;
}();

} // namespace
