#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server on
# loopback and runs every test with CTest: the RTF reader's fuzz target for a
# bounded time, the tests built with AddressSanitizer and UBSan, then the
# tests of the ordinary build. Exits non-zero on any failure.
#   BRX_FUZZ_SECONDS=0 skips the fuzzing, BRX_SKIP_SANITIZE=1 the sanitizer
#   build; arguments are passed to ctest (e.g. -R tst_db).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --with-fuzz

jobs=$(nproc)
build=${BRX_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRX_BUILD_TESTS=ON ${BRX_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

fuzz_seconds=${BRX_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ]; then
  tests/platform/richtext/fuzz/run-fuzz.sh "$fuzz_seconds"
fi

source tools/throwaway-postgres.sh
trap stop_throwaway_postgres EXIT
start_throwaway_postgres

if [ -z "${BRX_SKIP_SANITIZE:-}" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRX_BUILD_TESTS=ON -DBRX_SANITIZE=ON
  cmake --build build-asan -j "$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j "${BRX_TEST_JOBS:-8}" "$@")
fi

(cd "$build" && ctest --output-on-failure -j "${BRX_TEST_JOBS:-8}" "$@")
