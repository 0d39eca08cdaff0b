#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it from
# its program folder (build/bundle), which the build lays out with a fresh
# local bank when there is none yet.
#
# A development central server, made by server/setup.sh --certs DIR: run
#   BRX_CENTRAL_DIR=DIR/install ./run.sh
# and the program folder gets the server's certificates beside the program,
# and a new local bank its connection string (remove build/bundle/BrxTiKu100.mdb
# to have a new one made). The folder is remembered by later builds.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
central=()
if [ -n "${BRX_CENTRAL_DIR:-}" ]; then
  central=(-DBRX_CENTRAL_DIR="$(cd "$BRX_CENTRAL_DIR" && pwd)")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRX_BUILD_TESTS=OFF "${central[@]}" >/dev/null
cmake --build build -j "$(nproc)"
cd build/bundle
exec ./brxtiku "$@"
