"""A separate model of the planning answers (fit, compare, plan), written from their description
and not from the C++ code. Python floats are IEEE doubles and every operation below rounds once,
in the order written, so the model gives the same bits as the core when both follow the rules.

Used by plan_crosscheck.py; it can also be run by hand:
    python3 tests/plan/plan_model.py docs/examples/mixed-site.json
"""
import json
import math
import struct
import sys
from decimal import Decimal, InvalidOperation
from fractions import Fraction

INT_MAX = 2**31 - 1
INT_MIN = -(2**31)
INT64_MAX = 2**63 - 1
INT64_MIN = -(2**63)

KBPS_TO_MB_PER_HOUR = 0.439453125  # 450 / 1024
MB_TO_GB_WITH_OVERHEAD = 0.001123046875  # 1.15 / 1024
RECIPROCAL_OF_24 = 0.041666666666666664

RESOLUTIONS = ["4CIF", "DCIF", "2CIF", "CIF", "QCIF"]
STANDARDS = ["PAL", "NTSC"]
PAL_LABELS = ["25 FPS", "22 FPS", "20 FPS", "18 FPS", "16 FPS", "15 FPS", "12 FPS", "10 FPS",
              "8 FPS", "6 FPS", "4 FPS", "2 FPS", "1 FPS", "1/2 FPS", "1/4 FPS", "1/8 FPS",
              "1/16 FPS"]
NTSC_LABELS = ["30 FPS"] + PAL_LABELS[1:]

SIZES = [("80GB", 80), ("160GB", 160), ("250GB", 250), ("320GB", 320), ("400GB", 400),
         ("500GB", 500), ("600GB", 600), ("640GB", 640), ("750GB", 750), ("1TB", 1000),
         ("1.2TB", 1200), ("1.5TB", 1500), ("2TB", 2000), ("3TB", 3000), ("4TB", 4000),
         ("6TB", 6000), ("8TB", 8000), ("10TB", 10000), ("12TB", 12000), ("14TB", 14000),
         ("16TB", 16000), ("18TB", 18000), ("20TB", 20000), ("22TB", 22000), ("24TB", 24000)]

PAL = [
    [2.0, 1.5, 1.25, 0.75, 0.1875], [1.75, 1.5, 1.25, 0.75, 0.1875],
    [1.75, 1.25, 1.0, 0.625, 0.15625], [1.5, 1.25, 1.0, 0.625, 0.15625],
    [1.25, 1.0, 0.875, 0.5, 0.125], [1.25, 1.0, 0.75, 0.5, 0.125],
    [1.0, 0.875, 0.625, 0.375, 0.09375], [0.875, 0.625, 0.5, 0.3125, 0.078125],
    [0.625, 0.5, 0.4375, 0.25, 0.0625], [0.5, 0.375, 0.3125, 0.1875, 0.046875],
    [0.3125, 0.25, 0.21875, 0.125, 0.03125], [0.15625, 0.125, 0.125, 0.0625, 0.03125],
    [0.078125, 0.0625, 0.0625, 0.03125, 0.03125], [0.078125, 0.046875, 0.046875, 0.03125, 0.03125],
    [0.0625, 0.046875, 0.046875, 0.03125, 0.03125], [0.046875, 0.03125, 0.03125, 0.03125, 0.03125],
    [0.03125, 0.03125, 0.03125, 0.03125, 0.03125],
]
NTSC = [
    [2.0, 1.5, 1.25, 0.75, 0.1875], [1.5, 1.25, 1.0, 0.625, 0.15625],
    [1.5, 1.0, 0.875, 0.5, 0.125], [1.25, 1.0, 0.75, 0.5, 0.125],
    [1.25, 0.875, 0.75, 0.4375, 0.125], [1.0, 0.75, 0.625, 0.375, 0.09375],
    [0.875, 0.625, 0.5, 0.3125, 0.078125], [0.75, 0.5, 0.4375, 0.25, 0.0625],
    [0.625, 0.4375, 0.375, 0.21875, 0.0625], [0.4375, 0.3125, 0.25, 0.15625, 0.046875],
    [0.3125, 0.21875, 0.1875, 0.125, 0.03125], [0.15625, 0.125, 0.09375, 0.0625, 0.03125],
    [0.078125, 0.0625, 0.046875, 0.03125, 0.03125], [0.078125, 0.046875, 0.046875, 0.03125, 0.03125],
    [0.0625, 0.046875, 0.046875, 0.03125, 0.03125], [0.046875, 0.03125, 0.03125, 0.03125, 0.03125],
    [0.03125, 0.03125, 0.03125, 0.03125, 0.03125],
]


def table(standard):
    return PAL if standard == 0 else NTSC


def labels(standard):
    return PAL_LABELS if standard == 0 else NTSC_LABELS


def trunc(x, low, high):
    """Toward zero, saturating at the bounds; NaN gives 0."""
    if math.isnan(x):
        return 0
    if x >= float(high) + 1.0:
        return high
    if x < float(low):
        return low
    return int(x)


def div(a, b):
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return a / b


def drive_count(quotient, low=INT_MIN, high=INT_MAX):
    """The quotient rounded up to whole drives; a whole quotient is not raised."""
    n = trunc(quotient, low, high)
    if float(n) < quotient and n < high:
        return n + 1
    return n


def mul32(a, b):
    return max(INT_MIN, min(INT_MAX, a * b))


def find_label(text, names):
    for i, name in enumerate(names):
        if name.lower() == text.lower():
            return i
    return None


def find_frame_rate(text, standard):
    found = find_label(text, labels(standard))
    if found is None:
        found = find_label(text, [l[:-4] for l in labels(standard)])
    return found


def parse_size(text):
    """Whole GB of a size written as a number with GB or TB, or None."""
    t = text.strip(" ")
    unit = t[-2:].upper()
    if unit not in ("GB", "TB"):
        return None
    number = t[:-2].rstrip(" ")
    if not number or any(c not in "0123456789.+-" for c in number):
        return None
    try:
        value = Decimal(number)
    except InvalidOperation:
        return None
    gb = value * (1000 if unit == "TB" else 1)
    if gb != gb.to_integral_value() or gb <= 0 or gb > INT_MAX:
        return None
    return int(gb)


# The rates of the words section: r in MB per hour per camera, the all-camera rate, T.

def per_camera_rate(resolution, standard, frame_rate, custom_kbps):
    if custom_kbps is not None:
        return custom_kbps * KBPS_TO_MB_PER_HOUR
    return table(standard)[frame_rate][resolution] * 450.0


def all_camera_rate(cameras, r):
    return (float(cameras) * r) * MB_TO_GB_WITH_OVERHEAD


def hours_of(days, hours):
    return float(mul32(days, 24)) + hours


def drives_needed(gb_per_hour, t, storage_gb):
    return drive_count(div(t * gb_per_hour, float(storage_gb)))


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def fit(q):
    """q: storageGb, drives, days, hours, cameras, resolution, standard, frameRate (positions),
    customKbps (or None). Gives the fit object as the companion's JSON prints it."""
    t = hours_of(q["days"], q["hours"])
    n = q["drives"]
    s = q["storageGb"]

    def fits(cameras, r):
        return drives_needed(all_camera_rate(cameras, r), t, s) <= n

    r = per_camera_rate(q["resolution"], q["standard"], q["frameRate"], q["customKbps"])
    max_cameras = 0
    for c in range(1, 129):
        if fits(c, r):
            max_cameras = c

    # The largest double k in [0, 32768] that fits: the drive count grows with k, so search the
    # ordered bit patterns of the non-negative doubles.
    def fits_kbps(k):
        return fits(q["cameras"], k * KBPS_TO_MB_PER_HOUR)

    if fits_kbps(32768.0):
        k = 32768.0
    else:
        low, high = 0, bits(32768.0)
        while high - low > 1:
            mid = (low + high) // 2
            if fits_kbps(from_bits(mid)):
                low = mid
            else:
                high = mid
        k = from_bits(low)

    fastest = {}
    for res, name in enumerate(RESOLUTIONS):
        fastest[name] = None
        for pos in range(17):
            if fits(q["cameras"], table(q["standard"])[pos][res] * 450.0):
                fastest[name] = labels(q["standard"])[pos]
                break
    return {"fit": {"storageGb": s, "drives": n, "days": q["days"], "hours": q["hours"],
                    "cameras": q["cameras"], "maxCameras": max_cameras, "maxCustomKbps": k,
                    "fastestFrameRates": fastest}}


def compare(q):
    r = per_camera_rate(q["resolution"], q["standard"], q["frameRate"], q["customKbps"])
    g = all_camera_rate(q["cameras"], r)
    t = hours_of(q["days"], q["hours"])
    return {"compare": [{"storage": label, "storageGb": gb, "drives": drives_needed(g, t, gb)}
                        for label, gb in SIZES]}


MOST_WHOLE_HOURS = 36500 * 24
MOST_ARRAYS = 1000000


class Refused(Exception):
    """A plan that the rules refuse; field names the field when the rules name one."""

    def __init__(self, field):
        super().__init__(field)
        self.field = field


def ceil_div(a, b):
    return -(-a // b)


def striped_parity(raid):
    return 1 if raid == "raid5" else 2


def splits(raid, d, array_size):
    """Whether d data drives make arrays the level builds."""
    if raid == "none":
        return d >= 1
    if raid == "raid1":
        return d >= 1
    if raid == "raid10":
        return d >= 2
    c = array_size - striped_parity(raid)
    a = ceil_div(d, c)
    return d >= 2 * a


def layout(raid, d, array_size):
    """Parity drives and the drives of each array, largest first, for d data drives."""
    if raid == "none":
        return 0, []
    if raid == "raid1":
        return d, [2] * d
    if raid == "raid10":
        return d, [2 * d]
    p = striped_parity(raid)
    a = ceil_div(d, array_size - p)
    big = d % a
    arrays = [ceil_div(d, a) + p] * big + [d // a + p] * (a - big)
    return p * a, arrays


def array_count(raid, d, array_size):
    if raid == "none":
        return 0
    if raid == "raid1":
        return d
    if raid == "raid10":
        return 1
    return ceil_div(d, array_size - striped_parity(raid))


def least_data(raid, v, array_size):
    """The least d >= v (and >= 1) that splits, found by counting up."""
    d = max(v, 1)
    while not splits(raid, d, array_size):
        d += 1
    return d


def parity_of(raid, d, array_size):
    if raid == "none":
        return 0
    if raid in ("raid1", "raid10"):
        return d
    return striped_parity(raid) * ceil_div(d, array_size - striped_parity(raid))


def drives_to_hold(raid, array_size, spares, storage, needed):
    """The fewest drives installed whose data drives hold `needed` GB, None beyond 64 bits or
    MOST_ARRAYS arrays: from the least data drives whose capacity holds it, in exact fractions,
    and where that is a few hundred drives, by counting the drives installed up instead."""
    def holds(d):
        return d is not None and float(d * storage) >= needed

    d = max(1, math.ceil(Fraction(needed) / storage))
    # A product above 2^53 rounds, and may round up onto the need.
    while d > 1 and holds(d - 1):
        d -= 1
    data = least_data(raid, d, array_size)
    if array_count(raid, data, array_size) > MOST_ARRAYS:
        return None
    total = data + parity_of(raid, data, array_size) + spares
    if total <= 512:
        return next(n for n in range(1, 513) if holds(most_data(raid, array_size, spares, n)))
    return total if total <= INT64_MAX else None


def most_data(raid, array_size, spares, installed):
    """The largest d that splits with d + parity + spares <= installed; None when none does."""
    def fits(d):
        return d + parity_of(raid, d, array_size) + spares <= installed

    if installed <= 4096:
        for d in range(installed, 0, -1):
            if fits(d) and splits(raid, d, array_size):
                return d
        return None
    low, high = 0, installed
    while high - low > 1:
        mid = (low + high) // 2
        if fits(mid):
            low = mid
        else:
            high = mid
    d = high if fits(high) else low
    while d > 0 and not splits(raid, d, array_size):
        d -= 1
    return d if d > 0 else None


MOST_PERIODS = 8


def check_new_fields(doc):
    """The ranges of schedules, events and retention, each refused with its field's path."""
    def real_in(value, low, high, low_open, high_open, field):
        v = float(value)
        if math.isnan(v) or (v <= low if low_open else v < low) or \
                (v >= high if high_open else v > high):
            raise Refused(field)

    def check_events(e, at):
        real_in(e["perHour"], 0.0, 3600.0, True, False, at + "perHour")
        real_in(e.get("preSeconds", 0), 0.0, 600.0, False, False, at + "preSeconds")
        real_in(e["eventSeconds"], 0.0, 3600.0, True, False, at + "eventSeconds")
        real_in(e.get("postSeconds", 0), 0.0, 600.0, False, False, at + "postSeconds")

    for i, g in enumerate(doc["groups"]):
        at = "groups[%d]." % i
        if "schedule" in g:
            periods = g["schedule"]
            total = 0.0
            for j, p in enumerate(periods):
                pat = at + "schedule[%d]." % j
                real_in(p["hours"], 0.0, 24.0, True, False, pat + "hours")
                if "events" in p:
                    check_events(p["events"], pat + "events.")
                total = total + float(p["hours"])
                if total > 24.0:
                    raise Refused(pat + "hours")
        elif "events" in g:
            check_events(g["events"], at + "events.")
        if "retentionDays" in g or "retentionHours" in g:
            days = g.get("retentionDays", 0)
            if days != int(days) or not 0 <= days <= 36500:
                raise Refused(at + "retentionDays")
            real_in(g.get("retentionHours", 0), 0.0, 24.0, False, True, at + "retentionHours")
            if days == 0 and float(g.get("retentionHours", 0)) == 0.0:
                raise Refused(at + "retentionDays")


def period_answer(g, p, cameras):
    """A period's rates and share, from the words: perCameraKbps, mbps, gbPerHour, act, share,
    gbPerDay."""
    if "customKbps" in p:
        kbps = float(p["customKbps"])
        r = kbps * KBPS_TO_MB_PER_HOUR
    else:
        standard = STANDARDS.index(g["standard"].upper())
        resolution = find_label(g["resolution"], RESOLUTIONS)
        mbps = table(standard)[find_frame_rate(p["frameRate"], standard)][resolution]
        kbps = mbps * 1024.0
        r = mbps * 450.0
    hours = float(p["hours"])
    if "events" in p:
        e = p["events"]
        seconds = (float(e.get("preSeconds", 0)) + float(e["eventSeconds"])) + \
            float(e.get("postSeconds", 0))
        act = min(1.0, (float(e["perHour"]) * seconds) / 3600.0)
    else:
        act = float(p.get("activityPercent", 100)) / 100.0
    gb_per_hour = all_camera_rate(cameras, r)
    share = (hours / 24.0) * act
    return {"name": p.get("name", ""), "hours": hours, "perCameraKbps": kbps,
            "mbps": (float(cameras) * kbps) / 1024.0, "gbPerHour": gb_per_hour, "share": share,
            "gbPerDay": (gb_per_hour * 24.0) * share}


def plan(doc):
    """doc: a plan document as a JSON plan file holds it. Gives the plan object of the JSON
    output, or raises Refused."""
    storage = parse_size(doc["storage"])
    raid = doc.get("raid", "none").lower()
    array_size = doc.get("arraySize", 8)
    spares = doc.get("spares", 0)
    installed = doc.get("drives")
    # A schedule of no periods, or of more than 8, is refused as the file is read; the site's
    # values are judged next, then the groups'.
    for i, g in enumerate(doc["groups"]):
        if "schedule" in g and not 1 <= len(g["schedule"]) <= MOST_PERIODS:
            raise Refused("groups[%d].schedule" % i)
    if installed is not None and most_data(raid, array_size, spares, installed) is None:
        raise Refused("drives")
    own = [("retentionDays" in g or "retentionHours" in g) for g in doc["groups"]]
    if installed is None and doc.get("days", 0) == 0 and float(doc.get("hours", 0.0)) == 0.0 \
            and not all(own):
        raise Refused("days")
    check_new_fields(doc)
    groups = []
    for g in doc["groups"]:
        cameras = g["cameras"]
        if "schedule" in g:
            given = g["schedule"]
        else:
            # A group without a schedule is one period of hoursPerDay, with its rate and share.
            one = {k: g[k] for k in ("customKbps", "frameRate", "activityPercent", "events")
                   if k in g}
            one["hours"] = g.get("hoursPerDay", 24)
            given = [one]
        periods = [period_answer(g, p, cameras) for p in given]
        gb_per_day = 0.0
        for p in periods:
            gb_per_day = gb_per_day + p["gbPerDay"]
        retention = None
        if "retentionDays" in g or "retentionHours" in g:
            retention = (g.get("retentionDays", 0), float(g.get("retentionHours", 0)))
        groups.append({"name": g["name"], "cameras": cameras,
                       "perCameraKbps": periods[0]["perCameraKbps"],
                       "mbps": max(p["mbps"] for p in periods),
                       "gbPerHour": max(p["gbPerHour"] for p in periods),
                       "gbPerDay": gb_per_day, "periods": periods, "retention": retention,
                       "lists": "schedule" in g or "events" in g})

    def volume_of(g, t):
        v = 0.0
        for p in g["periods"]:
            v = v + (t * p["gbPerHour"]) * p["share"]
        return v

    retained = [g for g in groups if g["retention"] is not None]
    shared = [g for g in groups if g["retention"] is None]
    for g in retained:
        t_g = hours_of(*g["retention"])
        if any((t_g * p["gbPerHour"]) * p["share"] == 0.0 for p in g["periods"]):
            raise Refused(None)
        g["volumeGb"] = volume_of(g, t_g)

    capped = False
    check = None
    if installed is not None:
        data = most_data(raid, array_size, spares, installed)
        if data is None:
            raise Refused("drives")
        if any(p["gbPerHour"] * p["share"] == 0.0 for g in shared for p in g["periods"]):
            raise Refused(None)
        capacity = float(data * storage)
        fixed = 0.0
        for g in retained:
            fixed = fixed + g["volumeGb"]
        met = fixed <= capacity
        if retained:
            check = {"fixedGb": fixed, "retentionMet": met,
                     "shortByGb": 0.0 if met else fixed - capacity}
            least = drives_to_hold(raid, array_size, spares, storage, fixed)
            if least is not None:
                check["drivesToMeetRetention"] = least
        written = 0.0
        for g in shared:
            for p in g["periods"]:
                written = written + p["gbPerHour"] * p["share"]
        # Whole hours without any bound of an integer type: Python's int is exact.
        whole_hours = int((capacity - fixed) / written) if shared and met else 0
        if whole_hours > MOST_WHOLE_HOURS:
            capped = True
            days, hours = 36500, 0.0
        else:
            days = int(float(whole_hours) * RECIPROCAL_OF_24)
            hours = float(whole_hours) - float(days * 24)
    else:
        days = doc.get("days", 0)
        hours = float(doc.get("hours", 0.0))
        if days == 0 and hours == 0.0 and shared:
            raise Refused("days")
        data = None
    t = hours_of(days, hours)

    total_mbps = gb_per_day = volume = 0.0
    out_groups = []
    for g in groups:
        if g["retention"] is None:
            if data is None and any((t * p["gbPerHour"]) * p["share"] == 0.0
                                    for p in g["periods"]):
                raise Refused(None)
            g["volumeGb"] = volume_of(g, t)
        total_mbps = total_mbps + g["mbps"]
        gb_per_day = gb_per_day + g["gbPerDay"]
        volume = volume + g["volumeGb"]
        out = {k: g[k] for k in ("name", "cameras", "perCameraKbps", "mbps", "gbPerHour",
                                 "gbPerDay", "volumeGb")}
        if g["retention"] is not None:
            out["retentionDays"], out["retentionHours"] = g["retention"]
        if g["lists"]:
            out["periods"] = g["periods"]
        out_groups.append(out)
    v = drive_count(div(volume, float(storage)), INT64_MIN, INT64_MAX)
    if data is None:
        data = least_data(raid, v, array_size)
    if array_count(raid, data, array_size) > MOST_ARRAYS:
        raise Refused("raid")
    par, arrays = layout(raid, data, array_size)
    used = data + par + spares
    out = {"storageGb": storage, "raid": raid, "arraySize": array_size, "spares": spares}
    if shared:
        out.update({"days": days, "hours": hours, "capped": capped})
    out.update({"groups": out_groups, "totalMbps": total_mbps, "gbPerDay": gb_per_day,
                "volumeGb": volume, "volumeDrives": v, "dataDrives": data, "parityDrives": par,
                "arrays": arrays, "drives": used})
    if installed is not None:
        out["installedDrives"] = installed
        out["idleDrives"] = installed - used
    if "pricePerDrive" in doc:
        price = float(doc["pricePerDrive"])
        if not 0.0 < price <= 1e9:
            raise Refused("pricePerDrive")
        cost = float(used) * price
        out["driveCost"] = cost
        # Drives that hold no whole hour have no cost per day, nor has a time too short for it,
        # nor a site whose groups all keep their own retention and so take no time of the site.
        days_of_t = t / 24.0
        if shared and days_of_t > 0.0 and math.isfinite(cost / days_of_t):
            out["costPerDay"] = cost / days_of_t
    if "currency" in doc:
        out["currency"] = doc["currency"]
    if check is not None:
        out.update(check)
    return {"plan": out}


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as f:
        print(json.dumps(plan(json.load(f)), indent=2))
