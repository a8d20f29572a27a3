#!/usr/bin/env python3
"""The pictures that the README shows and the run command points to are in the source tree, and
in git where the tree is a git checkout, so that a fresh clone shows them.

    check_readme_pictures.py SOURCE_DIR
"""

import os
import re
import subprocess
import sys


def main():
    source = sys.argv[1]
    with open(os.path.join(source, "README.md"), encoding="utf-8") as readme:
        pictures = re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", readme.read())
    with open(os.path.join(source, "scripts", "run.sh"), encoding="utf-8") as run:
        pictures += re.findall(r"docs/images/[\w.-]+\.png", run.read())
    if not pictures:
        print("FAIL: the README shows no picture")
        return 1

    tracked = None
    if subprocess.run(["git", "-C", source, "rev-parse", "--is-inside-work-tree"],
                      capture_output=True).returncode == 0:
        listing = subprocess.run(["git", "-C", source, "ls-files", "-z", "--", *pictures],
                                 check=True, capture_output=True, text=True).stdout
        tracked = set(listing.split("\0"))

    failures = 0
    for picture in sorted(set(pictures)):
        path = os.path.join(source, picture)
        with open(path, "rb") if os.path.isfile(path) else open(os.devnull, "rb") as file:
            head = file.read(8)
        if head != b"\x89PNG\r\n\x1a\n":
            print(f"FAIL: {picture} is not a PNG file in the source tree")
            failures += 1
        elif tracked is not None and picture not in tracked:
            print(f"FAIL: {picture} is not in git, so a fresh clone lacks it")
            failures += 1
    if failures:
        return 1
    print(f"{len(set(pictures))} pictures in place: {', '.join(sorted(set(pictures)))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
