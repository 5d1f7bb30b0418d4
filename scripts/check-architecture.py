#!/usr/bin/env python3
"""Checks the table "Where each behaviour lives" of docs/ARCHITECTURE.md against the tree.

    python3 scripts/check-architecture.py [--root DIR]

Each row's last column names a file under SourceCode/ and what it defines, in backticks
(`folder/file.cpp` `Class::function`, several pairs separated by ";"). A row fails when its file
is missing or does not define the name (for C++: the name followed by "(" or "::", or a class
of that name; for QML and other files: the word). Every folder of SourceCode/ must have a row.
Prints each failure and a count; exits 1 when any row fails.
"""

import argparse
import os
import re
import sys

HEADING = "## Where each behaviour lives"


def table_rows(text):
    """(line number, cells) of the table under the heading."""
    lines = text.split("\n")
    try:
        start = lines.index(HEADING)
    except ValueError:
        return None
    rows = []
    for number in range(start + 1, len(lines)):
        line = lines[number]
        if line.startswith("## "):
            break
        if not line.startswith("|") or set(line) <= set("|-: "):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        rows.append((number + 1, cells))
    # The first row is the header.
    return rows[1:]


def defines(path, name):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    word = re.escape(name)
    if path.endswith((".cpp", ".h")):
        patterns = [rf"(?<![\w:]){word}\s*\(", rf"(?<![\w:]){word}::", rf"\b(class|struct)\s+{word}\b"]
        return any(re.search(p, text) for p in patterns)
    return re.search(rf"\b{word}\b", text) is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    source = os.path.join(args.root, "SourceCode")
    doc = os.path.join(args.root, "docs", "ARCHITECTURE.md")
    with open(doc, encoding="utf-8") as f:
        rows = table_rows(f.read())
    if rows is None:
        print(f"{doc}: no section \"{HEADING}\"")
        return 1
    failures = []
    covered = set()
    for number, cells in rows:
        if len(cells) != 3 or not cells[0] or not cells[1]:
            failures.append(f"line {number}: a row has a subsystem, a behaviour and where it lives")
            continue
        pairs = [re.findall(r"`([^`]+)`", part) for part in cells[2].split(";")]
        if not pairs or any(len(p) != 2 for p in pairs):
            failures.append(f"line {number}: \"{cells[2]}\" names no `file` `name` pair")
            continue
        for file, name in pairs:
            path = os.path.join(source, file)
            covered.add(file.split("/")[0])
            if not os.path.isfile(path):
                failures.append(f"line {number}: {file} does not exist")
            elif not defines(path, name):
                failures.append(f"line {number}: {file} does not define {name}")
    folders = sorted(d for d in os.listdir(source) if os.path.isdir(os.path.join(source, d)))
    for folder in folders:
        if folder not in covered:
            failures.append(f"the folder SourceCode/{folder} has no row")
    for failure in failures:
        print(failure)
    print(f"{len(rows)} rows, {len(folders)} folders, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
