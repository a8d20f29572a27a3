#!/usr/bin/env python3
"""Asks the real ombrix-calc random fit, compare, plan and estimate questions, as single runs
with --json and as lines of one batch mixed with lines it must refuse, and compares every answer,
to the bit and key by key in order, with the models of tests/plan/plan_model.py and
tests/cli/estimate_crosscheck.py. Also checks, with the model's arithmetic, that each fit answer
is the largest: one more camera, or the next double of kb/s, needs more drives; and that a plan
of one group at all hours, no RAID and no spares answers as the estimate does in the same batch.

Usage: tests/cli/companion_crosscheck.py path/to/ombrix-calc [--lines N] [--runs N] [--seed S]
"""
import argparse
import json
import math
import pathlib
import random
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "plan"))
import estimate_crosscheck as em  # noqa: E402
import plan_crosscheck as pc  # noqa: E402
import plan_model as model  # noqa: E402

# The estimate model reads its sizes by position: the storage list, then sizes beyond it, which
# the companion takes as well.
EXTRA_SIZES = [("3TB", 3000), ("700GB", 700), ("24 tb", 24000), ("1GB", 1), ("12345GB", 12345)]
em.STORAGE = list(em.STORAGE) + EXTRA_SIZES


def estimate_case(rng):
    c = em.make_case(rng)
    if rng.random() < 0.3:
        c["storage"] = rng.randrange(13, len(em.STORAGE))
    line = {"command": "estimate", "mode": c["mode"], "resolution": em.RESOLUTIONS[c["resolution"]],
            "standard": em.STANDARDS[c["standard"]], "frameRate": em.args_for(c)[7],
            "cameras": c["cameras"], "storage": em.STORAGE[c["storage"]][0], "days": c["days"],
            "hours": c["hours"], "drives": c["drives"]}
    if c["custom"]:
        line["customKbps"] = c["kbps"]
    msgs, values = em.model(c)
    expected = {"messages": [{"kind": k, "caption": cap, "text": t} for k, cap, t in msgs],
                "values": values}
    return line, expected


def fit_args(line):
    args = [line["command"], "--json"]
    for key in ["resolution", "standard", "frameRate", "cameras", "customKbps", "storage",
                "drives", "days", "hours"]:
        if key in line:
            flag = "--" + "".join("-" + ch.lower() if ch.isupper() else ch for ch in key)
            args.append("%s=%s" % (flag, line[key] if not isinstance(line[key], float)
                                   else repr(line[key])))
    return args


def bad_lines(rng):
    """Lines the batch must refuse, each with a word its error names."""
    fit, _ = pc.random_fit_or_compare(rng, "fit")
    yield json.dumps(dict(fit, cameras=0)), "cameras"
    yield json.dumps(dict(fit, drives=0)), "drives"
    yield json.dumps(dict(fit, days=0, hours=0.0)), "days"
    yield json.dumps(dict(fit, hours=24.0)), "hours"
    yield json.dumps(dict(fit, storage="1.5GB")), "storage"
    yield json.dumps(dict(fit, frameRate=True)), "frameRate"
    yield json.dumps(dict(fit, colour="red")), "colour"
    yield json.dumps({"command": "compare", "storage": "2TB", "days": 1}), "storage"
    yield json.dumps({"command": "estimate", "days": "x"}), "days"
    yield json.dumps({"command": "estimate", "days": [1]}), "days"
    yield json.dumps({"command": "plot"}), "command"
    yield json.dumps({"days": 1}), "command"
    yield json.dumps({"command": "plan", "plan": {"storage": "2TB", "days": 1, "groups": []}}), \
        "groups"
    yield json.dumps({"command": "plan"}), "plan"
    yield '{"command":"estimate",', "JSON"
    yield "[]", "object"
    yield '{"command":"estimate","days":1,"days":2}', "once"
    yield '{"command":' + "[" * 70000 + "]" * 70000 + "}", "levels"
    yield "9E606", "overflow"
    yield json.dumps({"command": "plan", "plan": {
        "storage": "2TB", "raid": "raid1", "drives": 1,
        "groups": [{"name": "a", "cameras": 1, "customKbps": 10}]}}), "drives"
    yield json.dumps({"command": "plan", "plan": {
        "storage": "2TB", "days": 1,
        "groups": [{"name": "a", "cameras": 1, "customKbps": 5e-324}]}}), "customKbps"


def check_fit_is_largest(line, answer):
    """One camera more, or the next double of kb/s, needs more drives than the fit allows."""
    sel_standard = model.STANDARDS.index(line["standard"].upper()) \
        if line["standard"].upper() in model.STANDARDS else 0
    frame = model.find_frame_rate(line["frameRate"], sel_standard)
    r = model.per_camera_rate(model.RESOLUTIONS.index(line["resolution"]), sel_standard, frame,
                              line.get("customKbps"))
    t = model.hours_of(line["days"], line["hours"])
    gb = model.parse_size(line["storage"])
    n = line["drives"]
    fit = answer["fit"]

    def drives(cameras, rate):
        return model.drives_needed(model.all_camera_rate(cameras, rate), t, gb)

    m = fit["maxCameras"]
    if m > 0 and drives(m, r) > n:
        return "maxCameras %d does not fit" % m
    if m < 128 and drives(m + 1, r) <= n:
        return "maxCameras %d is not the largest" % m
    k = fit["maxCustomKbps"]
    if drives(line["cameras"], k * 0.439453125) > n and k > 0.0:
        return "maxCustomKbps %r does not fit" % k
    if k < 32768.0:
        following = math.nextafter(k, math.inf)
        if drives(line["cameras"], following * 0.439453125) <= n:
            return "maxCustomKbps %r is not the largest" % k
    return None


def identity_pair(rng):
    """An estimate and the plan of the same single group, at all hours, no RAID, no spares."""
    label, gb = rng.choice(model.SIZES[:13])
    cameras = rng.randrange(1, 129)
    sel, _, _ = pc.selection(rng)
    group = dict(sel, name="g", cameras=cameras)
    estimate = dict(sel, command="estimate", cameras=cameras, storage=label)
    plan = {"storage": label, "groups": [group]}
    if rng.random() < 0.5:
        days, hours = pc.random_days(rng), pc.random_hours(rng)
        if days == 0 and hours == 0.0:
            days = 1
        estimate.update(days=days, hours=hours)
        plan.update(days=days, hours=hours)
    else:
        drives = rng.randrange(1, 129)
        estimate.update(mode="storage-option", drives=drives)
        plan.update(drives=drives)
    return estimate, {"command": "plan", "plan": plan}


def schedule_identity_pair(rng):
    """A plan of groups without the new fields, and the same plan with one group's rate, hours
    and activity given as a schedule of one period: both answer alike, but for the periods the
    second lists."""
    while True:
        line, expected = pc.random_plan(rng, new_fields=False)
        if "plan" in expected:
            break
    doc = json.loads(line["planText"])
    scheduled = json.loads(line["planText"])
    k = rng.randrange(len(doc["groups"]))
    g = scheduled["groups"][k]
    period = {"hours": g.pop("hoursPerDay", 24)}
    for key in ("frameRate", "customKbps", "activityPercent"):
        if key in g:
            period[key] = g.pop(key)
    g["schedule"] = [period]
    return {"command": "plan", "plan": doc}, {"command": "plan", "plan": scheduled}, k


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("calc")
    parser.add_argument("--lines", type=int, default=3000)
    parser.add_argument("--runs", type=int, default=120)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    failures = []

    def compare(what, got, expected):
        if not pc.same(got, expected):
            failures.append("%s\n  companion: %s\n  model:     %s"
                            % (what, json.dumps(got), json.dumps(expected)))

    # Single runs, one process each.
    with tempfile.TemporaryDirectory() as work:
        for i in range(args.runs):
            kind = i % 3
            if kind < 2:
                line, expected = pc.random_fit_or_compare(rng, ["fit", "compare"][kind])
                run = subprocess.run([args.calc] + fit_args(line), capture_output=True, text=True)
            else:
                line, expected = pc.random_plan(rng)
                path = pathlib.Path(work) / ("plan%d.json" % i)
                path.write_text(line["planText"], encoding="utf-8")
                run = subprocess.run([args.calc, "plan", str(path), "--json"],
                                     capture_output=True, text=True)
            if "error" in expected or "refused" in expected:
                field = expected.get("refused")
                if run.returncode != 2 or run.stdout or \
                        (field and (": %s: " % field) not in run.stderr):
                    failures.append("%s: wanted a refusal of %r, got %d %r %r"
                                    % (json.dumps(line), field, run.returncode, run.stdout,
                                       run.stderr))
                continue
            if run.returncode != 0:
                failures.append("%s: exit %d %s" % (json.dumps(line), run.returncode, run.stderr))
                continue
            compare(json.dumps(line), json.loads(run.stdout), expected)

    # One batch: random good lines with bad ones among them.
    cases = []  # (line text, expected answer or None, word the error names)
    bad = list(bad_lines(rng))
    for i in range(args.lines):
        kind = i % 5
        if kind == 0:
            line, expected = pc.random_fit_or_compare(rng, "fit")
        elif kind == 1:
            line, expected = pc.random_fit_or_compare(rng, "compare")
        elif kind == 2:
            line, expected = pc.random_plan(rng)
            line = {"command": "plan", "plan": json.loads(line["planText"])}
        elif kind == 3:
            line, expected = estimate_case(rng)
        elif (i // 5) % 3 == 0:
            plain, scheduled, k = schedule_identity_pair(rng)
            cases.append((json.dumps(plain), "identity-plain", None))
            cases.append((json.dumps(scheduled), "identity-schedule", k))
            continue
        elif (i // 5) % 3 == 1:
            doc = pc.exact_retention(rng)
            line, expected = {"command": "plan", "plan": doc}, pc.expected_plan(doc)
        else:
            estimate, plan = identity_pair(rng)
            cases.append((json.dumps(estimate), "identity-estimate", None))
            cases.append((json.dumps(plan), "identity-plan", None))
            continue
        if "error" in expected or "refused" in expected:
            cases.append((json.dumps(line), None, expected.get("refused") or ""))
        else:
            cases.append((json.dumps(line), expected, None))
        if i % 50 == 0:
            text, word = bad[(i // 50) % len(bad)]
            cases.append((text, None, word))
    # Lines of blanks among the questions get no answer line and change no count.
    blanks = ["", " ", "\t \r", "   "]
    stdin = "".join(text + "\n" + (blanks[n % 4] + "\n" if n % 37 == 0 else "")
                    for n, (text, _, _) in enumerate(cases))
    run = subprocess.run([args.calc, "batch"], input=stdin, capture_output=True, text=True)
    answers = run.stdout.splitlines()
    if len(answers) != len(cases):
        print("expected %d answer lines, got %d" % (len(cases), len(answers)))
        return 1
    errors = 0
    previous = None
    for (text, expected, word), answer_text in zip(cases, answers):
        got = json.loads(answer_text)
        if expected is None:
            errors += 1
            if list(got) != ["error"] or word not in got["error"]:
                failures.append("%s: wanted an error naming %r, got %s" % (text, word, answer_text))
        elif expected in ("identity-estimate", "identity-plain"):
            previous = got
        elif expected == "identity-schedule":
            periods = got.get("plan", {}).get("groups", [{}] * (word + 1))[word].pop("periods", None)
            if not periods or len(periods) != 1:
                failures.append("%s: wanted one period, got %s" % (text, answer_text))
            compare("schedule identity " + text, got, previous)
        elif expected == "identity-plan":
            plan, values = got.get("plan", {}), previous["values"]
            question = json.loads(text)["plan"]
            if "drives" in question:
                # The time as the estimate's result gives it: the held days are cut to 36500
                # after the result is shown, which a plan does not do.
                result = [m["text"] for m in previous["messages"]
                          if m["text"].startswith("RecordTime: ")][0].split()
                wanted = {"days": int(result[1]), "hours": float(result[3]),
                          "drives": question["drives"], "capped": False}
                # Beyond 36500 days the plan stops there, as the estimate's held days do.
                if wanted["days"] > 36500:
                    wanted.update(days=36500, hours=0.0, capped=True)
            else:
                wanted = {"days": question["days"], "hours": question["hours"],
                          "drives": values["drives"]}
            compare("identity " + text, {k: plan.get(k) for k in wanted}, wanted)
        else:
            compare(text, got, expected)
            if "fit" in got:
                fault = check_fit_is_largest(json.loads(text), got)
                if fault:
                    failures.append("%s: %s" % (text, fault))
    wanted_err = "ombrix-calc: %d of %d lines were not answered\n" % (errors, len(cases))
    if run.returncode != (1 if errors else 0) or run.stderr != wanted_err:
        failures.append("batch exit %d, stderr %r; wanted %r" % (run.returncode, run.stderr,
                                                               wanted_err))
    for failure in failures[:8]:
        print("MISMATCH", failure)
    print("%d single runs, %d batch lines (%d refused), %d mismatches"
          % (args.runs, len(cases), errors, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
