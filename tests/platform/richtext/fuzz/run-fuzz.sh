#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang (AddressSanitizer and
# UBSan) and runs it for a bounded time on a copy of the committed corpus.
# Usage: run-fuzz.sh [seconds]   (default 60)
# The build goes to $BRX_FUZZ_DIR (default build-fuzz-rtf in the checkout).
# Exits non-zero when the fuzzer finds a crash, a leak or a hang; the input
# that caused it is left in the artifacts folder.
set -euo pipefail

seconds=${1:-60}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
src=$root/src/platform/richtext
out=${BRX_FUZZ_DIR:-$root/build-fuzz-rtf}

mkdir -p "$out/corpus" "$out/artifacts"

# Only the codec: the reader, the writer and what they share.
clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fPIC \
  $(pkg-config --cflags Qt6Gui Qt6Core) -I"$root/src" -I"$src" \
  "$here/fuzz_rtf.cpp" \
  "$src/CodePage.cpp" "$src/RtfFormat.cpp" "$src/RtfReader.cpp" "$src/RtfWriter.cpp" \
  $(pkg-config --libs Qt6Gui Qt6Core) \
  -o "$out/fuzz_rtf"

# New inputs the fuzzer finds stay in the build folder, not in the checkout.
cp "$here"/corpus/* "$out/corpus/"

echo "Fuzzing the RTF reader for ${seconds} s"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
"$out/fuzz_rtf" \
  -max_total_time="$seconds" \
  -max_len=16384 \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" \
  "$out/corpus"
