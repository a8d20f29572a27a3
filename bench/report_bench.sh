#!/usr/bin/env bash
# Times the site report's PDF with bench/report_bench.cpp: each size in a process of its own, so
# that its peak memory is its own, pinned to one core when taskset is there. Prints each run,
# then the goals: 1,000 groups in under 200 ms, 10,000 in under 2 s with the time a group
# growing by at most a half from 1,000 to 10,000, and the peak memory of 10,000 groups growing
# by under 30 MB. The dev build compiles the libraries at -O2 (RelWithDebInfo); its times are
# the ones the goals are for.
#
#   bash bench/report_bench.sh [build folder] [repetitions]
#
# Defaults: build/dev, 3 repetitions; the median of them counts. Exits 1 when a goal is missed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
repetitions=${2:-3}
bench=$build/bench/report_bench
if [ ! -x "$bench" ]; then
  echo "$bench is missing: build the target report_bench in $build first" >&2
  exit 1
fi
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in BM_ReportPdf/1000 BM_ReportPdf/10000 BM_ReportPdfRecording/1000 \
  BM_ReportPdfRecording/10000; do
  QT_QPA_PLATFORM=offscreen LC_ALL=C "${pin[@]}" "$bench" --benchmark_filter="^$name\$" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >"$work/out.csv" 2>"$work/errors.txt" || {
    cat "$work/errors.txt" >&2
    exit 1
  }
  # The median's line: its real time in ms and its counters.
  awk -F, -v name="$name" '
    NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); column[$i] = i }; next }
    $1 ~ /_median"?$/ {
      printf "%s,%s,%s,%s\n", name, $column["real_time"], $column["peak_MB"],
        $column["per_group_us"] * 1e6
    }' "$work/out.csv" >>"$work/results.csv"
done

awk -F, '
  { time[$1] = $2; peak[$1] = $3; per[$1] = $4
    printf "%-28s %9.1f ms  %7.1f us a group  peak +%5.1f MB\n", $1, $2, $4, $3 }
  END {
    failed = 0
    if (time["BM_ReportPdf/1000"] >= 200) { print "goal missed: 1,000 groups in under 200 ms"; failed = 1 }
    if (time["BM_ReportPdf/10000"] >= 2000) { print "goal missed: 10,000 groups in under 2 s"; failed = 1 }
    if (per["BM_ReportPdf/10000"] > 1.5 * per["BM_ReportPdf/1000"]) {
      print "goal missed: the time a group grows from 1,000 to 10,000 groups"; failed = 1
    }
    if (peak["BM_ReportPdf/10000"] >= 30) {
      print "goal missed: the peak memory of 10,000 groups grows by under 30 MB"; failed = 1
    }
    if (!failed) { print "goals met: 1,000 groups under 200 ms, 10,000 under 2 s and linear, peak under +30 MB" }
    exit failed
  }' "$work/results.csv"
