#!/usr/bin/env python3
"""Makes the site reports of varied plans, reads them back with pdftotext and holds every figure
and every group, row by row, to the companion's answer for the same plan (ombrix-calc plan
--json), which is computed without the report's code.

The plans are the examples, plans made at random (schedules, events, retention of their own,
installed drives or a recording time, every RAID level) and plans of many groups. For each one:

- the first sentence, rebuilt here from the plan and the answer;
- the key figures;
- the bars of the picture;
- the camera groups, each scheduled group with its periods beneath it, each event group with its
  events and their share, each group of its own retention with it and, with drives installed,
  "met" or "short by N GB"; no column with a value that is not in force;
- the RAID layout;
- the drive sizes compared, each size held to the companion's answer for the plan on that size
  (ombrix-calc batch);
- the note of the room left.

Figures are rounded here from the answer's exact doubles, halves away from zero. A thousands
separator between digits is left out of both sides, so the comparison holds whether figures are
grouped or not.

Usage: report_crosscheck.py --calc ombrix-calc --reporter "report_probe {plan} {pdf}"
           --pdftotext pdftotext [--random N] [--seed S] [--example FILE ...]
"""
import argparse
import json
import pathlib
import random
import re
import shlex
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ET
from decimal import Decimal, ROUND_HALF_UP

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "plan"))
import plan_crosscheck as generator  # noqa: E402
import plan_model as model  # noqa: E402

RAID_CAPTIONS = {"none": "No RAID", "raid1": "RAID 1", "raid5": "RAID 5", "raid6": "RAID 6",
                 "raid10": "RAID 10"}
MOST_BARS = 40
LONGEST_NAME = 200
LONGEST_SPOKEN_NAME = 60
NAMED_KINDS = 3
NAMED_GROUPS = 2
# Words closer than this on a line are one run of a cell; cells are further apart, by their
# padding on both sides.
RUN_GAP = 3.6
# The lines of a cell follow each other at 1.05 times their height; a row's first line is the
# cells' padding on both sides, 4.4 points, further down. Half of it tells them apart.
LINE_STEP = 1.05
ROW_ROOM = 2.2
# Anything further down than this ends a table.
TABLE_GAP = 20.0
ANCHOR = 2.0
INDENT = 8.0


class Mismatch(Exception):
    pass


# Numbers and texts as the report writes them ------------------------------------------------

def rounded(x, decimals):
    text = format(Decimal(x).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP), "f")
    return text[1:] if text.startswith("-") and set(text[1:]) <= set("0.") else text


def shortest(x):
    """The shortest text that reads back to the double, fixed or scientific as std::to_chars
    chooses: the shorter, and fixed on a tie."""
    x = float(x)
    if x == 0.0:
        return "0"
    r = repr(x)
    mantissa, _, exponent = r.partition("e")
    exponent = int(exponent) if exponent else 0
    sign = "-" if mantissa.startswith("-") else ""
    mantissa = mantissa.lstrip("-")
    whole, _, fraction = mantissa.partition(".")
    if fraction == "0":
        fraction = ""
    digits = (whole + fraction).lstrip("0")
    point = len(whole) + exponent - (len(whole + fraction) - len((whole + fraction).lstrip("0")))
    digits = digits.rstrip("0") or "0"
    # digits d1 d2 ... with the point after `point` digits.
    if point <= 0:
        fixed = "0." + "0" * -point + digits
    elif point >= len(digits):
        fixed = digits + "0" * (point - len(digits))
    else:
        fixed = digits[:point] + "." + digits[point:]
    e = point - 1
    scientific = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + \
        "e" + ("-" if e < 0 else "+") + "%02d" % abs(e)
    return sign + (fixed if len(fixed) <= len(scientific) else scientific)


def counted(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def spoken_time(days, hours):
    out = counted(days, "day", "days") if days > 0 else ""
    if hours != 0.0 or days == 0:
        out += (" " if out else "") + shortest(hours) + (" hour" if hours == 1.0 else " hours")
    return out


def period_text(days, hours):
    return "%d days %s hours" % (days, shortest(hours))


def size_label(gb):
    if gb < 1000:
        return "%dGB" % gb
    rest = ("%03d" % (gb % 1000)).rstrip("0")
    return "%d%sTB" % (gb // 1000, "." + rest if rest else "")


def shown_text(text, longest):
    """A name as the report shows it: control characters and separators as blanks, cut."""
    out = []
    for i, c in enumerate(text):
        if i == longest:
            out.append("...")
            break
        code = ord(c)
        out.append(" " if code < 0x20 or 0x7f <= code < 0xa0 or code in (0x2028, 0x2029) else c)
    return "".join(out)


def listed(items):
    if len(items) <= 1:
        return "".join(items)
    return ", ".join(items[:-1]) + " and " + items[-1]


def arrays_text(arrays):
    count = len(arrays)
    if count == 0:
        return "none"
    lead = counted(count, "array", "arrays")
    runs = []
    for size in arrays:
        if runs and runs[-1][1] == size:
            runs[-1][0] += 1
        else:
            runs.append([1, size])
    if len(runs) == 1 and count > 2:
        return "%s of %d drives" % (lead, runs[0][1])
    if count <= 4:
        return "%s: %s drives" % (lead, " + ".join(str(a) for a in arrays))
    return "%s: %s" % (lead, " and ".join("%d of %d drives" % (n, s) for n, s in runs))


def normal(text):
    """Ligatures as their letters, runs of blanks as one, and no separator between digits."""
    text = unicodedata.normalize("NFKC", text)
    text = re.sub(r"(?<=\d),(?=\d{3})", "", text)
    return " ".join(text.split())


# Reading the PDF back ------------------------------------------------------------------------

class Run:
    def __init__(self, words):
        self.x0 = words[0][0]
        self.x1 = words[-1][2]
        self.text = " ".join(w[4] for w in words)


class Line:
    def __init__(self, y, words):
        self.y = y
        self.words = sorted(words)
        self.height = max(w[3] - w[1] for w in words)
        self.runs = []
        group = []
        for w in self.words:
            if group and w[0] - group[-1][2] > RUN_GAP:
                self.runs.append(Run(group))
                group = []
            group.append(w)
        if group:
            self.runs.append(Run(group))

    @property
    def text(self):
        return " ".join(w[4] for w in self.words)


def read_pages(pdftotext, pdf):
    out = subprocess.run([pdftotext, "-bbox", pdf, "-"], capture_output=True, check=True).stdout
    # The XHTML of -bbox: pages of words with their boxes.
    root = ET.fromstring(re.sub(rb"<!DOCTYPE[^>]*>", b"", out))
    pages = []
    for page in root.iter("{http://www.w3.org/1999/xhtml}page"):
        words = []
        for w in page.iter("{http://www.w3.org/1999/xhtml}word"):
            words.append((float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")),
                          float(w.get("yMax")), unicodedata.normalize("NFKC", w.text or "")))
        words.sort(key=lambda w: (w[1], w[0]))
        lines = []
        for w in words:
            if lines and abs(lines[-1][0] - w[1]) < 1.0:
                lines[-1][1].append(w)
            else:
                lines.append([w[1], [w]])
        pages.append([Line(y, ws) for y, ws in lines])
    return pages


def all_lines(pages):
    return [(p, line) for p, page in enumerate(pages) for line in page]


def find_line(pages, text, start=0):
    lines = all_lines(pages)
    for i in range(start, len(lines)):
        if normal(lines[i][1].text).startswith(text):
            return i
    raise Mismatch("no line starts with %r" % text)


def lines_until_gap(lines, start):
    """The lines from start on while each follows the one before within TABLE_GAP on its page."""
    out = [lines[start]]
    for i in range(start + 1, len(lines)):
        page, line = lines[i]
        if page != out[-1][0] or line.y - out[-1][1].y > TABLE_GAP:
            break
        out.append(lines[i])
    return out


def caption_table(pages, title):
    """The rows of a table of captions and values under its heading: (caption, value)."""
    lines = all_lines(pages)
    at = find_line(pages, title)
    rows = []
    value_x = None
    for _, line in lines_until_gap(lines, at + 1):
        if len(line.runs) == 1 and rows and value_x is not None and line.runs[0].x0 >= value_x - 1.0:
            # A value too long for its column goes on, on a line of its own, under it.
            rows[-1] = (rows[-1][0], normal(rows[-1][1] + " " + line.runs[0].text))
            continue
        if len(line.runs) < 2:
            raise Mismatch("%s: a row of one text: %r" % (title, line.text))
        value_x = line.runs[1].x0
        rows.append((normal(line.runs[0].text), normal(" ".join(r.text for r in line.runs[1:]))))
    return rows


def starts_row(above, line):
    """Whether a line of a table begins a row of its own, after the line above it."""
    return line.y - above.y > LINE_STEP * above.height + ROW_ROOM


def header_columns(band):
    """The header's cells: runs of its lines that overlap across, in order, each with its extent
    and its text from top to bottom."""
    columns = []
    for line in band:
        for run in line.runs:
            for c in columns:
                if run.x0 <= c["x1"] and run.x1 >= c["x0"]:
                    c["x0"], c["x1"] = min(c["x0"], run.x0), max(c["x1"], run.x1)
                    c["texts"].append(run.text)
                    break
            else:
                columns.append({"x0": run.x0, "x1": run.x1, "texts": [run.text]})
    columns.sort(key=lambda c: c["x0"])
    return columns


def header_table(pages, header, numbers):
    """The body rows of a table with a header row, on every page it runs onto: each row a list of
    its cells' texts, and whether its first cell is indented (a part of the row above) or the
    row is one text across (a note)."""
    lines = all_lines(pages)
    rows = []
    # The header's first line: its first two cells begin the first two captions.
    starts = [i for i, (_, line) in enumerate(lines)
              if len(line.runs) > 1 and header[0].startswith(normal(line.runs[0].text)) and
              header[1].startswith(normal(line.runs[1].text))]
    if not starts:
        raise Mismatch("no header %r" % header)
    for start in starts:
        band = [lines[start]]
        i = start + 1
        while i < len(lines) and lines[i][0] == band[-1][0] and \
                not starts_row(band[-1][1], lines[i][1]):
            band.append(lines[i])
            i += 1
        columns = header_columns([line for _, line in band])
        texts = [normal(" ".join(c["texts"])) for c in columns]
        if texts != header:
            raise Mismatch("header %r, wanted %r" % (texts, header))
        anchors = [c["x1"] if numbers[k] else c["x0"] for k, c in enumerate(columns)]
        body = lines_until_gap(lines, i - 1)[1:] if i < len(lines) else []
        row = None
        above = None
        for _, line in body:
            if row is None or starts_row(above, line):
                row = {"cells": [""] * len(header), "indented": False, "note": None}
                rows.append(row)
            above = line
            for run in line.runs:
                text = normal(run.text)
                if row["note"] is not None or (text.startswith("Events:") and
                                               abs(run.x0 - anchors[0] - INDENT) < ANCHOR):
                    row["note"] = ((row["note"] or "") + " " + text).strip()
                    continue
                for k, anchor in enumerate(anchors):
                    edge = run.x1 if numbers[k] else run.x0
                    if abs(edge - anchor) < ANCHOR:
                        break
                    if k == 0 and abs(run.x0 - anchor - INDENT) < ANCHOR:
                        row["indented"] = True
                        break
                else:
                    raise Mismatch("%r stands in no column of %r" % (text, header))
                row["cells"][k] = (row["cells"][k] + " " + text).strip()
    return rows


# What the report must say, from the plan and the answer -------------------------------------

def plan_periods(g):
    if "schedule" in g:
        return g["schedule"]
    one = {k: g[k] for k in ("customKbps", "frameRate", "activityPercent", "events") if k in g}
    one["hours"] = g.get("hoursPerDay", 24)
    return [one]


def frame_rate(g, p):
    if "customKbps" in p:
        return "-"
    standard = model.STANDARDS.index(g["standard"].upper())
    return model.labels(standard)[model.find_frame_rate(p["frameRate"], standard)]


def resolution(g):
    if all("customKbps" in p for p in plan_periods(g)):
        return "-"
    return model.RESOLUTIONS[model.find_label(g["resolution"], model.RESOLUTIONS)]


def events_share(e):
    seconds = (float(e.get("preSeconds", 0)) + float(e["eventSeconds"])) + \
        float(e.get("postSeconds", 0))
    return min(1.0, (float(e["perHour"]) * seconds) / 3600.0)


def activity(p):
    if "events" in p:
        return rounded(events_share(p["events"]) * 100.0, 1)
    return shortest(p.get("activityPercent", 100))


def events_note(e):
    return "Events: %s an hour, each with %s s before, %s s during and %s s after: %s%% of the " \
        "time" % (shortest(e["perHour"]), shortest(e.get("preSeconds", 0)),
                  shortest(e["eventSeconds"]), shortest(e.get("postSeconds", 0)),
                  rounded(events_share(e) * 100.0, 1))


def gigabytes(x):
    return rounded(x, 1) + " GB"


def retention_of(g):
    if "retentionDays" not in g and "retentionHours" not in g:
        return None
    return int(g.get("retentionDays", 0)), float(g.get("retentionHours", 0))


def group_rows(doc, a):
    retains = any(retention_of(g) for g in doc["groups"])
    rows = []
    for g, ga in zip(doc["groups"], a["groups"]):
        scheduled = "schedule" in g
        cells = [shown_text(g["name"], LONGEST_NAME), str(g["cameras"]), resolution(g)]
        if scheduled:
            cells += ["", "", "", ""]
        else:
            p = plan_periods(g)[0]
            cells += [frame_rate(g, p), rounded(ga["perCameraKbps"], 0),
                      shortest(g.get("hoursPerDay", 24)), activity(p)]
        cells += [rounded(ga["gbPerDay"], 1), rounded(ga["volumeGb"], 1)]
        if retains:
            kept = retention_of(g)
            text = spoken_time(*kept) if kept else ""
            if kept and "retentionMet" in a:
                text += ", met" if a["retentionMet"] else ", short by " + gigabytes(a["shortByGb"])
            cells.append(text)
        rows.append({"cells": cells, "indented": False, "note": None, "group": g["name"]})
        for k, p in enumerate(plan_periods(g)):
            if scheduled:
                pa = ga["periods"][k]
                if pa["hours"] != float(p["hours"]):
                    raise Mismatch("the answer's periods are not the plan's")
                part = [p["name"] if p.get("name") else "period %d" % (k + 1), "", "",
                        frame_rate(g, p), rounded(pa["perCameraKbps"], 0), shortest(pa["hours"]),
                        activity(p), rounded(pa["gbPerDay"], 1), ""]
                rows.append({"cells": part + [""] * (len(cells) - len(part)), "indented": True,
                             "note": None, "group": g["name"]})
            if "events" in p:
                rows.append({"cells": [""] * len(cells), "indented": False,
                             "note": events_note(p["events"]), "group": g["name"]})
    return rows


def retention_clauses(doc, a):
    kinds = []
    others = [0, 0]
    for ga, g in zip(a["groups"], doc["groups"]):
        if "retentionDays" not in ga:
            continue
        kept = (ga["retentionDays"], ga["retentionHours"])
        kind = next((k for k in kinds if k["kept"] == kept), None)
        if kind is None and len(kinds) < NAMED_KINDS:
            kind = {"kept": kept, "names": [], "groups": 0, "cameras": 0}
            kinds.append(kind)
        if kind is None:
            others[0] += 1
            others[1] += g["cameras"]
            continue
        if len(kind["names"]) < NAMED_GROUPS:
            kind["names"].append(shown_text(g["name"], LONGEST_SPOKEN_NAME))
        kind["groups"] += 1
        kind["cameras"] += g["cameras"]
    clauses = []
    for k in kinds:
        names = list(k["names"])
        if k["groups"] > len(names):
            names.append(counted(k["groups"] - len(names), "other group", "other groups"))
        clauses.append("%s for %s (%s)" % (spoken_time(*k["kept"]), listed(names),
                                           counted(k["cameras"], "camera", "cameras")))
    if others[0]:
        clauses.append("their own retention for %s (%s)" % (
            counted(others[0], "other group", "other groups"),
            counted(others[1], "camera", "cameras")))
    return clauses


def lead(doc, a):
    one = a["drives"] == 1
    subject = "%d \u00d7 %s %s" % (a["drives"], size_label(a["storageGb"]),
                                   "drive" if one else "drives")
    if a["raid"] != "none":
        subject += " in " + RAID_CAPTIONS[a["raid"]]
    retained = retention_clauses(doc, a)
    shares = "days" in a
    site = ""
    if shares:
        cameras = sum(g["cameras"] for g, ga in zip(doc["groups"], a["groups"])
                      if "retentionDays" not in ga)
        time = "more than 36500 days" if a["capped"] else spoken_time(a["days"], a["hours"])
        if not retained:
            site = "%s for %s" % (time, counted(cameras, "camera", "cameras"))
        elif cameras == 1:
            site = time + " for the other camera"
        else:
            site = "%s for the other %s" % (time, counted(cameras, "camera", "cameras"))
    if a.get("retentionMet") is False:
        out = subject + (" falls " if one else " fall ") + gigabytes(a["shortByGb"]) + \
            " short of holding " + listed(retained)
        if shares:
            out += (", and holds " if one else ", and hold ") + site
        out += "."
        if "drivesToMeetRetention" in a:
            out += " Holding it takes %d such drives installed, with the same RAID level, " \
                "arrays and spares." % a["drivesToMeetRetention"]
        else:
            out += " No count of such drives holds it in arrays the RAID level builds."
    else:
        clauses = retained + ([site] if site else [])
        out = subject + (" holds " if one else " hold ") + listed(clauses) + "."
    idle = a.get("idleDrives", 0)
    if idle > 0:
        out += " %d of the %d drives installed %s left idle." % (
            idle, a["installedDrives"], "is" if idle == 1 else "are")
    return out


def money(x, a):
    return rounded(x, 2) + (" " + shown_text(a["currency"], 16) if a.get("currency") else "")


def key_figures(doc, a):
    groups = len(doc["groups"])
    rows = [("Cameras", "%d in %s" % (sum(g["cameras"] for g in doc["groups"]),
                                      counted(groups, "group", "groups"))),
            ("Peak bandwidth", rounded(a["totalMbps"], 1) + " Mb/s"),
            ("Recorded per day", gigabytes(a["gbPerDay"])),
            ("Recording time held" if "installedDrives" in a else "Recording time",
             period_text(a["days"], a["hours"]) if "days" in a else
             "none: each group keeps its own")]
    kept = [g for g in doc["groups"] if retention_of(g)]
    if kept:
        text = "%s, %s" % (counted(len(kept), "group", "groups"),
                           counted(sum(g["cameras"] for g in kept), "camera", "cameras"))
        if "retentionMet" in a:
            text += ": " + gigabytes(a["fixedGb"]) + (
                ", met" if a["retentionMet"] else ", short by " + gigabytes(a["shortByGb"]))
        rows.append(("Own retention", text))
    if a.get("retentionMet") is False:
        rows.append(("Drives to meet retention",
                     "%d of %s, the same RAID level and spares" % (
                         a["drivesToMeetRetention"], size_label(a["storageGb"]))
                     if "drivesToMeetRetention" in a else
                     "none: no count builds arrays that hold it"))
    drives = "%d of %s: %d data, %d parity, %s" % (
        a["drives"], size_label(a["storageGb"]), a["dataDrives"], a["parityDrives"],
        counted(a["spares"], "spare", "spares"))
    if "installedDrives" in a:
        drives += "; %d installed" % a["installedDrives"]
    rows.append(("Drives", drives))
    rows.append(("Usable capacity",
                 rounded((float(a["dataDrives"]) * float(a["storageGb"])) / 1000.0, 1) + " TB"))
    rows.append(("Raw capacity",
                 rounded((float(a["drives"]) * float(a["storageGb"])) / 1000.0, 1) + " TB"))
    if "driveCost" in a:
        rows.append(("Drive cost", money(a["driveCost"], a)))
    if "costPerDay" in a:
        rows.append(("Drive cost per day", money(a["costPerDay"], a)))
    return [(normal(c), normal(v)) for c, v in rows]


def raid_layout(a):
    raised = "installedDrives" not in a and a["dataDrives"] > a["volumeDrives"]
    rows = [("Drive size", size_label(a["storageGb"])), ("RAID", RAID_CAPTIONS[a["raid"]])]
    if a["raid"] in ("raid5", "raid6"):
        rows.append(("Array size", str(a["arraySize"])))
    rows.append(("Spare drives", str(a["spares"])))
    if raised:
        rows.append(("Drives of the volume", str(a["volumeDrives"])))
    rows += [("Data drives", str(a["dataDrives"])), ("Parity drives", str(a["parityDrives"]))]
    if a["raid"] != "none":
        rows.append(("Layout", arrays_text(a["arrays"])))
    rows.append(("Drives", str(a["drives"])))
    if "installedDrives" in a:
        rows += [("Installed drives", str(a["installedDrives"])),
                 ("Idle drives", str(a["idleDrives"]))]
    return [(normal(c), normal(v)) for c, v in rows]


def bars(doc, a):
    groups = a["groups"]
    if len(groups) <= MOST_BARS:
        return [(shown_text(g["name"], LONGEST_NAME), gigabytes(g["gbPerDay"])) for g in groups]
    order = sorted(range(len(groups)), key=lambda i: (-groups[i]["gbPerDay"], i))
    shown = order[:MOST_BARS - 1]
    rest = 0.0
    for i, g in enumerate(groups):
        if i not in set(shown):
            rest = rest + g["gbPerDay"]
    return [(shown_text(groups[i]["name"], LONGEST_NAME), gigabytes(groups[i]["gbPerDay"]))
            for i in shown] + [("all others (%d groups)" % (len(groups) - len(shown)),
                                gigabytes(rest))]


# The checks of one plan ----------------------------------------------------------------------

def expect(what, got, wanted):
    if got != wanted:
        raise Mismatch("%s:\n  report: %r\n  wanted: %r" % (what, got, wanted))


def check_report(pages, doc, a, sizes):
    lines = all_lines(pages)
    start = find_line(pages, "Plan file")
    end = find_line(pages, "Key figures", start)
    expect("the first sentence", normal(" ".join(line.text for _, line in lines[start + 1:end])),
           normal(lead(doc, a)))
    expect("the key figures", caption_table(pages, "Key figures"), key_figures(doc, a))
    expect("the RAID layout", caption_table(pages, "RAID layout"), raid_layout(a))

    picture = find_line(pages, "GB per day by group")
    shown = []
    for _, line in lines[picture + 1:picture + 1 + min(len(a["groups"]), MOST_BARS)]:
        shown.append((normal(" ".join(r.text for r in line.runs[:-1])), normal(line.runs[-1].text)))
    expect("the bars", shown, [(normal(n), normal(v)) for n, v in bars(doc, a)])

    retains = any(retention_of(g) for g in doc["groups"])
    header = ["Group", "Cameras", "Resolution", "Frame rate", "kb/s per camera", "Hours a day",
              "Activity %", "GB per day", "Volume GB"] + (["Retention"] if retains else [])
    numbers = [False, True, False, False, True, True, True, True, True] + \
        ([False] if retains else [])
    got = header_table(pages, header, numbers)
    wanted = group_rows(doc, a)
    expect("the count of rows of camera groups", len(got), len(wanted))
    for g, w in zip(got, wanted):
        if w["note"] is not None:
            expect("the events of %r" % w["group"], g["note"], normal(w["note"]))
            continue
        expect("the row of %r" % w["group"], (g["cells"], g["indented"]),
               ([normal(c) for c in w["cells"]], w["indented"]))

    compared = header_table(pages, ["Drive size", "Data", "Parity", "Spares", "Total drives",
                                    "Raw TB", "Usable TB"],
                            [False, True, True, True, True, True, True])
    expect("the sizes compared", len(compared), len(model.SIZES))
    for row, (label, gb) in zip(compared, model.SIZES):
        answer = sizes.get(label)
        chosen = " (chosen)" if gb == a["storageGb"] else ""
        if answer is None:
            expect("the size compared", row["cells"][0], label + chosen)
            continue
        expect("the size compared %s" % label, row["cells"], [normal(c) for c in [
            label + chosen, str(answer["dataDrives"]), str(answer["parityDrives"]),
            str(a["spares"]), str(answer["drives"]),
            rounded((float(answer["drives"]) * float(gb)) / 1000.0, 1),
            rounded((float(answer["dataDrives"]) * float(gb)) / 1000.0, 1)]])

    if "installedDrives" not in a:
        capacity = float(a["dataDrives"]) * float(a["storageGb"])
        note = "The %s hold %s; the recordings fill %s of it, and %s is left before the site " \
            "needs more drives." % (counted(a["dataDrives"], "data drive", "data drives"),
                                    gigabytes(capacity), gigabytes(a["volumeGb"]),
                                    gigabytes(capacity - a["volumeGb"]))
        text = normal(" ".join(line.text for _, line in lines))
        if normal(note) not in text:
            raise Mismatch("no note of the room left: %r" % note)


def size_questions(doc, a):
    """The plan on each drive size, for the time the report compares them at."""
    questions = []
    for label, _ in model.SIZES:
        sized = {k: v for k, v in doc.items() if k not in ("drives", "days", "hours", "storage")}
        sized["storage"] = label
        sized["days"] = a.get("days", 0)
        sized["hours"] = a.get("hours", 0.0)
        questions.append({"command": "plan", "plan": sized})
    return questions


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--calc", required=True)
    parser.add_argument("--reporter", required=True,
                        help='the command that makes a report: "program {plan} {pdf}"')
    parser.add_argument("--pdftotext", default="pdftotext")
    parser.add_argument("--random", type=int, default=16)
    parser.add_argument("--seed", type=int, default=2300)
    parser.add_argument("--example", action="append", default=[])
    args = parser.parse_args()

    docs = []
    for path in args.example:
        with open(path, encoding="utf-8") as f:
            docs.append((pathlib.Path(path).name, json.load(f)))
    rng = random.Random(args.seed)
    while sum(1 for name, _ in docs if name.startswith("random")) < args.random:
        question, expected = generator.random_plan(rng, new_fields=rng.random() < 0.8)
        if "refused" in expected:
            continue
        docs.append(("random-%d.json" % len(docs), json.loads(question["planText"])))
    # Many groups: the picture's "all others", the groups table over pages with its header.
    big = None
    for seed in range(100):
        question, expected = generator.random_plan(random.Random(seed), new_fields=True)
        if "refused" not in expected:
            big = json.loads(question["planText"])
            break
    group = dict(big["groups"][0])
    big["groups"] = []
    for i in range(130):
        g = json.loads(json.dumps(group))
        g["name"] = "Group %d" % (i + 1)
        g["cameras"] = 1 + (i * 7) % 40
        big["groups"].append(g)
    docs.append(("many-groups.json", big))

    failures = 0
    with tempfile.TemporaryDirectory() as work:
        pairs = []
        for name, doc in docs:
            plan = pathlib.Path(work, name)
            plan.write_text(json.dumps(doc), encoding="utf-8")
            pairs.append((name, doc, plan, pathlib.Path(work, name + ".pdf")))
        # One run of the reporter for all the plans where it takes several.
        command = shlex.split(args.reporter)
        if "{plan}" in command and command.index("{plan}") == len(command) - 2:
            run = command[:-2] + [str(x) for _, _, plan, pdf in pairs for x in (plan, pdf)]
            subprocess.run(run, check=True)
        else:
            for _, _, plan, pdf in pairs:
                subprocess.run([c.replace("{plan}", str(plan)).replace("{pdf}", str(pdf))
                                for c in command], check=True)
        for name, doc, plan, pdf in pairs:
            result = subprocess.run([args.calc, "plan", "--json", str(plan)],
                                    capture_output=True, text=True)
            if result.returncode != 0:
                print("%s: ombrix-calc refuses it: %s" % (name, result.stderr.strip()))
                failures += 1
                continue
            answer = json.loads(result.stdout)["plan"]
            questions = size_questions(doc, answer)
            batch = subprocess.run([args.calc, "batch"], capture_output=True, text=True,
                                   input="".join(json.dumps(q) + "\n" for q in questions))
            sizes = {}
            for (label, _), line in zip(model.SIZES, batch.stdout.splitlines()):
                reply = json.loads(line)
                if "plan" in reply:
                    sizes[label] = reply["plan"]
            try:
                check_report(read_pages(args.pdftotext, str(pdf)), doc, answer, sizes)
            except Mismatch as mismatch:
                failures += 1
                print("MISMATCH in the report of %s (%s)\n%s" % (name, json.dumps(doc), mismatch))
    checked = len(docs) - failures
    print("%d reports held to the companion's answers, %d mismatches" % (checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
