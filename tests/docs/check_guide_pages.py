#!/usr/bin/env python3
"""Reads the built user guide back from its PDF and holds it to its completed Markdown.

    check_guide_pages.py GUIDE.md GUIDE.pdf --pdftotext P --pdfinfo P --pdfimages P

What a layout that goes stale while the pages are mended would lose, each read from the PDF with
poppler and compared with what the Markdown says:
- every line of text once: none at the foot of a page stands at the head of the next as well;
- the text after every table: the paragraph, heading or line that follows it in the Markdown
  stands in the PDF's text;
- the pages: every page but the title page has its "Page n of N" foot with N the PDF's page
  count and text above it, the contents name every section of the Markdown with the page that
  shows its heading, and the last paragraph of the Markdown is on the last page;
- the pictures: one in the PDF for each the Markdown shows, in its order and at its PNG's size.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import unicodedata

FAILURES = []


def fail(message):
    FAILURES.append(message)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def squeezed(text):
    """The text without blanks or line breaks, ligatures spelled out: a line may break anywhere."""
    return re.sub(r"\s+", "", unicodedata.normalize("NFKC", text))


def plain(markdown):
    """The words a line of Markdown shows: no emphasis, code marks, link targets or escapes."""
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", markdown)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"^\s*(#+|[-*+]|\d+\.)\s+", "", text)
    text = text.replace("**", "").replace("__", "").replace("`", "")
    text = re.sub(r"(?<![\w*])\*(?=\S)|(?<=\S)\*(?![\w*])", "", text)
    return re.sub(r"\\(.)", r"\1", text)


def starts_block(line):
    return bool(re.match(r"\s*(#|\||```|[-*+]\s|\d+\.\s|!\[)", line))


def text_after_tables(lines):
    """For each table of the Markdown, the block right after it as the PDF should show it."""
    after = []
    i = 0
    while i < len(lines):
        if not lines[i].startswith("|"):
            i += 1
            continue
        while i < len(lines) and lines[i].startswith("|"):
            i += 1
        start = i
        while i < len(lines) and not lines[i].strip():
            i += 1
        if i == len(lines):
            break
        if lines[i].startswith("```"):
            block = [lines[i + 1]] if i + 1 < len(lines) else []
        else:
            block = [lines[i]]
            if not lines[i].lstrip().startswith("#"):
                j = i + 1
                while j < len(lines) and lines[j].strip() and not starts_block(lines[j]):
                    block.append(lines[j])
                    j += 1
        after.append((start + 1, " ".join(plain(line) for line in block)))
    return after


def paragraphs(lines):
    """The plain paragraphs of the Markdown, outside code, tables and headings."""
    found, block, fenced = [], [], False
    for line in lines + [""]:
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced or line.startswith("|") or line.startswith("#") or line.startswith("<!--"):
            line = ""
        if line.strip():
            block.append(plain(line))
        elif block:
            found.append(" ".join(block))
            block = []
    return found


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("markdown")
    parser.add_argument("pdf")
    parser.add_argument("--pdftotext", required=True)
    parser.add_argument("--pdfinfo", required=True)
    parser.add_argument("--pdfimages", required=True)
    args = parser.parse_args()

    with open(args.markdown, encoding="utf-8") as source:
        lines = source.read().split("\n")

    info = run(args.pdfinfo, args.pdf)
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    # One text a page, in reading order, with the page's foot taken off.
    layout = unicodedata.normalize("NFKC", run(args.pdftotext, "-layout", args.pdf, "-"))
    layout = layout.split("\f")
    if layout and not layout[-1].strip():
        layout.pop()
    if len(layout) != pages:
        fail(f"pdftotext reads {len(layout)} pages, pdfinfo counts {pages}")
    page_text = []
    for number, text in enumerate(layout, start=1):
        rows = [row for row in text.split("\n") if row.strip()]
        if number > 1:
            foot = rows.pop() if rows else ""
            if not re.search(rf"\bPage {number} of {pages}\s*$", foot):
                fail(f"page {number} ends in {foot.strip()!r}, not 'Page {number} of {pages}'")
        if not rows:
            fail(f"page {number} holds no text")
        page_text.append("\n".join(rows))
    whole = squeezed("".join(page_text))

    # A line of text belongs to one page: none that ends a page starts the next one again, as the
    # text of a line drawn unseen beyond a page's edge would.
    for number in range(1, len(page_text)):
        foot = [row.strip() for row in page_text[number - 1].split("\n")[-3:]]
        head = [row.strip() for row in page_text[number].split("\n")[:3]]
        for row in head:
            if row in foot:
                fail(f"the line {row[:60]!r} ends page {number} and starts page {number + 1}")

    # In the order of the Markdown, so that text that follows two tables counts twice.
    found_up_to = 0
    for line, text in text_after_tables(lines):
        at = whole.find(squeezed(text), found_up_to)
        if at < 0:
            fail(f"the text after the table that ends before line {line} is not in the PDF "
                 f"after the text of the table before: {text[:80]!r}")
        else:
            found_up_to = at + len(squeezed(text))

    # The contents on the title page: a section's title, then its page number.
    sections = [plain(line) for line in lines if line.startswith("## ")]
    contents = []
    if page_text:
        title_page = page_text[0].split("\n")
        at = next((i for i, row in enumerate(title_page) if row.strip() == "Contents"), None)
        if at is None:
            fail("the title page has no contents")
        else:
            for row in title_page[at + 1:]:
                entry = re.match(r"\s*(\S.*?)\s{2,}(\d+)\s*$", row)
                if entry:
                    contents.append((entry.group(1), int(entry.group(2))))
    if [title for title, _ in contents] != sections:
        fail(f"the contents list {[t for t, _ in contents]}, the Markdown's sections {sections}")
    for title, page in contents:
        if not 2 <= page <= pages:
            fail(f"the contents put {title!r} on page {page} of {pages}")
        elif title not in [row.strip() for row in page_text[page - 1].split("\n")]:
            fail(f"the contents put {title!r} on page {page}, where its heading is not")

    last = paragraphs(lines)[-1]
    if page_text and squeezed(last) not in squeezed(page_text[-1]):
        fail(f"the last paragraph is not on the last page: {last[:80]!r}")

    # Pictures: the listing has two header lines, then one line a picture.
    folder = os.path.dirname(os.path.abspath(args.markdown))
    shown = re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", "\n".join(lines))
    expected = [png_size(os.path.join(folder, name)) for name in shown]
    listing = run(args.pdfimages, "-list", args.pdf).split("\n")[2:]
    drawn = [(int(cols[3]), int(cols[4])) for cols in (row.split() for row in listing)
             if len(cols) > 4 and cols[2] == "image"]
    if drawn != expected:
        fail(f"the PDF holds pictures of {drawn}, the Markdown shows {list(zip(shown, expected))}")

    for message in FAILURES:
        print("FAIL:", message)
    if FAILURES:
        return 1
    print(f"{pages} pages, {len(sections)} sections, {len(drawn)} pictures and the text after "
          f"{len(text_after_tables(lines))} tables as the Markdown has them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
