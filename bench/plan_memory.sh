#!/usr/bin/env bash
# The peak memory of ombrix-calc on plan files of the largest size read, 16 MiB, against the size
# of the file: plan, plan --explain and plan --json on the fullest plan there can be (10000 groups
# of 8 named periods), on a plan of 10000 plain groups spread out with blanks, on its CSV export,
# and on files that only the count of their values refuses (millions of empty arrays, numbers or
# groups); batch on 16 MiB of plan lines of 1 MiB at most. Each run's peak resident memory, from
# the kernel's count for the finished process, is printed with its ratio to the file; the goal is
# a few times the file. Nothing is timed here; the runs' seconds are printed only to say what
# each took.
#
#   bash bench/plan_memory.sh [path/to/ombrix-calc]
#
# Default: build/dev/cli/ombrix-calc.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/dev/cli/ombrix-calc}
if [ ! -x "$program" ]; then
  echo "$program is missing: build ombrix_calc first" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$program" "$work" <<'PY'
import json
import os
import resource
import subprocess
import sys
import time

program, work = sys.argv[1], sys.argv[2]
LIMIT = 16 * 1024 * 1024


def group(i, scheduled):
    g = {"name": ("Group %d " % i).ljust(100, "n"), "cameras": 1 + i % 64,
         "resolution": "4CIF", "standard": "PAL"}
    if scheduled:
        g["schedule"] = [{"name": ("period %d" % j).ljust(40, "p"), "hours": 3,
                          "frameRate": "25 FPS" if j % 2 else "12 FPS",
                          "activityPercent": 50} for j in range(8)]
    else:
        g["frameRate"] = "25 FPS"
    return g


def site(groups):
    return {"storage": "8TB", "raid": "raid6", "arraySize": 8, "spares": 1, "days": 30,
            "hours": 0, "groups": groups}


def padded(text, limit=LIMIT):
    """The text with blanks at its end up to the limit."""
    data = text.encode()
    assert len(data) <= limit, len(data)
    return data + b" " * (limit - len(data))


def write(name, data):
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


files = {}
files["fullest.json"] = write(
    "fullest.json", padded(json.dumps(site([group(i, True) for i in range(10000)]), indent=2)))
plain = json.dumps(site([group(i, False) for i in range(10000)]), indent=2)
lines = plain.count("\n")
files["spread.json"] = write(
    "spread.json", padded(plain.replace("\n", "\n" + " " * ((LIMIT - len(plain)) // lines))))

# The planner's export of the fullest plan, padded with empty rows of cells.
export = subprocess.run([program, "plan", "--json", files["fullest.json"]], capture_output=True,
                        check=True)
csv_rows = ["name,cameras,resolution,standard,schedule"]
period_rows = ["group,name,hours,frameRate,activityPercent"]
for i in range(10000):
    g = group(i, True)
    csv_rows.append("%s,%d,4CIF,PAL,8" % (g["name"], g["cameras"]))
    for p in g["schedule"]:
        period_rows.append("%s,%s,3,%s,50" % (g["name"], p["name"], p["frameRate"]))
csv = "\r\n".join(csv_rows + [""] + period_rows + ["", "setting,value", "storage,8TB",
                                                  "raid,raid6", "spares,1", "days,30", ""])
filler = ",,,,\r\n"
csv += filler * ((LIMIT - len(csv)) // len(filler))
files["fullest.csv"] = write("fullest.csv", padded(csv))

head = '{"storage":"8TB","days":1,"groups":[{"name":['
files["arrays.json"] = write(
    "arrays.json",
    padded(head + ",".join(["[]"] * ((LIMIT - len(head) - 4) // 3)) + "]}]}"))
head = '{"storage":"8TB","days":1,"groups":[{"name":"a","x":['
files["numbers.json"] = write(
    "numbers.json",
    padded(head + ",".join(["1"] * ((LIMIT - len(head) - 4) // 2)) + "]}]}"))
head = '{"storage":"8TB","days":1,"groups":['
small = '{"name":"","cameras":1,"customKbps":1}'
files["groups.json"] = write(
    "groups.json",
    padded(head + ",".join([small] * ((LIMIT - len(head) - 2) // (len(small) + 1))) + "]}"))
line = json.dumps({"command": "plan", "plan": site([group(i, True) for i in range(760)])},
                  separators=(",", ":"))
files["lines.jsonl"] = write("lines.jsonl",
                             ((line + "\n") * (LIMIT // (len(line) + 1))).encode())


def run(args, stdin=None):
    """Runs the program in a child of its own, so that its peak is the child's alone."""
    child = subprocess.Popen([sys.executable, "-c", """
import resource, subprocess, sys
stdin = open(sys.argv[1], "rb") if sys.argv[1] else None
code = subprocess.run(sys.argv[2:], stdin=stdin, stdout=subprocess.DEVNULL,
                      stderr=subprocess.PIPE).returncode
print(code, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
""", stdin or "", program] + args, stdout=subprocess.PIPE, text=True)
    started = time.monotonic()
    out, _ = child.communicate()
    seconds = time.monotonic() - started
    code, peak_kb = out.split()
    return int(code), int(peak_kb), seconds


cases = [
    ("plan", ["plan", files["fullest.json"]], None, "fullest.json"),
    ("plan --explain", ["plan", "--explain", files["fullest.json"]], None, "fullest.json"),
    ("plan --json", ["plan", "--json", files["fullest.json"]], None, "fullest.json"),
    ("plan", ["plan", files["spread.json"]], None, "spread.json"),
    ("plan --explain", ["plan", "--explain", files["spread.json"]], None, "spread.json"),
    ("plan (CSV)", ["plan", files["fullest.csv"]], None, "fullest.csv"),
    ("plan --explain (CSV)", ["plan", "--explain", files["fullest.csv"]], None, "fullest.csv"),
    ("plan, refused", ["plan", files["arrays.json"]], None, "arrays.json"),
    ("plan, refused", ["plan", files["numbers.json"]], None, "numbers.json"),
    ("plan, refused", ["plan", files["groups.json"]], None, "groups.json"),
    ("batch", ["batch"], files["lines.jsonl"], "lines.jsonl"),
]
print("%-22s %-13s %6s %9s %7s %7s" % ("command", "file", "exit", "peak MB", "× file",
                                        "seconds"))
for title, args, stdin, name in cases:
    code, peak_kb, seconds = run(args, stdin)
    size = os.path.getsize(files[name])
    peak = peak_kb * 1024
    print("%-22s %-13s %6d %9.1f %7.1f %7.2f" % (title, name, code, peak / 1e6, peak / size,
                                                   seconds))
PY
