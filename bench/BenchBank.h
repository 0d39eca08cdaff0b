// The banks the benchmarks run on, made once and kept under the build
// folder, each in a program folder of its own (BrxTiKu100.mdb, TkPicS/,
// KsPicS/) so that start-up can run on it:
//   large  100,000 questions in 500 papers, one question in twenty with a
//          50 KB picture, and the baseline tables of the benchmarks
//   small  the same in 50 papers (10,000 questions): the large bank's
//          routines run on it too, to show how their time grows
//   empty  a bank as the bank maker makes it
#pragma once

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

inline constexpr int Papers = 500;
inline constexpr int SmallPapers = 50;
inline constexpr int QuestionsPerPaper = 200;
inline constexpr int Questions = Papers * QuestionsPerPaper;
inline constexpr int SmallQuestions = SmallPapers * QuestionsPerPaper;
inline constexpr int PictureEvery = 20;
inline constexpr int PictureBytes = 50 * 1024;

// Baseline tables of the banks, at the physical limit of the bulk writes:
// the keys of the questions with one number each, once alone and once with
// an index on the number as 总题库_随机 has on 随机数.
inline constexpr const char* KeyTable = "bench_keys";          // 键, 数
inline constexpr const char* RandomKeyTable = "bench_random";  // 键, 数, indexed on 数

enum class Bank { Large, Small, Empty };

// The program folder of the bank, made first when it is missing. Empty
// text and a message on stderr when it cannot be made.
QString bankFolder(Bank bank);

// The questions the bank holds.
int bankQuestions(Bank bank);

// The bank file of a program folder.
QString bankIn(const QString& folder);

// Points the shared state at the bank as the routines find it after a start
// (its file and key, a picture folder of the run, a connection open in the
// pool), with the bench user, who has no current paper and no codes: the
// whole bank is the scope. Every benchmark on a local bank calls it first,
// as the benchmarks run interleaved and change that state. False, with the
// benchmark ended in an error, when the bank cannot be made.
bool useBank(benchmark::State& state, Bank bank);

// Registers "<name>:routine" and "<name>:baseline" with the same settings;
// bench/run.sh prints the ratio of their median times.
void registerPair(const char* name, void (*routine)(benchmark::State&), void (*baseline)(benchmark::State&),
                  int iterations);

// Registers "<name>:small", the routine on the small bank; bench/run.sh
// prints the growth from it to "<name>:routine" on the large one. It runs
// ten times the iterations of the large bank's routine, so that a
// repetition goes through as many questions on both banks and the work a
// bank does now and then (a checkpoint of its log) counts alike.
void registerGrowth(const char* name, void (*smallRoutine)(benchmark::State&), int largeIterations);

// A column's text, for the baselines' plain SQLite reading.
QString columnText(sqlite3_stmt* statement, int column);

// The identifier of question `n` (0-based) and the paper number of paper `p`.
QString questionId(int n);
QString paperId(int p);

// The bank file at LocalDbPath opened with the plain SQLite API (flags as
// for sqlite3_open_v2) and keyed with LocalDbPassword, for the baselines.
sqlite3* openBankFile(int flags);

} // namespace bench
