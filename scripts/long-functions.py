#!/usr/bin/env python3
"""Lists the C++ functions of SourceCode/ longer than a limit (100 lines by default).

    python3 scripts/long-functions.py [--limit N] [--check] [folder]

A function is a body whose opening brace stands alone on its line under a line that ends a
signature (`)`, `) const`, `) override`, a trailing return type, or a constructor's
initialiser list), up to the brace at the same indentation that closes it; its length counts
from the first line of the signature. Bodies of if/for/while/switch are not functions.
Prints `lines path:line signature`, longest first; with --check, exits 1 when any is listed.
"""

import argparse
import os
import re
import sys

SIGNATURE_END = re.compile(r"\)\s*(const)?\s*(override|final|noexcept)?\s*(->\s*[\w:<>&*, ]+)?$")
STATEMENT = re.compile(r"^(if|for|while|switch|else|do|catch)\b")


def functions(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        brace = re.match(r"^(\s*)\{\s*$", line)
        if not brace or i == 0:
            continue
        previous = lines[i - 1].rstrip()
        if not SIGNATURE_END.search(previous) and not re.match(r"^\s*[:,]", previous):
            continue
        if STATEMENT.match(previous.strip()):
            continue
        indent = brace.group(1)
        end = i
        for j in range(i + 1, len(lines)):
            if lines[j] == indent + "}" or lines[j].startswith((indent + "};", indent + "} ")):
                end = j
                break
        # The signature's first line: up over its continuation lines, at most five.
        start = i - 1
        while (start > 0 and start > i - 6 and lines[start - 1].strip()
               and lines[start - 1].startswith(indent)
               and not lines[start - 1].strip().endswith((";", "}", "{"))
               and not lines[start - 1].strip().startswith(("//", "#"))):
            start -= 1
        yield end - start + 1, start + 1, lines[start].strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "SourceCode"))
    parser.add_argument("--limit", type=int, default=100)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    found = []
    for folder, _, files in os.walk(args.folder):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                for length, line, signature in functions(path):
                    if length > args.limit:
                        found.append((length, os.path.relpath(path, os.path.join(args.folder, "..")), line, signature))
    for length, path, line, signature in sorted(found, key=lambda f: (-f[0], f[1], f[2])):
        print(f"{length} {path}:{line} {signature}")
    print(f"{len(found)} functions over {args.limit} lines", file=sys.stderr)
    return 1 if args.check and found else 0


if __name__ == "__main__":
    sys.exit(main())
