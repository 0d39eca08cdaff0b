#!/usr/bin/env bash
# Reads the CSV that the benchmarks wrote (bench/run.sh) and prints, for each
# routine in name order:
#   <routine> ratio <routine time / baseline time>
#   <routine> growth <time on the large bank / time on the small bank>
#   <routine> median <routine time> ms, baseline <baseline time> ms
# (the growth line only for routines that ran on both banks), all from the
# median real times. Then it names every fault on stderr and exits 1 when
# there is one: a benchmark that ended in an error, a routine without a
# median (or without its baseline's), a ratio or a growth out of its bound.
#
# Bounds of the ratio: ShuffleQuestions and BuildMockTest 1.5 (their
# baselines do the same work on a table of the key and the number alone);
# StartUp 1.2 (against start-up on an empty bank); the rich-text display
# group ShowRtf*/ShowPlain* 20 (a hostile value against a question of 500
# characters); every other routine 2.
# Bounds of the growth from 10,000 to 100,000 questions: StartUp and
# StudyQueryFirstPage 2 (they do not depend on the bank's size: near 1, far
# from the 10 of work that does, with room for a loaded machine at under a
# millisecond); the whole-bank writes 20 (linear is 10 and an index built
# anew sorts, 12.5, on a quiet machine; load slows the large bank's pass,
# which outgrows the processor's cache, more than the small one's, up to 16
# measured; work that grows with the square would be near 100).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -r "$1" ]; then
  echo "usage: $0 <benchmark results as CSV>" >&2
  exit 2
fi

awk -F, '
  function ratioBound(r) {
    if (r == "ShuffleQuestions" || r == "BuildMockTest") return 1.5
    if (r == "StartUp") return 1.2
    if (r ~ /^Show(Rtf|Plain)/) return 20
    return 2
  }
  function growthBound(r) {
    if (r == "StartUp" || r == "StudyQueryFirstPage") return 2
    return 20
  }
  function fault(text) { faults[++nfaults] = text }
  # Prints "<routine> <what> <value>" and notes a value above its bound.
  function report(r, what, value, bound) {
    printf "%s %s %.2f\n", r, what, value
    if (value > bound) fault(sprintf("%s %s %.2f is above its bound %s", r, what, value, bound))
  }
  /^name,/ { next }
  {
    name = $1; gsub(/"/, "", name)
    split(name, path, "/"); split(path[1], part, ":")
    r = part[1]; kind = part[2]
    if (!(r in seen)) { seen[r] = 1; order[++n] = r }
    if ($9 == "true") {
      # The message is the rest of the line after the ninth comma.
      message = $0
      for (i = 0; i < 9; ++i) message = substr(message, index(message, ",") + 1)
      gsub(/^"|"$/, "", message)
      if (!((r, kind) in failed)) fault(r ":" kind " ended in an error: " message)
      failed[r, kind] = 1
      next
    }
    if (name ~ /_median$/) time[r, kind] = $3
  }
  END {
    # Name order, for lines that are easy to compare between runs.
    for (i = 2; i <= n; i++) {
      v = order[i]
      for (j = i - 1; j >= 1 && order[j] > v; j--) order[j + 1] = order[j]
      order[j + 1] = v
    }
    for (i = 1; i <= n; i++) {
      r = order[i]
      has = ((r, "routine") in time) && ((r, "baseline") in time)
      if (has && time[r, "baseline"] > 0) {
        report(r, "ratio", time[r, "routine"] / time[r, "baseline"], ratioBound(r))
      } else {
        printf "%s ratio n/a\n", r
        if (!((r, "routine") in failed) && !((r, "baseline") in failed))
          fault(r " has no median of its routine and its baseline")
      }
      if ((r, "small") in time || (r, "small") in failed) {
        if (((r, "routine") in time) && ((r, "small") in time) && time[r, "small"] > 0) {
          report(r, "growth", time[r, "routine"] / time[r, "small"], growthBound(r))
        } else {
          printf "%s growth n/a\n", r
        }
      }
      printf "%s median %.1f ms, baseline %.1f ms\n", r, time[r, "routine"], time[r, "baseline"]
    }
    for (i = 1; i <= nfaults; i++)
      printf "FAILED: %s\n", faults[i] > "/dev/stderr"
    exit (nfaults > 0)
  }' "$1"
