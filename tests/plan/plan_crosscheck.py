#!/usr/bin/env python3
"""Asks the core (through plan_probe) many random fit, compare and plan questions and compares
every answer, to the bit and key by key in order, with plan_model.py.

Usage: tests/plan/plan_crosscheck.py path/to/plan_probe [--cases N] [--seed S] [--example FILE]
"""
import argparse
import json
import pathlib
import random
import struct
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import plan_model as model  # noqa: E402

RAIDS = ["none", "raid1", "raid5", "raid6", "raid10"]


def random_hours(rng):
    pick = rng.random()
    if pick < 0.4:
        return 0.0
    if pick < 0.6:
        return float(rng.randrange(24))
    if pick < 0.7:
        return rng.randrange(48) / 2.0
    if pick < 0.75:
        return struct.unpack("<d", struct.pack("<Q", 0x4037FFFFFFFFFFFF))[0]  # just below 24
    return rng.uniform(0.0, 24.0) if rng.random() < 0.9 else rng.uniform(0.0, 1e-6)


def random_days(rng):
    pick = rng.random()
    if pick < 0.1:
        return 0
    if pick < 0.15:
        return 36500
    if pick < 0.7:
        return rng.randrange(1, 120)
    return rng.randrange(0, 36501)


def random_kbps(rng, low_open):
    pick = rng.random()
    if pick < 0.1:
        return 32768.0
    if pick < 0.2:
        return float(rng.randrange(1, 32769))
    if pick < 0.25:
        return rng.uniform(0.0, 1e-3) or 1e-300
    value = rng.uniform(0.0, 32768.0)
    return value if value > 0.0 or not low_open else 1.0


def random_size(rng):
    pick = rng.random()
    if pick < 0.6:
        label, gb = rng.choice(model.SIZES)
        return label.lower() if rng.random() < 0.2 else label, gb
    if pick < 0.8:
        gb = rng.randrange(1, 30000)
        return "%dGB" % gb, gb
    gb = rng.randrange(1, 40000)
    return ("%d.%03dTB" % (gb // 1000, gb % 1000)), gb


def selection(rng):
    standard = rng.randrange(2)
    frame = rng.randrange(17)
    label = model.labels(standard)[frame]
    if rng.random() < 0.3:
        label = label[:-4]
    return {"resolution": rng.choice(model.RESOLUTIONS), "standard": model.STANDARDS[standard],
            "frameRate": label}, standard, frame


def random_fit_or_compare(rng, command):
    sel, standard, frame = selection(rng)
    line = {"command": command, **sel, "cameras": rng.randrange(1, 129),
            "days": random_days(rng), "hours": random_hours(rng)}
    if rng.random() < 0.4:
        line["customKbps"] = random_kbps(rng, False)
    q = {"resolution": model.RESOLUTIONS.index(sel["resolution"]), "standard": standard,
         "frameRate": frame, "customKbps": line.get("customKbps"), "cameras": line["cameras"],
         "days": line["days"], "hours": line["hours"]}
    if command == "compare":
        return line, model.compare(q)
    if q["days"] == 0 and q["hours"] == 0.0:
        line["days"] = q["days"] = 1
    label, gb = random_size(rng)
    line["storage"] = label
    pick = rng.random()
    line["drives"] = rng.randrange(1, 9) if pick < 0.5 else rng.randrange(1, 5000)
    q.update({"storageGb": gb, "drives": line["drives"]})
    return line, model.fit(q)


def random_group(rng, index):
    sel, standard, frame = selection(rng)
    group = {"name": rng.choice(["Lobby", "Parking", "Gate", "Kasse \u00e9", ""]) + str(index),
             "cameras": rng.randrange(1, 100001) if rng.random() < 0.2 else rng.randrange(1, 200),
             "resolution": sel["resolution"], "standard": sel["standard"]}
    if rng.random() < 0.3:
        group["customKbps"] = random_kbps(rng, True)
        # A customized group may leave out what its rate does not use, or keep a frame rate
        # that is not in force.
        for key in ("resolution", "standard"):
            if rng.random() < 0.4:
                del group[key]
        if rng.random() < 0.3:
            group["frameRate"] = sel["frameRate"]
            group["standard"] = sel["standard"]
    else:
        group["frameRate"] = sel["frameRate"]
    if rng.random() < 0.6:
        group["hoursPerDay"] = rng.choice([24, 12, 8.5, rng.uniform(0.0, 24.0) or 1.0])
    if rng.random() < 0.6:
        group["activityPercent"] = rng.choice([100, 30, 12.5, rng.uniform(0.0, 100.0) or 1.0])
    return group


def expected_plan(doc):
    try:
        return model.plan(doc)
    except model.Refused as refused:
        return {"refused": refused.field}


def random_plan(rng):
    raid = rng.choice(RAIDS)
    doc = {"storage": random_size(rng)[0]}
    if raid != "none" or rng.random() < 0.5:
        doc["raid"] = raid.upper() if rng.random() < 0.1 else raid
    minimum = {"raid5": 3, "raid6": 4}.get(raid, 1)
    if rng.random() < 0.7:
        # The smallest arrays are the edges of the RAID rules.
        doc["arraySize"] = minimum if rng.random() < 0.3 else rng.randrange(minimum, 17)
    if rng.random() < 0.6:
        doc["spares"] = rng.randrange(0, 4)
    installed = rng.random() < 0.4
    if installed:
        spares = doc.get("spares", 0)
        pick = rng.random()
        if pick < 0.3:
            doc["drives"] = rng.randrange(max(1, spares), spares + 8)
        elif pick < 0.8:
            doc["drives"] = rng.randrange(max(1, spares), 60)
        else:
            doc["drives"] = rng.randrange(max(1, spares), 2**31)
    else:
        doc["days"] = random_days(rng)
        doc["hours"] = random_hours(rng)
        if doc["days"] == 0 and doc["hours"] == 0.0 and rng.random() < 0.9:
            doc["hours"] = 1.0
    doc["groups"] = [random_group(rng, i) for i in range(rng.randrange(1, 7))]
    if installed and rng.random() < 0.3:
        near_cap(rng, doc)
    if not installed and rng.random() < 0.2:
        small_volume(rng, doc)
    if rng.random() < 0.4:
        price_and_project(rng, doc)
    text = json.dumps(doc, indent=rng.choice([None, 2]), ensure_ascii=rng.random() < 0.5)
    return {"command": "plan", "planText": text}, expected_plan(doc)


def near_cap(rng, doc):
    """Sets the drive size so that the installed drives hold close to 36500 days."""
    try:
        answer = model.plan(doc)["plan"]
    except model.Refused:
        return
    written = 0.0
    for g in doc["groups"]:
        share = (float(g.get("hoursPerDay", 24)) / 24.0) * (float(g.get("activityPercent", 100))
                                                           / 100.0)
        written = written + answer["groups"][doc["groups"].index(g)]["gbPerHour"] * share
    target = model.MOST_WHOLE_HOURS + rng.randrange(-3, 4)
    gb = int(round(target * written / answer["dataDrives"]))
    if 1 <= gb <= 2**31 - 1:
        doc["storage"] = "%dGB" % gb


def small_volume(rng, doc):
    """Sets the drive size so that the volume needs only a few drives, where RAID raises them."""
    try:
        volume = model.plan(doc)["plan"]["volumeGb"]
    except model.Refused:
        return
    gb = int(volume / rng.choice([0.5, 1.0, 1.5, 2.5, 3.0, 5.5])) + 1
    if 1 <= gb <= 2**31 - 1:
        doc["storage"] = "%dGB" % gb


def price_and_project(rng, doc):
    """A price per drive, sometimes a currency and the project's texts, which no figure but the
    costs depends on."""
    pick = rng.random()
    if pick < 0.1:
        doc["pricePerDrive"] = 1e9
    elif pick < 0.2:
        doc["pricePerDrive"] = rng.randrange(1, 2000)
    elif pick < 0.25:
        doc["pricePerDrive"] = 5e-324
    else:
        doc["pricePerDrive"] = rng.uniform(0.0, 3000.0) or 1.0
    if rng.random() < 0.5:
        doc["currency"] = rng.choice(["EUR", "", "\u20ac", "Swiss francs CHF"])
    if rng.random() < 0.5:
        doc["project"] = {"name": "Harbour Hotel", "date": "2024-02-29",
                          "notes": "Two\nlines"}


def same(a, b):
    """Equal values, floats to the bit, objects with their keys in the same order."""
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, tuple) or isinstance(b, tuple):
        return False
    if isinstance(a, dict) and isinstance(b, dict):
        return list(a) == list(b) and all(same(a[k], b[k]) for k in a)
    if isinstance(a, float) or isinstance(b, float):
        if isinstance(a, bool) or isinstance(b, bool):
            return False
        return struct.pack("<d", float(a)) == struct.pack("<d", float(b)) and \
            type(a) is type(b)
    return type(a) is type(b) and a == b


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("--cases", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=11)
    parser.add_argument("--example", action="append", default=[])
    args = parser.parse_args()
    rng = random.Random(args.seed)

    cases = []
    for path in args.example:
        text = pathlib.Path(path).read_text(encoding="utf-8")
        cases.append(({"command": "plan", "planText": text}, expected_plan(json.loads(text))))
    for i in range(args.cases):
        kind = i % 4
        if kind == 0:
            cases.append(random_fit_or_compare(rng, "fit"))
        elif kind == 1:
            cases.append(random_fit_or_compare(rng, "compare"))
        else:
            cases.append(random_plan(rng))

    stdin = "".join(json.dumps(line) + "\n" for line, _ in cases)
    run = subprocess.run([args.probe], input=stdin, capture_output=True, text=True, check=True)
    answers = run.stdout.splitlines()
    if len(answers) != len(cases):
        print("expected %d answers, got %d" % (len(cases), len(answers)))
        return 1
    failures = 0
    for (line, expected), text in zip(cases, answers):
        got = json.loads(text)
        if "refused" in expected:
            field = expected["refused"]
            ok = "error" in got and (field is None or (": %s: " % field) in got["error"])
        else:
            ok = same(got, expected)
        if not ok:
            failures += 1
            if failures <= 5:
                print("MISMATCH for", json.dumps(line))
                print("  core: ", json.dumps(got))
                print("  model:", json.dumps(expected))
    print("%d cases, %d mismatches" % (len(cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
