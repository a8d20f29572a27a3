#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the normal build and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build; holds the WebAssembly module's answers to
# the native companion's; then a bounded fuzz run.
#
# The work overlaps where it can: the two builds are configured together, and while one build's
# tests run (in parallel) the next build compiles beside them at a lower priority, so that the
# tests keep their pace and the compiler takes the time they leave. The WebAssembly build compiles
# beside the dev build, and its comparison runs beside the dev tests. Each test run's output is kept
# in build/test-logs/ and shown when the run ends. At the end a table gives the time of each phase
# and the slowest tests of each run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
started=$EPOCHREALTIME
phases=()

# The table of the phases so far, then the slowest tests of each run that ended.
report() {
  echo "=== times on $jobs cores: wall seconds, from and to counted from the start"
  printf '%s\n' "${phases[@]}"
  for run in dev asan; do
    if [ -f "$logs/$run-tests.log.end" ]; then
      echo "slowest $run tests:"
      slowest "$logs/$run-tests.log" 8
    fi
  done
}
# A failure leaves no test run behind in the background: the script ends when they have, with
# the table of what ran.
trap 'wait; report' EXIT

# Notes a phase from its start to its end (both $EPOCHREALTIME) for the table at the end.
record() {
  phases+=("$(awk -v name="$1" -v from="$2" -v to="$3" -v zero="$started" 'BEGIN {
    printf "%-30s %7.1f s   %7.1f -> %7.1f", name, to - from, from - zero, to - zero }')")
}

# Runs a command in the background with its output in a log; its end time goes beside the log.
start_logged() {
  local log=$1
  shift
  (
    status=0
    "$@" >"$log" 2>&1 || status=$?
    echo "$EPOCHREALTIME" >"$log.end"
    exit "$status"
  ) &
}

# Waits for the background job $1 whose output went to $2 and fails when it failed; with a
# third argument, shows the output first.
collect() {
  local status=0
  wait "$1" || status=$?
  if [ $# -gt 2 ] || [ "$status" -ne 0 ]; then
    cat "$2"
  fi
  if [ "$status" -ne 0 ]; then
    echo "=== failed: see $2" >&2
    exit "$status"
  fi
}

# The slowest tests of a test run's output, slowest first.
slowest() {
  sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/p' "$1" |
    sort -rn | head -n "$2" | awk '{ printf "  %7.2f s  %s\n", $1, $2 }'
}

echo "=== formatting"
t=$EPOCHREALTIME
find core form app cli web tests bench docs \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
record formatting "$t" "$EPOCHREALTIME"

echo "=== configuring dev and asan"
t=$EPOCHREALTIME
start_logged "$logs/configure-dev.log" cmake --preset dev
configure_dev=$!
start_logged "$logs/configure-asan.log" cmake --preset asan
configure_asan=$!
collect "$configure_dev" "$logs/configure-dev.log"
collect "$configure_asan" "$logs/configure-asan.log"
record "configure dev and asan" "$t" "$EPOCHREALTIME"

echo "=== dev build, and beside it the web build"
t=$EPOCHREALTIME
web_started=$t
start_logged "$logs/web-build.log" nice -n 10 bash scripts/web.sh "$jobs"
web_build=$!
cmake --build --preset dev -j "$jobs"
record "dev build" "$t" "$EPOCHREALTIME"

echo "=== dev tests and the web comparison (shown when they end), and beside them the asan build"
tests_started=$EPOCHREALTIME
start_logged "$logs/dev-tests.log" ctest --preset dev -j "$jobs"
dev_tests=$!
collect "$web_build" "$logs/web-build.log"
record "web build (beside dev build)" "$web_started" "$(cat "$logs/web-build.log.end")"
compare_started=$EPOCHREALTIME
start_logged "$logs/web-compare.log" bash scripts/web-compare.sh
web_compare=$!
t=$EPOCHREALTIME
nice -n 10 cmake --build --preset asan -j "$jobs"
record "asan build (beside dev tests)" "$t" "$EPOCHREALTIME"
echo "=== dev tests"
collect "$dev_tests" "$logs/dev-tests.log" show
record "dev tests" "$tests_started" "$(cat "$logs/dev-tests.log.end")"
echo "=== web comparison"
collect "$web_compare" "$logs/web-compare.log" show
record "web comparison" "$compare_started" "$(cat "$logs/web-compare.log.end")"

fuzz=false
if [ -f scripts/fuzz.sh ]; then
  fuzz=true
fi
echo "=== asan tests (shown when they end)$($fuzz && echo ", and beside them the fuzz build")"
tests_started=$EPOCHREALTIME
start_logged "$logs/asan-tests.log" ctest --preset asan -j "$jobs"
asan_tests=$!
if $fuzz; then
  # The fuzz run builds what it lacks; built here, beside the tests, it finds its targets done.
  t=$EPOCHREALTIME
  start_logged "$logs/configure-fuzz.log" cmake --preset fuzz
  collect $! "$logs/configure-fuzz.log"
  nice -n 10 cmake --build --preset fuzz -j "$jobs"
  record "fuzz build (beside asan tests)" "$t" "$EPOCHREALTIME"
fi
echo "=== asan tests"
collect "$asan_tests" "$logs/asan-tests.log" show
record "asan tests" "$tests_started" "$(cat "$logs/asan-tests.log.end")"
record "all but the fuzz run" "$started" "$EPOCHREALTIME"

if $fuzz; then
  echo "=== fuzzing (bounded)"
  t=$EPOCHREALTIME
  bash scripts/fuzz.sh ci
  record "fuzz run" "$t" "$EPOCHREALTIME"
fi
record "all" "$started" "$EPOCHREALTIME"
