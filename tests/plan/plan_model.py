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


def parity(raid, data, array_size):
    if raid == "none":
        return 0
    if raid in ("raid1", "raid10"):
        return data
    if raid == "raid5":
        return -(-data // (array_size - 1))
    return 2 * -(-data // (array_size - 2))


def plan(doc):
    """doc: a plan document as a JSON plan file holds it. Gives the plan object of the JSON
    output."""
    storage = parse_size(doc["storage"])
    raid = doc.get("raid", "none").lower()
    array_size = doc.get("arraySize", 8)
    spares = doc.get("spares", 0)
    groups = []
    for g in doc["groups"]:
        standard = STANDARDS.index(g["standard"].upper())
        resolution = find_label(g["resolution"], RESOLUTIONS)
        cameras = g["cameras"]
        if "customKbps" in g:
            kbps = float(g["customKbps"])
            r = kbps * KBPS_TO_MB_PER_HOUR
        else:
            mbps = table(standard)[find_frame_rate(g["frameRate"], standard)][resolution]
            kbps = mbps * 1024.0
            r = mbps * 450.0
        hours_per_day = float(g.get("hoursPerDay", 24))
        activity = float(g.get("activityPercent", 100))
        gb_per_hour = all_camera_rate(cameras, r)
        share = (hours_per_day / 24.0) * (activity / 100.0)
        groups.append({"name": g["name"], "cameras": cameras, "perCameraKbps": kbps,
                       "mbps": (float(cameras) * kbps) / 1024.0, "gbPerHour": gb_per_hour,
                       "share": share, "gbPerDay": (gb_per_hour * 24.0) * share})

    if "drives" in doc:
        installed = doc["drives"]

        def total(d):
            return d + parity(raid, d, array_size) + spares

        data = max(d for d in range(0, installed + 1) if total(d) <= installed) \
            if installed <= 4096 else _largest_fitting(total, installed)
        written = 0.0
        for g in groups:
            written = written + g["gbPerHour"] * g["share"]
        whole_hours = trunc(div(float(data * storage), written), INT_MIN, INT_MAX)
        days = trunc(float(whole_hours) * RECIPROCAL_OF_24, INT_MIN, INT_MAX)
        hours = float(whole_hours) - float(mul32(days, 24))
    else:
        days = doc.get("days", 0)
        hours = float(doc.get("hours", 0.0))
        data = None
    t = hours_of(days, hours)

    total_mbps = gb_per_day = volume = 0.0
    out_groups = []
    for g in groups:
        g_volume = (t * g["gbPerHour"]) * g["share"]
        total_mbps = total_mbps + g["mbps"]
        gb_per_day = gb_per_day + g["gbPerDay"]
        volume = volume + g_volume
        out_groups.append({"name": g["name"], "cameras": g["cameras"],
                           "perCameraKbps": g["perCameraKbps"], "mbps": g["mbps"],
                           "gbPerHour": g["gbPerHour"], "gbPerDay": g["gbPerDay"],
                           "volumeGb": g_volume})
    if data is None:
        data = drive_count(div(volume, float(storage)), INT64_MIN, INT64_MAX)
    par = parity(raid, data, array_size)
    return {"plan": {"storageGb": storage, "raid": raid, "arraySize": array_size,
                     "spares": spares, "days": days, "hours": hours, "groups": out_groups,
                     "totalMbps": total_mbps, "gbPerDay": gb_per_day, "volumeGb": volume,
                     "dataDrives": data, "parityDrives": par, "drives": data + par + spares}}


def _largest_fitting(total, installed):
    low, high = 0, installed
    if total(high) <= installed:
        return high
    while high - low > 1:
        mid = (low + high) // 2
        if total(mid) <= installed:
            low = mid
        else:
            high = mid
    return low


if __name__ == "__main__":
    with open(sys.argv[1], encoding="utf-8") as f:
        print(json.dumps(plan(json.load(f)), indent=2))
