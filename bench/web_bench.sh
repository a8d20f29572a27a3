#!/usr/bin/env bash
# The WebAssembly module against its goals: its size, raw and gzipped (goal for the page: under
# 300 kB gzipped, the module being most of it), the time it takes to be ready under node, and the
# time of a plan answer against the native companion's (goal: at most 3 times native). The plans
# are the three example sites and a site of 100 groups with every field, each answered many
# times; both sides answer the same lines, one at a time, and the best of several rounds counts.
#
#   bash bench/web_bench.sh [ombrix.js] [ombrix-calc] [rounds]
#
# Defaults: build/web/web/ombrix.js (make web), build/dev/cli/ombrix-calc, 5 rounds. Both run
# pinned to one core when taskset is there.
set -euo pipefail
cd "$(dirname "$0")/.."

module=${1:-build/web/web/ombrix.js}
program=${2:-build/dev/cli/ombrix-calc}
rounds=${3:-5}
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c 0)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each plan, as one batch line, repeated so that a round takes a good part of a second natively.
python3 - "$work" <<'PY'
import json, pathlib, sys
work = pathlib.Path(sys.argv[1])
plans = {name: json.loads(pathlib.Path("docs/examples/%s.json" % name).read_text())
         for name in ["mixed-site", "harbour-hotel", "retention-site"]}
groups = []
for i in range(100):
    g = {"name": "Group %d" % (i + 1), "cameras": 1 + (i * 7) % 64,
         "resolution": ["4CIF", "DCIF", "2CIF", "CIF", "QCIF"][i % 5],
         "standard": ["PAL", "NTSC"][i % 2]}
    if i % 5 == 0:
        g["schedule"] = [{"name": "day", "hours": 14, "frameRate": "12 FPS"},
                         {"name": "night", "hours": 10, "customKbps": 256 + i,
                          "events": {"perHour": 6, "eventSeconds": 20, "postSeconds": 5}}]
    elif i % 4 == 3:
        g["customKbps"] = 256.0 + 16.0 * i
        g["events"] = {"perHour": 1 + i % 30, "preSeconds": 5, "eventSeconds": 30}
    else:
        g["frameRate"] = str([25, 22, 20, 18, 16, 15, 12, 10][i % 8])
        g["hoursPerDay"] = 6.0 + (i % 19)
        g["activityPercent"] = 10.0 + (i % 10) * 10.0
    if i % 3 == 0:
        g["retentionDays"] = 14 + i
    groups.append(g)
plans["100 groups"] = {"storage": "8TB", "raid": "raid6", "spares": 1, "days": 30,
                       "pricePerDrive": 189.9, "currency": "EUR", "groups": groups}
repeats = {"100 groups": 200}
for name, plan in plans.items():
    line = json.dumps({"command": "plan", "plan": plan}, separators=(",", ":"))
    (work / (name.replace(" ", "-") + ".jsonl")).write_text((line + "\n") * repeats.get(name, 3000))
PY

cat >"$work/module.js" <<'JS'
'use strict';
// Times createOmbrix() and, for each file of lines, the best of several rounds of answering its
// lines one at a time; prints "ready <ms>" and "<file> <lines> <best seconds>".
const fs = require('fs');
const [modulePath, rounds, ...files] = process.argv.slice(2);
const started = process.hrtime.bigint();
require(modulePath)().then((m) => {
  console.log(`ready ${Number(process.hrtime.bigint() - started) / 1e6}`);
  for (const file of files) {
    const lines = fs.readFileSync(file).toString().trimEnd().split('\n').map((l) => Buffer.from(l));
    const place = m._malloc(Math.max(...lines.map((l) => l.length)) + 1);
    let best = Infinity;
    let bytes = 0;
    for (let r = 0; r < Number(rounds); ++r) {
      const t = process.hrtime.bigint();
      bytes = 0;
      for (const line of lines) {
        m.HEAPU8.set(line, place);
        m._ombrix_answer(place, line.length);
        bytes += m._ombrix_text_size();
      }
      best = Math.min(best, Number(process.hrtime.bigint() - t) / 1e9);
    }
    console.log(`${file} ${lines.length} ${best} ${bytes}`);
  }
});
JS

raw=$(wc -c <"$module")
gzipped=$(gzip -9 -c "$module" | wc -c)
printf 'module %s: %d bytes, %d bytes gzipped (goal for the page: under 300 kB gzipped)\n' \
  "$module" "$raw" "$gzipped"

files=("$work"/*.jsonl)
"${pin[@]}" node "$work/module.js" "$(realpath "$module")" "$rounds" "${files[@]}" >"$work/module.out"
printf 'module ready under node after %.1f ms\n' "$(awk '$1 == "ready" { print $2 }' "$work/module.out")"
printf '%-16s %8s %14s %14s %7s\n' plan lines "native µs/plan" "module µs/plan" ratio
for file in "${files[@]}"; do
  lines=$(wc -l <"$file")
  best=
  for ((r = 0; r < rounds; ++r)); do
    start=$(date +%s.%N)
    "${pin[@]}" "$program" batch <"$file" >"$work/native.out"
    seconds=$(echo "$(date +%s.%N) - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc -l)" -eq 1 ]; then
      best=$seconds
    fi
  done
  read -r module_seconds module_bytes < <(awk -v f="$file" '$1 == f { print $3, $4 }' "$work/module.out")
  if [ "$module_bytes" -ne "$(wc -c <"$work/native.out")" ]; then
    echo "the module and the companion answered $(basename "$file") differently" >&2
    exit 1
  fi
  awk -v name="$(basename "$file" .jsonl)" -v lines="$lines" -v native="$best" \
    -v module="$module_seconds" 'BEGIN {
      printf "%-16s %8d %14.1f %14.1f %6.2fx\n", name, lines, native / lines * 1e6,
        module / lines * 1e6, module / native }'
done
echo "goal: a plan answer at most 3 times native"
