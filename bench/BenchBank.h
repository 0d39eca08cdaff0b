// The banks the benchmarks run on, made once and kept under the build
// folder, each in a program folder of its own (BrxTiKu100.mdb, TkPicS/,
// KsPicS/) so that start-up can run on it:
//   large  100,000 questions in 500 papers, one question in twenty with a
//          50 KB picture, and the baseline tables of the benchmarks
//   empty  a bank as the bank maker makes it
#pragma once

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

inline constexpr int Papers = 500;
inline constexpr int QuestionsPerPaper = 200;
inline constexpr int Questions = Papers * QuestionsPerPaper;
inline constexpr int PictureEvery = 20;
inline constexpr int PictureBytes = 50 * 1024;

// Baseline tables of the large bank, at the physical limit of the work the
// routines do: the keys of the questions with one number each, and the
// study query's scope and order columns alone.
inline constexpr const char* KeyTable = "bench_keys";       // 键, 数
inline constexpr const char* ScopeTable = "bench_scope";    // 试卷号, 位置, 阶段, 类别, 答对数, 答题数

// The program folder of each bank, made first when it is missing. Empty
// text and a message on stderr when it cannot be made.
QString largeBankFolder();
QString emptyBankFolder();

// The bank file of a program folder.
QString bankIn(const QString& folder);

// Registers "<name>:routine" and "<name>:baseline" with the same settings;
// bench/run.sh prints the ratio of their median times.
void registerPair(const char* name, void (*routine)(benchmark::State&), void (*baseline)(benchmark::State&),
                  int iterations);

// A column's text, for the baselines' plain SQLite reading.
QString columnText(sqlite3_stmt* statement, int column);

// The identifier of question `n` (0-based) and the paper number of paper `p`.
QString questionId(int n);
QString paperId(int p);

// The bank file at LocalDbPath opened with the plain SQLite API (flags as
// for sqlite3_open_v2) and keyed with LocalDbPassword, for the baselines.
sqlite3* openBankFile(int flags);

} // namespace bench
