#!/usr/bin/env python3
"""Writes the section of ombrix-calc's manual page that gives each subcommand's options.

    subcommand_options.py PROGRAM OUTPUT

help2man makes the page from the program's --help, which lists the subcommands but not their
options; this reads every subcommand's own --help and writes a help2man include file whose
SUBCOMMANDS section has, for each, its usage, its summary and its options, word for word.
"""

import os
import re
import subprocess
import sys

# CLI11 starts the description of an option at this column, or on the next line, indented as
# far, when the option's names and value reach it.
DESCRIPTION_COLUMN = 30


def run_help(program, *args):
    done = subprocess.run([program, *args, "--help"], capture_output=True, text=True,
                          check=False, env={**os.environ, "LC_ALL": "C"}, timeout=60)
    if done.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} --help failed ({done.returncode}): {done.stderr}")
    return done.stdout


def blocks(help_text):
    """The help's blocks by their heading ("Options", "Positionals", "Subcommands"): each a list
    of (names, description) entries; and the help's first line and its usage line."""
    lines = help_text.split("\n")
    summary, usage = lines[0], ""
    found = {}
    entries = None
    for line in lines[1:]:
        if line.startswith("Usage: "):
            usage = line[len("Usage: "):]
        elif re.fullmatch(r"[A-Z][a-z]+:", line):
            entries = found.setdefault(line[:-1], [])
        elif not line.strip():
            entries = None
        elif entries is not None and line.startswith(" " * DESCRIPTION_COLUMN):
            # The description of an entry whose names filled the line above, or a line more of
            # the one before.
            if not entries:
                sys.exit(f"a description with no option before it: {line!r}")
            names, description = entries[-1]
            more = line.strip()
            entries[-1] = (names, f"{description} {more}" if description else more)
        elif entries is not None and line.startswith("  "):
            match = re.fullmatch(r"  (\S+(?: \S+)*)(?: {2,}(.*))?", line)
            if not match:
                sys.exit(f"an entry that does not read: {line!r}")
            entries.append((match.group(1), (match.group(2) or "").strip()))
    return summary, usage, found


def roff(text):
    """Text as roff shows it: backslashes and minus signs escaped, no control character first."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def option_names(names):
    """The names of an option in bold and its value's name as it is: "-h,--help", "--days N"."""
    words = names.split(" ")
    shown = ",".join(f"\\fB{roff(name)}\\fR" for name in words[0].split(","))
    return " ".join([shown, *(roff(word) for word in words[1:])])


def main():
    program, output = sys.argv[1], sys.argv[2]
    _, _, top = blocks(run_help(program))
    subcommands = [names for names, _ in top.get("Subcommands", [])]
    if not subcommands:
        sys.exit(f"{program} --help lists no subcommands")

    out = ["[SUBCOMMANDS]",
           "Each subcommand takes the options below after its name;",
           "\\fB\\-\\-json\\fR goes before or after the name alike."]
    for name in subcommands:
        summary, usage, found = blocks(run_help(program, name))
        if not usage or "Options" not in found:
            sys.exit(f"{program} {name} --help gives no usage or no options")
        out.append(f'.SS "{roff(usage)}"')
        out.append(roff(summary))
        for names, description in found.get("Positionals", []):
            # CLI11 names a positional and then its value ("file FILE"): the value is the
            # argument a user types.
            out += [".TP", f"\\fI{roff(names.split(' ')[-1])}\\fR", roff(description)]
        for names, description in found["Options"]:
            out += [".TP", option_names(names), roff(description)]
    with open(output, "w", encoding="utf-8") as page:
        page.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
