#!/usr/bin/env bash
# Builds the benchmarks in a Release folder of their own, runs them and prints
# two lines per routine: "<routine> ratio <routine time / baseline time>" and
# "<routine> median <routine time> ms, baseline <baseline time> ms".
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

# Median real time of each benchmark, then routine over baseline.
awk -F, '
  /^name,/ { next }
  {
    name = $1; gsub(/"/, "", name)
    if (name !~ /_median$/) next
    split(name, path, "/"); split(path[1], part, ":")
    time[part[1], part[2]] = $3
    if (!(part[1] in seen)) { seen[part[1]] = 1; order[++n] = part[1] }
  }
  END {
    for (i = 1; i <= n; i++) {
      r = order[i]
      if (time[r, "baseline"] > 0)
        printf "%s ratio %.2f\n", r, time[r, "routine"] / time[r, "baseline"]
      else
        printf "%s ratio n/a\n", r
      printf "%s median %.1f ms, baseline %.1f ms\n", r, time[r, "routine"], time[r, "baseline"]
    }
  }' "$results" | sort -s -k1,1
