#!/usr/bin/env bash
# Side by side in one run: the real ombrix-calc answering N estimate lines in one batch, and the
# same program started once per question (with the same question as options, --json). Prints
# both rates in lines per second and their ratio.
#
#   bash bench/batch_vs_process.sh [path/to/ombrix-calc] [batch lines] [processes]
#
# Defaults: build/dev/cli/ombrix-calc, 300000 batch lines, 2000 processes. Both runs are pinned
# to one core when taskset is there.
set -euo pipefail
cd "$(dirname "$0")/.."
# Points, not commas, in the times and rates that awk reads and printf writes.
export LC_ALL=C

program=${1:-build/dev/cli/ombrix-calc}
lines=${2:-300000}
processes=${3:-2000}
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c 0)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$lines" "$processes" "$work" <<'PY'
import sys
lines, processes, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
resolutions = ["4CIF", "DCIF", "2CIF", "CIF", "QCIF"]
sizes = ["500GB", "2TB", "8TB", "3TB"]
with open(work + "/lines.jsonl", "w") as batch, open(work + "/args.txt", "w") as args:
    for i in range(lines):
        r, c, s = resolutions[i % 5], 1 + i % 128, sizes[i % 4]
        d, h = i % 400, i % 24
        batch.write('{"command":"estimate","resolution":"%s","cameras":%d,"storage":"%s",'
                    '"days":%d,"hours":%d}\n' % (r, c, s, d, h))
        if i < processes:
            args.write("--resolution %s --cameras %d --storage %s --days %d --hours %d\n"
                       % (r, c, s, d, h))
PY

now() { date +%s.%N; }
# The quotient or difference of two decimals: calc A OP B.
calc() { awk -v a="$1" -v b="$3" -v op="$2" 'BEGIN { printf "%.9f", op == "-" ? a - b : a / b }'; }

start=$(now)
"${pin[@]}" "$program" batch <"$work/lines.jsonl" >"$work/batch.out"
batch_seconds=$(calc "$(now)" - "$start")
answered=$(wc -l <"$work/batch.out")
if [ "$answered" -ne "$lines" ]; then
  echo "the batch answered $answered of $lines lines" >&2
  exit 1
fi

start=$(now)
while read -r -a argv; do
  "${pin[@]}" "$program" "${argv[@]}" --json >>"$work/process.out"
done <"$work/args.txt"
process_seconds=$(calc "$(now)" - "$start")

# The answers of both ways agree line for line.
if ! cmp -s <(head -n "$processes" "$work/batch.out") "$work/process.out"; then
  echo "the batch and the single runs answered differently" >&2
  exit 1
fi

batch_rate=$(calc "$lines" / "$batch_seconds")
process_rate=$(calc "$processes" / "$process_seconds")
printf 'batch:            %10.0f lines/s (%d lines in %.3f s)\n' "$batch_rate" "$lines" "$batch_seconds"
printf 'one per process:  %10.0f lines/s (%d processes in %.3f s)\n' "$process_rate" "$processes" "$process_seconds"
printf 'ratio:            %10.1f x\n' "$(calc "$batch_rate" / "$process_rate")"
