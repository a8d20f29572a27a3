#!/usr/bin/env python3
"""Asks ombrix-calc --json many random cases and compares every message, its order and every
final value, to the bit, with a separate model of the estimate written in Python.

Usage: tests/cli/estimate_crosscheck.py [path/to/ombrix-calc] [--cases N] [--seed S]
"""
import argparse
import json
import math
import random
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "plan"))
import plan_model as model  # noqa: E402

INT_MAX = 2**31 - 1
INT_MIN = -(2**31)
CAPTION = "Ombrix Record Calculator"
RATE_WARNING = "The value of the definition bitstream needs to between 0 and 32768!"
NEGATIVE = "The values of the days and hours need to be more than 0!"
HOURS = "The value of the hours needs to be less than 24!"
DAYS = "The value of the days needs to be less than 36500!"

RESOLUTIONS = ["4CIF", "DCIF", "2CIF", "CIF", "QCIF"]
STANDARDS = ["PAL", "NTSC"]
FRAME_LABELS = ["22", "20", "18", "16", "15", "12", "10", "8", "6", "4", "2", "1",
                "1/2", "1/4", "1/8", "1/16"]
# The rate table and the drive sizes are those of the planning model, written once for the
# tests; the catalogue's sizes are the first 13 of its list.
PAL = model.PAL
NTSC = model.NTSC
STORAGE = model.SIZES[:13]


def trunc32(x):
    """Truncation toward zero into int32; saturating, NaN gives 0 (the program's choice)."""
    if math.isnan(x):
        return 0
    if x >= 2147483648.0:
        return INT_MAX
    if x < -2147483648.0:
        return INT_MIN
    return int(x)


def div(a, b):
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return math.nan
        neg = (math.copysign(1, a) < 0) != (math.copysign(1, b) < 0)
        return -math.inf if neg else math.inf
    return a / b


def g6(x):
    s = "%g" % x
    return s


def format_rate(r):
    if r >= 1.0:
        return g6(float(trunc32(r * 100.0)) * 0.01) + " Mb/s"
    return "%d kb/s" % trunc32(r * 1024.0)


def model(c):
    msgs = []
    st = c["standard"]
    table = PAL if st == 0 else NTSC
    rate_mbps = table[c["frame"]][c["resolution"]]
    bit_rate_text = format_rate(rate_mbps)
    storage_gb = STORAGE[c["storage"]][1]
    cameras = c["cameras"]
    days, hours, drives, mode = c["days"], c["hours"], c["drives"], c["mode"]
    kbps = c["kbps"] if c["custom"] else 2048.0
    if c["custom"]:
        if not (kbps >= 0.0) or kbps > 32768.0:
            msgs.append(("warning", CAPTION, RATE_WARNING))
            kbps = 2048.0
        if kbps == 0.0:
            kbps = 0.0  # -0 is held as 0
        rate = kbps * 0.439453125
    else:
        rate = rate_mbps * 450.0
    if days < 0 or not (hours >= 0.0):
        msgs.append(("message", CAPTION, NEGATIVE))
        hours, days = 0.0, 0
    if hours >= 24.0:
        msgs.append(("message", CAPTION, HOURS))
        hours = 23.0
    if days > 36500:
        msgs.append(("message", CAPTION, DAYS))
        days = 36500
    rate = (float(cameras) * rate) * 0.001123046875
    if mode == 0:
        t = float(days * 24) + hours
        rate = t * rate
        q = div(rate, float(storage_gb))
        n = trunc32(q)
        drives = n
        if float(n) < q and n < INT_MAX:
            drives = n + 1
        text = "Storage Option: %dG Number of Hard Drives: %d" % (storage_gb, drives)
    else:
        p = float(drives * storage_gb)
        h = trunc32(div(p, rate))
        hours = float(h)
        d = trunc32(float(h) * 0.041666666666666664)
        days = d
        hours = hours - float(d * 24)
        text = "RecordTime: %d Day(s) %d Hour(s)" % (days, trunc32(hours))
    msgs.append(("message", CAPTION, text))
    if days > 36500:
        msgs.append(("message", CAPTION, DAYS))
        days = 36500
    values = {"storageGb": storage_gb, "cameras": cameras, "workingRate": 900.0,
              "bitRateText": bit_rate_text, "hours": hours, "days": days,
              "customKbps": kbps if c["custom"] else 2048.0, "mode": mode, "drives": drives}
    return msgs, values


def random_int(rng, small):
    pick = rng.random()
    if pick < 0.5:
        return rng.randint(-small, small)
    if pick < 0.8:
        return rng.randint(-5, 50)
    return rng.randint(INT_MIN, INT_MAX)


def random_real(rng, typical):
    pick = rng.random()
    if pick < 0.4:
        return rng.uniform(-1.0, typical)
    if pick < 0.6:
        return float(rng.randint(-2, int(typical)))
    if pick < 0.7:
        return rng.choice([0.0, -0.0, 24.0, 23.5, 32768.0, 32768.5, 1e-300, 5e-324, -1.0])
    return rng.uniform(-1e6, 1e6) * 10 ** rng.randint(-10, 10)


def make_case(rng):
    return {
        "mode": rng.choice([0, 1, 1, 0, -1, 2]) if rng.random() < 0.9 else random_int(rng, 5),
        "resolution": rng.randrange(5),
        "standard": rng.randrange(2),
        "frame": rng.randrange(17),
        "cameras": rng.randint(1, 128),
        "storage": rng.randrange(13),
        "custom": rng.random() < 0.35,
        "kbps": random_real(rng, 33000.0),
        "days": random_int(rng, 40000),
        "hours": random_real(rng, 30.0),
        "drives": random_int(rng, 2000),
    }


def args_for(c):
    frame = ("25" if c["standard"] == 0 else "30") if c["frame"] == 0 else FRAME_LABELS[c["frame"] - 1]
    a = ["--json", "--mode=%d" % c["mode"], "--resolution", RESOLUTIONS[c["resolution"]],
         "--standard", STANDARDS[c["standard"]], "--frame-rate", frame,
         "--cameras=%d" % c["cameras"], "--storage", STORAGE[c["storage"]][0],
         "--days=%d" % c["days"], "--hours=%r" % c["hours"], "--drives=%d" % c["drives"]]
    if c["custom"]:
        a.append("--custom-kbps=%r" % c["kbps"])
    return a


def same(a, b):
    if isinstance(a, float) and isinstance(b, float):
        return a == b and math.copysign(1, a) == math.copysign(1, b) or (math.isnan(a) and math.isnan(b))
    return a == b and type(a) == type(b)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("calc", nargs="?", default="build/dev/cli/ombrix-calc")
    ap.add_argument("--cases", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    opts = ap.parse_args()
    rng = random.Random(opts.seed)
    failures = 0
    for i in range(opts.cases):
        c = make_case(rng)
        args = args_for(c)
        run = subprocess.run([opts.calc] + args, capture_output=True, text=True)
        if run.returncode != 0:
            print("case %d: exit %d: %s %s" % (i, run.returncode, args, run.stderr.strip()))
            failures += 1
            continue
        got = json.loads(run.stdout)
        want_msgs, want_values = model(c)
        got_msgs = [(m["kind"], m["caption"], m["text"]) for m in got["messages"]]
        bad = got_msgs != want_msgs or set(got["values"]) != set(want_values) or any(
            not same(got["values"][k], want_values[k]) for k in want_values)
        if bad:
            failures += 1
            if failures <= 10:
                print("case %d differs: %s\n  got  %s %s\n  want %s %s" % (
                    i, " ".join(args), got_msgs, got["values"], want_msgs, want_values))
    print("%d passed, %d failed" % (opts.cases - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
