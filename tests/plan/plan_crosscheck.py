#!/usr/bin/env python3
"""Asks the core (through plan_probe) many random fit, compare and plan questions and compares
every answer, to the bit and key by key in order, with plan_model.py.

Usage: tests/plan/plan_crosscheck.py path/to/plan_probe [--cases N] [--seed S] [--example FILE]
"""
import argparse
import json
import math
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


def random_group(rng, index, new_fields=False):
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
    if new_fields:
        add_new_fields(rng, group, sel)
    return group


def random_events(rng):
    """Events in their ranges, some of whose shares reach the cap at 1 or stop just below it."""
    pick = rng.random()
    if pick < 0.2:
        # perHour * seconds is 3600 and more: the share is capped at 1.
        seconds = rng.choice([60.0, 90.0, 3600.0])
        events = {"perHour": rng.choice([60.0, 3600.0, 100.0]), "preSeconds": 0.0,
                  "eventSeconds": seconds, "postSeconds": rng.choice([0.0, 600.0])}
    elif pick < 0.3:
        # Exactly at the cap, and one step below it.
        events = {"perHour": 60, "preSeconds": 10, "eventSeconds": rng.choice([40, 39.999]),
                  "postSeconds": 10}
    else:
        events = {"perHour": rng.choice([1, 12, 0.5, rng.uniform(0.0, 3600.0) or 1.0]),
                  "preSeconds": rng.choice([0, 5, 10.5, rng.uniform(0.0, 600.0), 600]),
                  "eventSeconds": rng.choice([1, 30, 3600, rng.uniform(0.0, 3600.0) or 2.0]),
                  "postSeconds": rng.choice([0, 20, rng.uniform(0.0, 600.0), 600])}
    # Seconds before and after an event may be left out.
    for key in ("preSeconds", "postSeconds"):
        if events[key] == 0 and rng.random() < 0.5:
            del events[key]
    return events


def random_share(rng, into):
    """activityPercent, events, or neither."""
    pick = rng.random()
    if pick < 0.35:
        into["events"] = random_events(rng)
    elif pick < 0.7:
        into["activityPercent"] = rng.choice([100, 30, 12.5, rng.uniform(0.0, 100.0) or 1.0])


def random_schedule(rng, sel):
    """1 to 8 periods whose hours add up to at most 24, some to 24 exactly."""
    count = rng.choice([1, 2, 2, 3, 4, 8])
    if rng.random() < 0.5:
        cuts = sorted(rng.sample(range(1, 24), count - 1)) if count > 1 else []
        hours = [b - a for a, b in zip([0] + cuts, cuts + [24])]
    else:
        hours = [rng.uniform(0.0, 24.0 / count) or 1.0 for _ in range(count)]
    periods = []
    for j, h in enumerate(hours):
        period = {"hours": h}
        if rng.random() < 0.6:
            period["name"] = rng.choice(["day", "night", "Nacht \u00fc", ""]) + str(j)
        if rng.random() < 0.35:
            period["customKbps"] = random_kbps(rng, True)
            if rng.random() < 0.2:
                period["frameRate"] = sel["frameRate"]
        else:
            standard = model.STANDARDS.index(sel["standard"])
            label = model.labels(standard)[rng.randrange(17)]
            period["frameRate"] = label if rng.random() < 0.7 else label[:-4]
        random_share(rng, period)
        periods.append(period)
    return periods


def random_retention(rng, group):
    pick = rng.random()
    if pick < 0.15:
        group["retentionDays"], group["retentionHours"] = 0, rng.choice([1, 0.5, 23.75])
    elif pick < 0.25:
        group["retentionDays"] = 36500
    elif pick < 0.35:
        group["retentionHours"] = rng.choice([3, 12.25])
    else:
        group["retentionDays"] = rng.choice([14, 30, 90, 365, rng.randrange(1, 400)])
        if rng.random() < 0.5:
            group["retentionHours"] = rng.choice([0, 6, rng.uniform(0.0, 24.0),
                                                  model.from_bits(0x4037FFFFFFFFFFFF)])


def add_new_fields(rng, group, sel):
    """A schedule in place of the group's rate and share, events in place of its activity, and a
    retention of its own, each at random."""
    if rng.random() < 0.4:
        for key in ("frameRate", "customKbps", "hoursPerDay", "activityPercent"):
            group.pop(key, None)
        group["schedule"] = random_schedule(rng, sel)
        if all("customKbps" in p for p in group["schedule"]):
            for key in ("resolution", "standard"):
                if rng.random() < 0.3:
                    group.pop(key, None)
        else:
            group["resolution"] = sel["resolution"]
        # Frame rates, in force or kept, are labels of the group's standard.
        if any("frameRate" in p for p in group["schedule"]):
            group["standard"] = sel["standard"]
    elif rng.random() < 0.4:
        group.pop("activityPercent", None)
        group["events"] = random_events(rng)
    if rng.random() < 0.4:
        random_retention(rng, group)


def break_new_field(rng, doc):
    """A value of the new fields out of its range; the model names the field."""
    candidates = [i for i, g in enumerate(doc["groups"]) if "schedule" in g or "events" in g
                  or "retentionDays" in g or "retentionHours" in g]
    if not candidates:
        return
    g = doc["groups"][rng.choice(candidates)]
    if "schedule" in g:
        p = rng.choice(g["schedule"])
        pick = rng.random()
        if pick < 0.3:
            p["hours"] = rng.choice([0, -1, 24.5])
        elif pick < 0.6:
            p["hours"] = float(p["hours"]) + 24.0 - sum(float(x["hours"]) for x in g["schedule"]) \
                + rng.choice([0.25, 1e-9, 3])
            if p["hours"] > 24:
                p["hours"] = 24
        elif pick < 0.8:
            g["schedule"] = g["schedule"] * 9
        else:
            p["events"] = {"perHour": rng.choice([0, 3601]), "eventSeconds": 1}
            p.pop("activityPercent", None)
    elif "events" in g:
        key = rng.choice(["perHour", "preSeconds", "eventSeconds", "postSeconds"])
        g["events"][key] = rng.choice([-1, 0, 601, 3601]) if key != "perHour" else 0
        if g["events"][key] in (0,) and key in ("preSeconds", "postSeconds"):
            g["events"][key] = -0.5
    else:
        if rng.random() < 0.5:
            g["retentionDays"], g["retentionHours"] = 0, 0
        else:
            g["retentionHours"] = 24


def expected_plan(doc):
    try:
        return model.plan(doc)
    except model.Refused as refused:
        return {"refused": refused.field}


def random_plan(rng, new_fields=None):
    """A plan document at random; with new_fields (half the plans when not said) its groups use
    schedules, events and retention of their own."""
    if new_fields is None:
        new_fields = rng.random() < 0.5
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
    doc["groups"] = [random_group(rng, i, new_fields) for i in range(rng.randrange(1, 7))]
    if new_fields and not installed and rng.random() < 0.1:
        # Groups that all keep their own retention need no time of the site.
        for g in doc["groups"]:
            if "retentionDays" not in g and "retentionHours" not in g:
                g["retentionDays"] = rng.randrange(1, 100)
        if rng.random() < 0.7:
            del doc["days"], doc["hours"]
    pick = rng.random()
    if installed and pick < 0.3:
        near_cap(rng, doc)
    elif installed and new_fields and pick < 0.6:
        near_retention(rng, doc)
    if not installed and rng.random() < 0.2:
        small_volume(rng, doc)
    if new_fields and rng.random() < 0.08:
        break_new_field(rng, doc)
    if rng.random() < 0.4:
        price_and_project(rng, doc)
    return plan_case(rng, doc)


def plan_case(rng, doc):
    """A plan question for the probe, and the model's answer."""
    text = json.dumps(doc, indent=rng.choice([None, 2]), ensure_ascii=rng.random() < 0.5)
    return {"command": "plan", "planText": text}, expected_plan(doc)


def installed_terms(doc):
    """The data drives, the GB of the groups of their own retention and the GB per hour that the
    others write, from the model's answer; None for a plan the model refuses."""
    try:
        answer = model.plan(doc)["plan"]
    except model.Refused:
        return None
    fixed = answer.get("fixedGb", 0.0)
    written = 0.0
    for g, given in zip(answer["groups"], doc["groups"]):
        if "retentionDays" in given or "retentionHours" in given:
            continue
        if "periods" in g:
            for p in g["periods"]:
                written = written + p["gbPerHour"] * p["share"]
        else:
            share = (float(given.get("hoursPerDay", 24)) / 24.0) * \
                (float(given.get("activityPercent", 100)) / 100.0)
            written = written + g["gbPerHour"] * share
    return answer["dataDrives"], fixed, written


def near_cap(rng, doc):
    """Sets the drive size so that the installed drives hold close to 36500 days."""
    terms = installed_terms(doc)
    if terms is None or terms[2] == 0.0:
        return
    data, fixed, written = terms
    target = model.MOST_WHOLE_HOURS + rng.randrange(-3, 4)
    gb = int(round((target * written + fixed) / data))
    if 1 <= gb <= 2**31 - 1:
        doc["storage"] = "%dGB" % gb


def near_retention(rng, doc):
    """Sets the drive size so that the data drives hold about what the groups of their own
    retention need: met by a little, or short by a little."""
    terms = installed_terms(doc)
    if terms is None or terms[1] == 0.0:
        return
    data, fixed, _ = terms
    gb = int(math.floor(fixed / data)) + rng.choice([-1, 0, 1, 2])
    if 1 <= gb <= 2**31 - 1:
        doc["storage"] = "%dGB" % gb


WHOLE_VOLUMES = []


def whole_volumes():
    """Cameras, kb/s and days of one group at share 1 whose volume is a whole number of GB."""
    if not WHOLE_VOLUMES:
        for cameras in (1, 2, 4, 16, 64, 256):
            for kbps in [2.0 ** k for k in range(6, 16)]:
                g = model.all_camera_rate(cameras, kbps * model.KBPS_TO_MB_PER_HOUR)
                for days in range(1, 120):
                    volume = (model.hours_of(days, 0.0) * g) * 1.0
                    if volume == int(volume):
                        WHOLE_VOLUMES.append((cameras, kbps, days, int(volume)))
    return WHOLE_VOLUMES


def exact_retention(rng):
    """A plan whose group of its own retention needs a whole number of GB, on drives that hold
    exactly that, a GB less or a GB more: the retention check at its edge, with or without a
    group that takes what is left."""
    cameras, kbps, days, volume = rng.choice(whole_volumes())
    drives = rng.choice([n for n in (1, 2, 3, 4, 5) if volume % n == 0])
    group = {"name": "Entrance", "cameras": cameras, "customKbps": kbps, "retentionDays": days}
    if rng.random() < 0.3:
        # The same volume from one period of 24 hours.
        del group["customKbps"]
        group["schedule"] = [{"name": "all day", "hours": 24, "customKbps": kbps}]
    doc = {"storage": "%dGB" % (volume // drives + rng.choice([-1, 0, 0, 1]) or 1),
           "drives": drives, "groups": [group]}
    if rng.random() < 0.6:
        doc["groups"].append({"name": "Yard", "cameras": rng.randrange(1, 50),
                              "customKbps": random_kbps(rng, True)})
    return doc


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
        if len(a) != len(b):
            return False
        # Long lists of whole numbers (the drives of each array) compare at once.
        if set(map(type, a)) == {int} == set(map(type, b)):
            return a == b
        return all(same(x, y) for x, y in zip(a, b))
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
        elif i % 20 == 3:
            cases.append(plan_case(rng, exact_retention(rng)))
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
