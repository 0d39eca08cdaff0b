// The large local bank the benchmarks run on: 100,000 questions in 500
// papers, one question in twenty with a 50 KB picture. Made once and kept
// under the build folder.
#pragma once

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

inline constexpr int Papers = 500;
inline constexpr int QuestionsPerPaper = 200;
inline constexpr int PictureEvery = 20;
inline constexpr int PictureBytes = 50 * 1024;

// The path of the bank, made first when it is missing. Empty text and a
// message on stderr when it cannot be made.
QString largeBank();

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
