#!/usr/bin/env bash
# Builds the benchmarks in a Release folder of their own, runs them and prints
# for each routine "<routine> ratio <routine time / baseline time>", for those
# that also run on the small bank "<routine> growth <time on the large bank /
# time on the small one>", and "<routine> median <routine time> ms, baseline
# <baseline time> ms" (bench/summary.sh, which holds the bounds). Exits
# non-zero and names the benchmark when one ended in an error, a routine has
# no median, or a ratio or growth is out of its bound. BRX_BENCH_FAIL=1 adds a
# benchmark that fails on purpose, to show that.
# The benchmark banks are made on the first run and kept in that folder; the
# remote benchmarks run against a throwaway PostgreSQL server started here.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BRX_BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRX_BUILD_BENCH=ON -DBRX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target brx_bench brx_bench_richtext >/dev/null

# The central benchmarks need a server of their own.
source "$root/tools/throwaway-postgres.sh"
trap stop_throwaway_postgres EXIT
start_throwaway_postgres >/dev/null

results="$build/bench-results.csv"
# Repetitions of all benchmarks run interleaved, so that a routine and its
# baseline see the same load on a shared machine.
"$build/bench/brx_bench" --benchmark_format=csv --benchmark_enable_random_interleaving=true "$@" >"$results"
QT_QPA_PLATFORM=offscreen "$build/bench/brx_bench_richtext" --benchmark_format=csv \
    --benchmark_enable_random_interleaving=true "$@" >>"$results"

# Ratios, growths and medians; fails when a benchmark failed or a line is
# out of its bound.
"$root/bench/summary.sh" "$results"
