#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it from
# its program folder (build/bundle), which the build lays out with a fresh
# local bank when there is none yet.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRX_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
cd build/bundle
exec ./brxtiku "$@"
