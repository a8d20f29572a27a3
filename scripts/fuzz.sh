#!/usr/bin/env bash
# Builds the libFuzzer target of the estimation core with clang (preset "fuzz", build/fuzz) and
# runs it over a copy of the seed corpus in tests/fuzz/corpus, which it never writes to.
#
#   bash scripts/fuzz.sh ci              bounded run for CI: 10 million inputs in all, shared by
#                                        the workers, and at most 150 seconds of fuzzing
#   bash scripts/fuzz.sh long [seconds]  a longer run, 3600 seconds unless given; what it finds
#                                        is kept in build/fuzz/long-corpus for the next long run
#
# OMBRIX_FUZZ_WORKERS sets the number of parallel workers (default: the cores, at most 8).
# Any finding (sanitizer report, broken invariant, crash, leak, timeout, out of memory) ends the
# run with a non-zero exit and names the reproducer. To run one reproducer again:
#   build/fuzz/tests/fuzz/estimate_fuzz <file>
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
ci)
  total_runs=10000000
  seconds=150
  ;;
long)
  seconds=${2:-3600}
  total_runs=0
  ;;
*)
  echo "usage: $0 ci | long [seconds]" >&2
  exit 2
  ;;
esac

cores=$(nproc)
workers=${OMBRIX_FUZZ_WORKERS:-$((cores < 8 ? cores : 8))}

echo "=== fuzz build (clang)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$((cores < 4 ? cores : 4))"
fuzzer=$PWD/build/fuzz/tests/fuzz/estimate_fuzz

work=$(mktemp -d "${TMPDIR:-/tmp}/ombrix-fuzz.XXXXXX")
mkdir -p "$work/artifacts"
if [ "$mode" = long ]; then
  corpus=$PWD/build/fuzz/long-corpus
  mkdir -p "$corpus"
else
  corpus=$work/corpus
  mkdir -p "$corpus"
fi
cp tests/fuzz/corpus/* "$corpus/"

args=(
  -jobs="$workers" -workers="$workers"
  -max_total_time="$seconds"
  -max_len=512
  -timeout=10
  -print_final_stats=1
  -artifact_prefix="$work/artifacts/"
)
if [ "$total_runs" -gt 0 ]; then
  args+=(-runs="$(((total_runs + workers - 1) / workers))")
fi

echo "=== fuzzing: $workers workers, ${seconds}s at most, work dir $work"
status=0
(cd "$work" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$fuzzer" "${args[@]}" "$corpus" >"$work/fuzz.log" 2>&1) || status=$?

runs=$(awk '/^stat::number_of_executed_units:/ { sum += $2 } END { print sum + 0 }' \
  "$work"/fuzz-*.log 2>/dev/null || true)
findings=$(find "$work/artifacts" -type f | sort)

if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "=== fuzzing FAILED after $runs runs (exit $status)" >&2
  for log in "$work"/fuzz-*.log; do
    if grep -qE 'ERROR|invariant broken|runtime error|deadly signal' "$log"; then
      echo "--- $log" >&2
      grep -E -A 30 'ERROR|invariant broken|runtime error|deadly signal' "$log" | head -60 >&2
    fi
  done
  if [ -n "$findings" ]; then
    echo "reproducer(s), run again with: $fuzzer <file>" >&2
    echo "$findings" >&2
  else
    tail -20 "$work/fuzz.log" >&2
  fi
  echo "logs kept in $work" >&2
  exit 1
fi

echo "=== fuzzing passed: $runs runs, no finding"
rm -rf "$work"
