#!/usr/bin/env python3
"""Writes the batch lines on which the WebAssembly module's answers are held to the native
companion's, byte for byte (tests/web/compare_batch.mjs): random plans with every field
(schedules, events, retention, installed drives, every RAID level, prices and projects), fits,
compares and estimates, from the generators of the cross-checks; the lines those must refuse;
random damage to all of them; and hostile lines: nesting of 1,048,576 levels, 9E606, strings of
900 kB, lines at and over 1 MiB, a plan of 1 MiB, NUL bytes, split and invalid UTF-8. The same
seed writes the same bytes, so the corpus is made anew for each run rather than kept.

Usage: tests/web/make_web_corpus.py OUT [--seed S] [--plans N] [--questions N]
"""
import argparse
import json
import pathlib
import random
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "plan"))
sys.path.insert(0, str(HERE.parent / "cli"))
import plan_crosscheck as pc  # noqa: E402
import companion_crosscheck as cc  # noqa: E402

LIMIT = 1024 * 1024  # the longest line the batch answers (cli/batch.h)


def dumps(value, rng):
    return json.dumps(value, ensure_ascii=rng.random() < 0.5,
                      separators=rng.choice([(",", ":"), (", ", ": ")])).encode()


def plan_line(rng):
    # The cross-check's plan questions carry their document as text, with the model's answer
    # beside; the batch takes the document itself.
    question, _ = pc.random_plan(rng)
    return dumps({"command": "plan", "plan": json.loads(question["planText"])}, rng)


def question_lines(rng, count):
    for _ in range(count):
        pick = rng.random()
        if pick < 0.35:
            line, _ = pc.random_fit_or_compare(rng, "fit")
        elif pick < 0.7:
            line, _ = pc.random_fit_or_compare(rng, "compare")
        else:
            line, _ = cc.estimate_case(rng)
        yield dumps(line, rng)


def refused_lines(rng):
    for line, _ in cc.bad_lines(rng):
        yield line.encode()


def group(name, **fields):
    return {"name": name, "cameras": 4, "resolution": "4CIF", "standard": "PAL",
            "frameRate": "25 FPS", **fields}


def plan_of(*groups, **site):
    return {"command": "plan", "plan": {"storage": "2TB", "days": 30, **site,
                                        "groups": list(groups)}}


def hostile_lines():
    j = lambda value: json.dumps(value).encode()  # noqa: E731
    # Nesting: exactly the longest line, then within objects and within a plan.
    yield b"[" * LIMIT
    yield b"[" * (LIMIT // 2) + b"]" * (LIMIT // 2)
    yield b'{"command":' + b'{"a":' * 150000 + b"1" + b"}" * 150000 + b"}"
    yield b'{"command":"plan","plan":' + b"[" * 100000 + b"]" * 100000 + b"}"
    # Numbers beyond a double, below its least, and at its edges.
    yield b"9E606"
    yield b'{"command":"fit","days":9E606}'
    yield b'{"command":"estimate","hours":-9E606}'
    yield b'{"command":"estimate","hours":1e-400,"days":1}'
    yield b'{"command":"estimate","customKbps":4.9e-324,"days":1}'
    yield b'{"command":"compare","cameras":4,"days":1,"hours":-0.0}'
    yield b'{"command":"compare","cameras":4,"days":1,"hours":' + b"1" * 5000 + b"e-5000}"
    yield b'{"command":"fit","days":1,"cameras":1e2,"drives":123456789012345678901234567890}'
    yield j(plan_of(group("a", customKbps=5e-324, frameRate=None)))
    yield j(plan_of(group("a"), pricePerDrive=1e9, currency="EUR"))
    yield j(plan_of(group("a"), pricePerDrive=1.0000000000000002e9))
    # Long texts: 900 kB in a name, a label, a key and a currency.
    yield j(plan_of(group("\u00e9" * 450000)))
    yield j(plan_of(group("x" * 900000)))
    yield j({"command": "estimate", "resolution": "x" * 900000})
    yield j({"command": "estimate", "k" * 900000: 1})
    yield j(plan_of(group("a"), currency="\u20ac" * 300000))
    yield j(plan_of(group("a"), project={"name": "n" * 900000}))
    # Lines at the limit and past it.
    filler = b'{"command":"estimate","resolution":"'
    yield filler + b"y" * (LIMIT - len(filler) - 2) + b'"}'
    yield filler + b"y" * (LIMIT - len(filler) - 1) + b'"}'
    yield b" " * LIMIT
    yield b" " * (LIMIT + 1)
    yield b"z" * (3 * LIMIT)
    # A plan of as many groups as 1 MiB holds: its answer grows the heap many times over.
    prefix = b'{"command":"plan","plan":{"storage":"8TB","raid":"raid6","days":30,"groups":['
    one = b'{"name":"","cameras":1,"customKbps":9}'
    count = (LIMIT - len(prefix) - 3) // (len(one) + 1)
    yield prefix + b",".join([one] * count) + b"]}}"
    # NUL bytes: raw, in a string, escaped, alone.
    yield b'{"command":"estimate"\x00}'
    yield b'{"command":"estimate","resolution":"4CI\x00F"}'
    yield b"\x00"
    yield b'\x00{"command":"compare","cameras":4,"days":1}'
    yield j(plan_of(group("a\u0000b")))
    yield j({"command": "estimate", "resolution": "4CIF\u0000"})
    # UTF-8 split at a line end, and invalid: overlong, surrogate, beyond U+10FFFF, stray bytes.
    yield b'{"command":"estimate","resolution":"\xe2\x82'
    yield b'\xac"}'
    for bad in [b"\xff", b"\xc0\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\x80", b"\xe2\x82",
                b"\xf0\x9f\x98"]:
        yield b'{"command":"estimate","resolution":"' + bad + b'"}'
        yield b'{"command":"plan","plan":{"storage":"2TB","days":1,"groups":[{"name":"' + bad + \
            b'","cameras":1,"customKbps":9}]}}'
        yield b'{"' + bad + b'":1}'
        yield b'{"command":"plan","plan":{"storage":"2TB","days":1,"currency":"' + bad + \
            b'","pricePerDrive":5,"groups":[{"name":"a","cameras":1,"customKbps":9}]}}'
    yield b'{"command":"estimate","resolution":"\\ud800"}'
    yield b'{"command":"estimate","resolution":"\\udc00\\ud800"}'
    yield j(plan_of(group("\U0001f600 \u00e9\u00e8 \u4e2d")))
    # Line ends, blanks and other whitespace: a blank line has no answer.
    yield b'{"command":"compare","cameras":4,"days":3}\r'
    yield b""
    yield b"   "
    yield b"\t\r"
    yield b"\x0b"
    yield b'  {"command" : "compare" , "cameras" : 4 , "days" : 3 }  '
    yield b'{"command":"compare","cameras":4,"days":3,"cameras":5}'
    yield b'{"command":"compare","cameras":4,"days":3}{}'


def damaged(rng, line):
    """A line with a few bytes changed, cut or put in."""
    data = bytearray(line)
    for _ in range(rng.randrange(1, 4)):
        if not data:
            break
        at = rng.randrange(len(data))
        pick = rng.random()
        if pick < 0.4:
            data[at] = rng.choice(b'{}[]":,.-0159eE \\\x00\xff\xc3')
        elif pick < 0.7:
            del data[at]
        elif pick < 0.85:
            data.insert(at, rng.randrange(256))
        else:
            del data[at:]
    return bytes(data).replace(b"\n", b" ")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--seed", type=int, default=27)
    parser.add_argument("--plans", type=int, default=4000)
    parser.add_argument("--questions", type=int, default=6000)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    lines = [plan_line(rng) for _ in range(args.plans)]
    lines += question_lines(rng, args.questions)
    lines += refused_lines(rng)
    small = [line for line in lines if len(line) < 4000]
    lines += [damaged(rng, rng.choice(small)) for _ in range(len(small) // 10)]
    rng.shuffle(lines)
    lines += hostile_lines()
    with open(args.out, "wb") as out:
        for line in lines:
            out.write(line + b"\n")


if __name__ == "__main__":
    main()
