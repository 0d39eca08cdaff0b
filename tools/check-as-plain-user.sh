#!/usr/bin/env bash
# Shows that the tests run as an ordinary user without sudo once the packages
# are installed (and, with --bench, the benchmarks too). Run as root: it makes
# the user brxci if there is none (no sudo rights), gives it a fresh copy of
# this checkout (committed and uncommitted files; its build folders are kept,
# so a second run builds only what changed) and runs the steps of test.sh as
# that user: tools/install-deps.sh, the build, the throwaway PostgreSQL server
# and CTest. It can be run again at any time.
#   --bench ARGS…     also runs bench/run.sh ARGS… as that user
#   BRX_CHECK_USER    the user (default brxci)
#   BRX_CHECK_JOBS    build jobs (default 5)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "Run it as root: it makes the user it runs the checks as." >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
user=${BRX_CHECK_USER:-brxci}
jobs=${BRX_CHECK_JOBS:-5}
bench=()
if [ "${1:-}" = "--bench" ]; then shift; bench=(bench/run.sh "$@"); fi

id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
copy=$home/checkout
mkdir -p "$copy"
find "$copy" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
(cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy")
chown -R "$user": "$copy"

# A clean environment, as a CI runner's; sudo, where installed, must not work.
runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
    BRX_JOBS="$jobs" CMAKE_BUILD_PARALLEL_LEVEL="$jobs" bash -s -- "${bench[@]}" <<'SCRIPT'
set -euo pipefail
cd ~/checkout
if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  echo "this user has sudo rights: not a fair check" >&2; exit 1
fi
echo "== as $(id -un) (uid $(id -u)), no sudo"
tools/install-deps.sh --with-fuzz
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRX_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j "$BRX_JOBS" >/dev/null
source tools/throwaway-postgres.sh
trap stop_throwaway_postgres EXIT
start_throwaway_postgres
(cd build-test && ctest -j 4 --output-on-failure)
stop_throwaway_postgres
trap - EXIT
if [ $# -gt 0 ]; then "$@"; fi
SCRIPT
