#!/usr/bin/env bash
# Times the user guide's builder on a build's own inputs: the guide's source, the pictures of the
# two windows and the companion's help, as the build passes them. One run first that is not
# counted, then the counted runs, each pinned to one core when taskset is there. Prints each
# run's wall time, then their minimum, median and maximum; the goal is a median under 5 s in
# the dev build.
#
#   bash bench/guide_bench.sh [build folder] [runs]
#
# Defaults: build/dev, 5 runs. The build folder must have built its guide once (the target
# "docs"), so that the pictures and the help are there.
set -euo pipefail
cd "$(dirname "$0")/.."
# Points, not commas, in $EPOCHREALTIME and in the times that awk reads and printf writes.
export LC_ALL=C

build=${1:-build/dev}
runs=${2:-5}
builder=$build/docs/ombrix_guide_builder
inputs=(
  --source docs/user-guide.md
  --screenshot "$build/docs/images/calculator.png"
  --planner-screenshot "$build/docs/images/planner.png"
  --cli-help "$build/docs/ombrix-calc-help.txt"
)
for file in "$builder" "$build/docs/images/calculator.png" "$build/docs/images/planner.png" \
  "$build/docs/ombrix-calc-help.txt"; do
  if [ ! -f "$file" ]; then
    echo "$file is missing: build the target docs in $build first" >&2
    exit 1
  fi
done
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build_once() {
  QT_QPA_PLATFORM=offscreen LC_ALL=C "${pin[@]}" "$builder" "${inputs[@]}" \
    --markdown "$work/guide.md" --pdf "$work/guide.pdf" 2>"$work/errors.txt" || {
    cat "$work/errors.txt" >&2
    exit 1
  }
}

build_once
times=()
for ((run = 1; run <= runs; ++run)); do
  start=$EPOCHREALTIME
  build_once
  end=$EPOCHREALTIME
  seconds=$(awk -v from="$start" -v to="$end" 'BEGIN { printf "%.6f", to - from }')
  times+=("$seconds")
  printf 'run %2d: %7.3f s\n' "$run" "$seconds"
done

printf '%s\n' "${times[@]}" | sort -n | awk -v pages="$(pdfinfo "$work/guide.pdf" 2>/dev/null |
  awk '/^Pages:/ { print $2 }')" '
  { t[NR] = $1 }
  END {
    median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "guide of %s pages, %d runs: min %.3f s, median %.3f s, max %.3f s (goal: median under 5 s)\n",
      pages == "" ? "?" : pages, NR, t[1], median, t[NR]
  }'
