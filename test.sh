#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL server on
# loopback and runs every test with CTest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
tools/install-deps.sh --with-fuzz

build=${BRX_TEST_BUILD_DIR:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRX_BUILD_TESTS=ON ${BRX_CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)"

source tools/throwaway-postgres.sh
start_throwaway_postgres
trap stop_throwaway_postgres EXIT

cd "$build"
ctest --output-on-failure -j "${BRX_TEST_JOBS:-8}" "$@"
