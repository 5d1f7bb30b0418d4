#!/usr/bin/env python3
"""Lists the C++ functions and lambdas of SourceCode/ longer than a limit (100 lines by default).

    python3 scripts/long-functions.py [--limit N] [--check] [--all] [folder or file ...]

Every body counts, whatever the brace style: a function's `{` on its signature's last line or
alone under it, a constructor's after its initialiser list (braced members included), members
defined inside their class, and every lambda, at file scope or within a function. Bodies of
if/for/while/switch/do/try/catch and of classes, namespaces and initialisers are not functions.
A function's length counts from the first line of its declaration (its template line and
attributes included) to its closing brace; a lambda's from its `[` to its closing brace.
Comments, string and character literals and preprocessor lines are left out before the scan.
Prints `lines path:line signature`, longest first (with --all every body, of any length); with
--check, exits 1 when any is listed.
"""

import argparse
import os
import re
import sys

CONTROL = {"if", "for", "while", "switch", "catch", "sizeof", "alignof", "decltype", "noexcept",
           "static_assert", "return", "throw", "alignas", "typeid", "Q_FOREACH", "foreach"}
BLOCK_WORDS = {"else", "do", "try"}
SCOPE_WORDS = {"class", "struct", "union", "namespace", "enum"}
QUALIFIERS = {"const", "override", "final", "noexcept", "mutable", "volatile", "&", "&&", "constexpr"}
ACCESS = {"public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"}
TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|->|::|&&|\|\||[^\s\w]")


def strip(text):
    """The text with comments, literals and preprocessor lines blanked; newlines kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            close = ")" + m.group(1) + '"'
            end = text.find(close, i + m.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + "".join(ch if ch == "\n" else " " for ch in text[i + 2:end]))
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * max(0, min(j, n) - i - 1) + (c if j < n and text[j] == c else ""))
            i = j + 1 if j < n and text[j] == c else j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def tokens(text):
    """(token, line) pairs of the stripped text."""
    result = []
    for number, line in enumerate(text.split("\n"), start=1):
        for m in TOKEN.finditer(line):
            result.append((m.group(0), number))
    return result


def matching_open(toks, close_index, opener, closer):
    depth = 0
    for k in range(close_index, -1, -1):
        t = toks[k][0]
        if t == closer:
            depth += 1
        elif t == opener:
            depth -= 1
            if depth == 0:
                return k
    return -1


def is_identifier(t):
    return bool(re.match(r"[A-Za-z_]\w*$", t))


def classify(toks, i, start, scope):
    """What the `{` at index i opens: ("function", first token), ("lambda", first token), or a
    kind of its own ("scope", "block", "init"). start: the index of the statement's first token."""
    k = i - 1
    if k < start:
        return ("block" if scope in ("function", "lambda", "block") else "init", None)
    prev = toks[k][0]
    # A scope: class, struct, union, enum, namespace (in the statement, outside parentheses and
    # template parameter lists), or extern "C" right before the brace.
    depth = 0
    m = start
    while m < i:
        t = toks[m][0]
        if t == "template" and m + 1 < i and toks[m + 1][0] == "<":
            angle = 0
            m += 1
            while m < i:
                if toks[m][0] == "<":
                    angle += 1
                elif toks[m][0] == ">":
                    angle -= 1
                    if angle == 0:
                        break
                m += 1
        elif t in "([":
            depth += 1
        elif t in ")]":
            depth -= 1
        elif depth == 0 and t in SCOPE_WORDS:
            return ("scope", None)
        m += 1
    if prev == '"' and any(t == "extern" for t, _ in toks[start:i]):
        return ("scope", None)
    if prev in BLOCK_WORDS:
        return ("block", None)
    if prev == "]":
        return ("lambda", matching_open(toks, k, "[", "]"))
    # Back over qualifiers and a trailing return type to the parameter list.
    j = k
    arrow = None
    depth = 0
    for m in range(k, start - 1, -1):
        t = toks[m][0]
        if t == ")":
            depth += 1
        elif t == "(":
            depth -= 1
        elif depth == 0 and t == "->":
            arrow = m
            break
    if arrow is not None and arrow - 1 >= start:
        j = arrow - 1
    while j >= start and toks[j][0] in QUALIFIERS:
        j -= 1
    # noexcept(expr), throw()
    if j >= start and toks[j][0] == ")":
        o = matching_open(toks, j, "(", ")")
        if o - 1 >= start and toks[o - 1][0] in ("noexcept", "throw"):
            j = o - 2
            while j >= start and toks[j][0] in QUALIFIERS:
                j -= 1
    if j >= start and toks[j][0] == "}" and scope in ("namespace", "class"):
        # A constructor's initialiser list ending in a braced member: `: a{x}, b{y} {`.
        if any(t == ":" for t, _ in toks[start:j]) and any(t == ")" for t, _ in toks[start:j]):
            return ("function", start)
        return ("init", None)
    if j >= start and toks[j][0] == ")":
        o = matching_open(toks, j, "(", ")")
        if o < 0:
            return ("block", None)
        before = toks[o - 1][0] if o - 1 >= start else None
        if before == "]":
            return ("lambda", matching_open(toks, o - 1, "[", "]"))
        if before in CONTROL:
            return ("block", None)
        if before == ">" and scope in ("function", "lambda", "block"):
            # A lambda with template parameters: []<typename T>(T x) {
            lt = matching_open(toks, o - 1, "<", ">")
            if lt > 0 and toks[lt - 1][0] == "]":
                return ("lambda", matching_open(toks, lt - 1, "[", "]"))
        if scope in ("namespace", "class"):
            return ("function", start)
        # Within a function: a macro that takes a block (the loops of a test library), or a
        # local class's member, which is rare; not counted.
        return ("block", None)
    if prev in ("=", ",", "(", "return", "{", "<", "?", ":") or is_identifier(prev) or prev == ">":
        return ("init", None)
    return ("block" if scope in ("function", "lambda", "block") else "init", None)


def bodies(text):
    """(kind, first line, last line, first line's text) of every function and lambda body."""
    stripped = strip(text)
    toks = tokens(stripped)
    raw_lines = text.split("\n")
    found = []
    # Each open brace: (kind, first token index or None)
    stack = []
    starts = [0]  # the statement start of each nesting level

    def scope_kind():
        for kind, _ in reversed(stack):
            if kind in ("function", "lambda", "block", "namespace", "class"):
                return kind
        return "namespace"

    i = 0
    while i < len(toks):
        t = toks[i][0]
        if t == "{":
            kind, first = classify(toks, i, starts[-1], scope_kind())
            if kind == "scope":
                # A class-like scope or a namespace, for what the statements inside are.
                words = {w for w, _ in toks[starts[-1]:i]}
                kind = "namespace" if ("namespace" in words or "extern" in words) else "class"
                if "enum" in words and "namespace" not in words:
                    kind = "init"
            stack.append((kind, first))
            starts.append(i + 1)
        elif t == "}":
            if stack:
                kind, first = stack.pop()
                starts.pop()
                if kind in ("function", "lambda") and first is not None:
                    first_line = toks[first][1]
                    found.append((kind, first_line, toks[i][1], raw_lines[first_line - 1].strip()))
                # A closed body or scope ends its statement; an initialiser or a lambda goes on
                # within the statement that holds it.
                if kind in ("function", "namespace", "class", "block"):
                    starts[-1] = i + 1
        elif t == ";":
            starts[-1] = i + 1
        elif t == ":" and i > 0 and toks[i - 1][0] in ACCESS:
            starts[-1] = i + 1
        i += 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("paths", nargs="*", default=[os.path.join(os.path.dirname(__file__), "..", "SourceCode")])
    parser.add_argument("--limit", type=int, default=100)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--all", action="store_true", help="list every body, of any length")
    args = parser.parse_args()
    files = []
    for path in args.paths:
        if os.path.isfile(path):
            files.append((path, os.path.dirname(os.path.abspath(path))))
            continue
        for folder, _, names in os.walk(path):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    files.append((os.path.join(folder, name), os.path.join(path, "..")))
    found = []
    for path, base in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for kind, first, last, signature in bodies(text):
            length = last - first + 1
            if args.all or length > args.limit:
                found.append((length, os.path.relpath(path, base), first, kind, signature))
    for length, path, line, kind, signature in sorted(found, key=lambda f: (-f[0], f[1], f[2])):
        print(f"{length} {path}:{line} {kind + ': ' if kind == 'lambda' else ''}{signature}")
    what = "bodies" if args.all else f"functions and lambdas over {args.limit} lines"
    print(f"{len(found)} {what}", file=sys.stderr)
    return 1 if args.check and found else 0


if __name__ == "__main__":
    sys.exit(main())
