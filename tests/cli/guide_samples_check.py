#!/usr/bin/env python3
"""Runs the guide's sample commands on the example plans and compares what they print, line by
line, with what the guide shows under each command.

Usage: tests/cli/guide_samples_check.py path/to/ombrix-calc path/to/user-guide.md SOURCE_DIR
A sample is a "$ " line of a text block that names a file of docs/examples/; the lines after it,
up to the next "$ " line or the end of the block, are its output.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


def samples(guide):
    lines = guide.splitlines()
    inside = False
    current = None
    for line in lines:
        if line.startswith("```"):
            if current:
                yield current
            current = None
            inside = line.strip() == "```text" and not inside
            continue
        if not inside:
            continue
        if line.startswith("$ "):
            if current:
                yield current
            command = line[2:]
            current = (command, []) if "docs/examples/" in command else None
        elif current:
            current[1].append(line)


def main():
    calc, guide_path, source = sys.argv[1:4]
    guide = pathlib.Path(guide_path).read_text(encoding="utf-8")
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory() as bin_dir:
        # The samples call the program by its name, as an installed one is called.
        shutil.copy(calc, os.path.join(bin_dir, "ombrix-calc"))
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ.get("PATH", ""))
        for command, expected in samples(guide):
            count += 1
            run = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=source, env=env,
                                 capture_output=True, text=True, check=False)
            got = (run.stdout + run.stderr).splitlines()
            if got != expected:
                failures += 1
                print("MISMATCH for $ " + command)
                for i in range(max(len(got), len(expected))):
                    g = got[i] if i < len(got) else "<none>"
                    e = expected[i] if i < len(expected) else "<none>"
                    if g != e:
                        print("  line %d\n    program: %s\n    guide:   %s" % (i + 1, g, e))
    print("%d samples, %d mismatches" % (count, failures))
    if count == 0:
        print("no samples found")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
