#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/.

estimate: each seed is spelled in the input encoding that estimate_fuzz.cpp describes: the nine
held values, then operations, each followed by the form's answers in the order the core asks.
number_input: each seed is one field text.
command_line: each seed is a command line, its arguments separated by NUL bytes.
Run it again after changing a seed or the encoding: python3 tests/fuzz/make_corpus.py
"""

import math
import pathlib
import struct

SAMPLE_TEXTS = ["2 Mb/s", "", "896 kb/s", "1.99 Mb/s"]
NAN_TAG = 200  # kInterestingReals[0]
INF_TAG = 203  # kInterestingReals[3]
RAW_TAG = 240


def i32(v):
    if -100 <= v <= 99:
        return bytes([v + 100])
    return bytes([RAW_TAG]) + struct.pack("<i", v)


def real(v):
    if math.isnan(v):
        return bytes([NAN_TAG])
    if math.isinf(v) and v > 0:
        return bytes([INF_TAG])
    if (v * 2).is_integer() and -50 <= v <= 49.5 and not (v == 0 and math.copysign(1, v) < 0):
        return bytes([int(v * 2) + 100])
    return bytes([RAW_TAG]) + struct.pack("<d", v)


def text(s):
    if s in SAMPLE_TEXTS:
        return bytes([SAMPLE_TEXTS.index(s)])
    raw = s.encode("ascii")
    assert len(raw) < 32
    return bytes([len(raw) if len(raw) >= 4 else len(raw) + 32]) + raw


def flag(b):
    return bytes([1 if b else 0])


def held(storage=500, cameras=16, rate=900.0, bit_rate="2 Mb/s", hours=0.0, days=0,
         kbps=2048.0, mode=0, drives=0):
    return (i32(storage) + i32(cameras) + real(rate) + text(bit_rate) + real(hours) + i32(days) +
            real(kbps) + i32(mode) + i32(drives))


def read_back(bit_rate=None, hours=None, days=None, kbps=None, mode=None, drives=None):
    fields = [(bit_rate, text), (hours, real), (days, i32), (kbps, real), (mode, i32),
              (drives, i32)]
    mask = 0
    out = b""
    for bit, (value, encode) in enumerate(fields):
        if value is not None:
            mask |= 1 << bit
            out += encode(value)
    return bytes([mask]) + out


def selections(resolution=0, standard=0, frame_rate=0):
    out = i32(resolution)
    if 0 <= resolution <= 4:
        out += i32(standard) + i32(frame_rate)
    return out


def estimate(cameras=None, storage_gb=None, typed=b"\x00", custom=False, rate=selections(),
             storage=None):
    """One runEstimate; storage is the storage list's selection for a Recording Time result."""
    code = 0
    prefix = b""
    if cameras is not None:
        code |= 2
        prefix += i32(cameras)
    if storage_gb is not None:
        code |= 4
        prefix += i32(storage_gb)
    out = bytes([code]) + prefix + typed + flag(custom)
    if not custom:
        out += rate
    if storage is not None:
        # An even byte: itemData answers from the storage catalogue.
        out += i32(storage) + b"\x00"
    return out


def refresh(resolution, standard=0, frame_rate=0):
    return b"\x01" + selections(resolution, standard, frame_rate)


SEEDS = {
    "recording_time_thirty_days": held() + estimate(typed=read_back(days=30), storage=5),
    "recording_time_days_and_hours_too_large":
        held() + estimate(typed=read_back(hours=30.0, days=40000), storage=5),
    "recording_time_custom_rate_largest": held() + estimate(
        cameras=128, storage_gb=2000, typed=read_back(days=1, kbps=32768.0), custom=True,
        storage=12),
    "recording_time_custom_rate_nan_and_nan_hours": held() + estimate(
        typed=read_back(hours=math.nan, days=4, kbps=math.nan), custom=True, storage=-1),
    "storage_option_four_drives": held() + estimate(typed=read_back(mode=1, drives=4)),
    "storage_option_zero_rate": held() + estimate(
        typed=read_back(kbps=0.0, mode=1, drives=4), custom=True),
    "storage_option_negative_drives_twice":
        held() + estimate(typed=read_back(mode=1, drives=-4)) + estimate(),
    "storage_option_days_beyond_limit": held() + estimate(
        cameras=1, storage_gb=2000, typed=read_back(kbps=1.0, mode=-1, drives=13), custom=True),
    "refresh_rate_in_and_out_of_table": held() + refresh(4, 1, 16) + refresh(-1) +
        refresh(0, -1, 17) + refresh(2, 7, 3) + estimate(typed=read_back(days=2), storage=9),
    "unbound_values_extreme": held(storage=0, cameras=-2147483648, rate=math.inf,
                                   bit_rate="junk text", hours=1e308, days=2147483647,
                                   kbps=-0.0, mode=7, drives=2147483647) +
        estimate(rate=selections(5)) + estimate(typed=read_back(mode=0), rate=selections(-1),
                                                storage=99),
}


NUMBER_TEXTS = {
    "plain": "30", "blanks_around": "  30 ", "plus": "+4", "minus": "-1", "leading_zeros": "007",
    "largest_int": "2147483647", "smallest_int": "-2147483648", "past_largest": "2147483648",
    "empty": "", "blanks": "   ", "letters": "abc", "blank_after_sign": "- 3",
    "decimal_part": "2.0", "exponent": "1e3", "hexadecimal": "0x10", "thousands": "1,000",
    "tab": "\t5", "newline": "5\n", "nul_inside": "5\x001", "point_first": ".5",
    "point_last": "5.", "exponent_sign": "25E-1", "zero_huge_exponent": "0e999999",
    "tenth": "0.1", "largest_double": "1.7976931348623157e308", "overflow": "1e400",
    "underflow": "1e-400", "smallest_subnormal": "4.9406564584124654e-324",
    "half_subnormal": "2.4703282292062328e-324", "inf": "inf", "nan": "nan",
    "infinity": "-infinity", "hex_float": "0x1p3", "two_points": "1.2.3",
    "full_width_digit": "\uff15", "negative_zero": "-0", "long_digits": "1" * 400 + ".5",
}

COMMAND_LINES = {
    "thirty_days": ["--days", "30"],
    "four_drives": ["--mode", "storage-option", "--drives", "4"],
    "json_with_corrections": ["--json", "--custom-kbps=-1", "--days", "40000", "--hours", "30",
                              "--cameras", "8"],
    "every_option": ["--mode", "recording-time", "--resolution", "CIF", "--standard", "NTSC",
                     "--frame-rate", "30 FPS", "--cameras", "128", "--storage", "2TB",
                     "--custom-kbps", "32768", "--days", "3", "--hours", "4.5", "--drives", "7"],
    "negative_zero_rate": ["--custom-kbps=-0", "--mode=storage-option", "--drives=1"],
    "rates": ["rates"],
    "rates_json": ["--json", "rates"],
    "rates_with_option": ["rates", "--days", "1"],
    "help": ["--help"],
    "version": ["--version"],
    "empty_value": ["--days=", "3"],
    "missing_value": ["--days", "--hours", "3"],
    "twice": ["--days", "1", "--days=2"],
    "unexpected": ["--bogus", "x", "--days", "3", "y", "--", "--drives=1"],
    "control_characters": ["--resolution", "a\nb\t\x1b\x7f\u00e9\udcff"],
    "out_of_range": ["--drives=2147483648", "--hours", "1e309"],
    "parser_message": ["--json=maybe"],
}


def write(directory, seeds):
    directory.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (directory / f"{name}.bin").write_bytes(data)
    print(f"wrote {len(seeds)} seeds to {directory}")


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    write(corpus / "estimate", SEEDS)
    write(corpus / "number_input",
          {name: text.encode("utf-8") for name, text in NUMBER_TEXTS.items()})
    write(corpus / "command_line",
          {name: b"\0".join(a.encode("utf-8", "surrogateescape") for a in args)
           for name, args in COMMAND_LINES.items()})


if __name__ == "__main__":
    main()
