#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (preset "fuzz", build/fuzz) and runs them in turn, each
# over a copy of its seed corpus in tests/fuzz/corpus/<name>/, which it never writes to.
#
#   bash scripts/fuzz.sh ci              bounded run for CI: each target for its own time below,
#                                        220 seconds in all
#   bash scripts/fuzz.sh long [seconds]  a longer run, 3600 seconds in all unless given, shared
#                                        in proportion to those times; what it finds is kept in
#                                        build/fuzz/long-corpus/<name>/ for the next long run
#
# OMBRIX_FUZZ_WORKERS sets the number of parallel workers (default: the cores, at most 8), and
# OMBRIX_FUZZ_TARGETS the names to run (default: all of the list below).
# Every run keeps its logs in build/fuzz/run-<mode>/<name>/ and a summary of each target (runs,
# execs/s, coverage, corpus size) in build/fuzz/summary-<mode>.txt, which it prints; one line per
# target and run is added to build/fuzz/fuzz-history.tsv.
# Any finding (sanitizer report, broken invariant, crash, leak, timeout, out of memory) ends the
# run with a non-zero exit and names the reproducer. To run one reproducer again:
#   build/fuzz/tests/fuzz/<name>_fuzz <file>
set -euo pipefail
cd "$(dirname "$0")/.."

# The targets, in the order they run: the <name> of tests/fuzz/<name>_fuzz.cpp, its seconds in
# the CI run, and the longest input it is given. The plan reader and the batch get inputs long
# enough for deep nesting and many groups, and the time to reach them from the seed corpus. A new
# target is one line here.
targets=(
  "estimate 35 512"
  "number_input 10 256"
  "plan_reader 55 8192"
  "command_line 30 1024"
  "batch 90 8192"
)

mode=${1:-}
case "$mode" in
ci)
  total_seconds=
  ;;
long)
  total_seconds=${2:-3600}
  ;;
*)
  echo "usage: $0 ci | long [seconds]" >&2
  exit 2
  ;;
esac

names=()
weights=()
lengths=()
for entry in "${targets[@]}"; do
  read -r name weight length <<<"$entry"
  if [ -n "${OMBRIX_FUZZ_TARGETS:-}" ] && [[ " $OMBRIX_FUZZ_TARGETS " != *" $name "* ]]; then
    continue
  fi
  names+=("$name")
  weights+=("$weight")
  lengths+=("$length")
done
if [ ${#names[@]} -eq 0 ]; then
  echo "no fuzz target named in OMBRIX_FUZZ_TARGETS='${OMBRIX_FUZZ_TARGETS:-}'" >&2
  exit 2
fi
weight_sum=0
for weight in "${weights[@]}"; do
  weight_sum=$((weight_sum + weight))
done

cores=$(nproc)
workers=${OMBRIX_FUZZ_WORKERS:-$((cores < 8 ? cores : 8))}

echo "=== fuzz build (clang): ${names[*]}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$((cores < 4 ? cores : 4))" \
  --target "${names[@]/%/_fuzz}"

build=$PWD/build/fuzz
run_dir=$build/run-$mode
summary=$build/summary-$mode.txt
history=$build/fuzz-history.tsv
rm -rf "$run_dir"
mkdir -p "$run_dir"
if [ ! -f "$history" ]; then
  printf 'date\tmode\ttarget\tseconds\tworkers\truns\texecs_per_s\tcoverage\tfeatures\tcorpus_files\tcorpus_bytes\n' \
    >"$history"
fi
printf '%-14s %8s %8s %12s %10s %9s %9s %13s\n' target seconds workers runs execs/s coverage \
  features corpus >"$summary"

# Sums or takes the largest of a final statistic over the workers' logs.
stat_sum() { awk -v key="stat::$1:" '$1 == key { sum += $2 } END { print sum + 0 }' "${@:2}"; }
# The coverage and features of the last status line of each log, the largest over the logs.
status_max() {
  for log in "${@:2}"; do
    grep -oE "$1: [0-9]+" "$log" | tail -1 | awk '{ print $2 }' || true
  done | sort -n | tail -1
}

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if [ -n "$total_seconds" ]; then
    seconds=$((total_seconds * weights[i] / weight_sum))
    seconds=$((seconds < 10 ? 10 : seconds))
  else
    seconds=${weights[$i]}
  fi
  fuzzer=$build/tests/fuzz/${name}_fuzz
  work=$run_dir/$name
  mkdir -p "$work/artifacts"
  if [ "$mode" = long ]; then
    corpus=$build/long-corpus/$name
  else
    corpus=$work/corpus
  fi
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/"$name"/* "$corpus/"

  args=(
    -jobs="$workers" -workers="$workers"
    -max_total_time="$seconds"
    -max_len="${lengths[$i]}"
    -timeout=10
    -print_final_stats=1
    -artifact_prefix="$work/artifacts/"
  )
  if [ -f "tests/fuzz/$name.dict" ]; then
    args+=(-dict="$PWD/tests/fuzz/$name.dict")
  fi

  echo "=== fuzzing $name: $workers workers, ${seconds}s, logs in $work"
  status=0
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$fuzzer" "${args[@]}" "$corpus" >"$work/fuzz.log" 2>&1) || status=$?

  logs=("$work"/fuzz-*.log)
  if [ ! -e "${logs[0]}" ]; then
    logs=("$work/fuzz.log")
  fi
  runs=$(stat_sum number_of_executed_units "${logs[@]}")
  execs=$(stat_sum average_exec_per_sec "${logs[@]}")
  coverage=$(status_max cov "${logs[@]}")
  features=$(status_max ft "${logs[@]}")
  corpus_files=$(find "$corpus" -type f | wc -l)
  corpus_bytes=$(du -sb "$corpus" | cut -f1)
  printf '%-14s %8s %8s %12s %10s %9s %9s %13s\n' "$name" "$seconds" "$workers" "$runs" \
    "$execs" "${coverage:-?}" "${features:-?}" "$corpus_files files" >>"$summary"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$mode" \
    "$name" "$seconds" "$workers" "$runs" "$execs" "${coverage:-}" "${features:-}" \
    "$corpus_files" "$corpus_bytes" >>"$history"
  echo "    $runs runs in ${seconds}s, $execs execs/s, coverage ${coverage:-?}, $corpus_files inputs"

  findings=$(find "$work/artifacts" -type f | sort)
  if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
    failed=1
    echo "=== fuzzing $name FAILED after $runs runs (exit $status)" >&2
    for log in "${logs[@]}"; do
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
    break
  fi
done

echo "=== fuzzing summary ($summary)"
cat "$summary"
if [ "$failed" -ne 0 ]; then
  echo "logs kept in $run_dir" >&2
  exit 1
fi
echo "=== fuzzing passed: no finding"
