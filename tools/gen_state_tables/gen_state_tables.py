#!/usr/bin/env python3
"""Writes the moc-visible declarations of the table-driven singletons.

A reader should find every Q_PROPERTY, signal and invokable method of a class spelled out in
its header, so the declarations that follow one row per table entry are generated from the
tables the C++ code expands as X-macros:

    SourceCode/core/chartsvisibflags.def -> SourceCode/core/chartsvisibmgr.h
    SourceCode/charts/colorpalette.def     -> SourceCode/charts/colorpalette.h
    SourceCode/statistics/summaryfields.def        -> SourceCode/statistics/summarydatamanager.h
    SourceCode/statistics/summarysectionfields.def -> SourceCode/statistics/suspwheelsectiondata_summary.h
    SourceCode/statistics/selecpreviewfields.def   -> SourceCode/run/selecpreviewcontroller.h
    SourceCode/charts/rundatamodelstats.def        -> SourceCode/charts/rundatamodelstats.h
    SourceCode/device/configfields.def             -> SourceCode/device/configdata.h
    SourceCode/core/settingsfields.def             -> SourceCode/core/settings.h

The tables that several classes share, each with its own types and its own order around the
shared rows, are macros that moc expands itself, beside the value type of their concept
(SourceCode/runfile/suspwheelsection.h, SourceCode/runfile/riderprofile.h), so their rows are
written once; this script only checks their names.

Only the text between the "BEGIN GENERATED <region>" and "END GENERATED <region>" marker lines
of a header is replaced; everything else is hand-written. The output is committed, so the
build does not need Python. Run from anywhere:

    python3 tools/gen_state_tables/gen_state_tables.py          # rewrite the headers
    python3 tools/gen_state_tables/gen_state_tables.py --check  # fail when they are stale
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHARTS = ROOT / "SourceCode" / "charts"
CORE = ROOT / "SourceCode" / "core"
INDENT = "    "


def split_args(text):
    """Splits macro arguments at top-level commas (quotes and parentheses kept whole)."""
    args, depth, quoted, current = [], 0, False, ""
    for ch in text:
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch == "(":
            depth += 1
        elif not quoted and ch == ")":
            depth -= 1
        if ch == "," and depth == 0 and not quoted:
            args.append(current.strip())
            current = ""
        else:
            current += ch
    args.append(current.strip())
    return args


def read_table(path):
    """Rows of a .def file as (macro name, [arguments])."""
    rows = []
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("//"):
            continue
        match = re.fullmatch(r"(\w+)\((.*)\)", line)
        if not match:
            sys.exit(f"{path}:{number}: not a table row: {line}")
        rows.append((match.group(1), split_args(match.group(2))))
    return rows


def check_capitalised(path, name, capitalised):
    if capitalised != name[0].upper() + name[1:]:
        sys.exit(f"{path}: '{capitalised}' is not '{name}' with a capital first letter")


def visibility_regions():
    path = CORE / "chartsvisibflags.def"
    lines = []
    for macro, (name, capitalised, _initial) in read_table(path):
        assert macro == "JOL_VISIB_FLAG", macro
        check_capitalised(path, name, capitalised)
        lines.append(f"Q_PROPERTY(bool {name} READ {name} WRITE set{capitalised} NOTIFY visibilityChanged)")
    return {"properties": lines}


def palette_regions():
    path = CHARTS / "colorpalette.def"
    leading, roles, trailing = [], [], []
    for macro, args in read_table(path):
        if macro == "JOL_PALETTE_LEADING":
            leading.append(args[0])
        elif macro == "JOL_PALETTE_TRAILING":
            trailing.append(args[0])
        elif macro == "JOL_PALETTE_ROLE":
            check_capitalised(path, args[0], args[1])
            roles.append((args[0], args[1]))
        else:
            sys.exit(f"{path}: unknown row {macro}")

    properties = [f"Q_PROPERTY(QColor {name} READ {name} CONSTANT)" for name in leading]
    for name, capitalised in roles:
        properties.append(f"Q_PROPERTY(QColor {name} READ {name} WRITE set{capitalised} NOTIFY {name}Changed)")
        properties.append(f"Q_PROPERTY(QColor {name}_t READ {name}_t NOTIFY {name}_tChanged)")
    properties += [f"Q_PROPERTY(QColor {name} READ {name} CONSTANT)" for name in trailing]
    properties.append("Q_PROPERTY(bool paletteUnsaved READ paletteUnsaved CONSTANT)")

    resets = [f"Q_INVOKABLE void {name}_clrReset();" for name, _ in roles]
    signals = []
    for name, _ in roles:
        signals.append(f"void {name}Changed();")
        signals.append(f"void {name}_tChanged();")
    return {"properties": properties, "reset methods": resets, "signals": signals}


def summary_regions(table, macro, folder="statistics"):
    """Properties with a change signal each, named <property>Changed."""
    path = ROOT / "SourceCode" / folder / table
    properties, signals = [], []
    for row, (type_, name, capitalised, *_initial) in read_table(path):
        assert row == macro, row
        check_capitalised(path, name, capitalised)
        declared = type_ if type_.endswith("*") else type_ + " "
        properties.append(f"Q_PROPERTY({declared}{name} READ {name} WRITE set{capitalised} NOTIFY {name}Changed)")
        signals.append(f"void {name}Changed();")
    return {"properties": properties, "signals": signals}


def plain_regions(path, macro):
    """Rows (type, property, Capitalised, initial value) with a change signal each."""
    properties, signals = [], []
    for row, args in read_table(path):
        assert row == macro, row
        type_, name, capitalised = args[:3]
        check_capitalised(path, name, capitalised)
        properties.append(f"Q_PROPERTY({type_} {name} READ {name} WRITE set{capitalised} NOTIFY {name}Changed)")
        signals.append(f"void {name}Changed();")
    return {"properties": properties, "signals": signals}


def check_shared_tables():
    """Rows ROW(property, Capitalised) of the shared table macros: names only."""
    for path in (ROOT / "SourceCode" / "runfile" / "suspwheelsection.h",
                 ROOT / "SourceCode" / "runfile" / "riderprofile.h"):
        rows = re.findall(r"^\s*(TEXT|NUMBER|INTEGER)\((\w+), (\w+)\)\s*\\?$", path.read_text(), re.M)
        if not rows:
            sys.exit(f"{path}: no table rows found")
        for _row, name, capitalised in rows:
            check_capitalised(path, name, capitalised)


def settings_regions():
    """Lengths, axis scales (three properties each) and texts, each with a change signal."""
    path = ROOT / "SourceCode" / "core" / "settingsfields.def"
    declared = []
    for macro, args in read_table(path):
        if macro == "JOL_SETTING_LENGTH":
            check_capitalised(path, args[0], args[1])
            declared.append(("int", args[0], args[1]))
        elif macro == "JOL_SETTING_AXIS":
            base, capitalised = args[0], args[1]
            check_capitalised(path, base, capitalised)
            declared += [("double", f"{base}_min", f"{capitalised}_min"),
                         ("double", f"{base}_max", f"{capitalised}_max"),
                         ("bool", f"custom_{base}_enabled", f"Custom_{base}_enabled")]
        elif macro == "JOL_SETTING_TEXT":
            check_capitalised(path, args[0], args[1])
            declared.append(("QString", args[0], args[1]))
        else:
            sys.exit(f"{path}: unknown row {macro}")
    properties = [f"Q_PROPERTY({type_} {name} READ {name} WRITE set{capitalised} NOTIFY {name}Changed)"
                  for type_, name, capitalised in declared]
    signals = [f"void {name}Changed();" for _, name, _ in declared]
    return {"properties": properties, "signals": signals}


def fill(header, regions):
    text = header.read_text()
    for region, lines in regions.items():
        pattern = re.compile(
            rf"(^[ \t]*// BEGIN GENERATED {region}\b[^\n]*\n)(.*?)(^[ \t]*// END GENERATED {region}\n)",
            re.S | re.M,
        )
        body = "".join(INDENT + line + "\n" for line in lines)
        text, count = pattern.subn(lambda m: m.group(1) + body + m.group(3), text)
        if count != 1:
            sys.exit(f"{header}: expected one '{region}' region, found {count}")
    return text


def main():
    check = "--check" in sys.argv[1:]
    check_shared_tables()
    stale = []
    for header, regions in ((CORE / "chartsvisibmgr.h", visibility_regions()),
                            (CHARTS / "colorpalette.h", palette_regions()),
                            (ROOT / "SourceCode" / "statistics" / "summarydatamanager.h",
                             summary_regions("summaryfields.def", "JOL_SUMMARY_FIELD")),
                            (ROOT / "SourceCode" / "statistics" / "suspwheelsectiondata_summary.h",
                             summary_regions("summarysectionfields.def", "JOL_SUMMARY_SECTION_FIELD")),
                            (ROOT / "SourceCode" / "run" / "selecpreviewcontroller.h",
                             summary_regions("selecpreviewfields.def", "JOL_SELECPREVIEW_FIELD")),
                            (CHARTS / "rundatamodelstats.h",
                             summary_regions("rundatamodelstats.def", "JOL_RUN_STAT", "charts")),
                            (ROOT / "SourceCode" / "device" / "configdata.h",
                             plain_regions(ROOT / "SourceCode" / "device" / "configfields.def", "JOL_CONFIG_FIELD")),
                            (ROOT / "SourceCode" / "core" / "settings.h", settings_regions())):
        text = fill(header, regions)
        if text != header.read_text():
            stale.append(header)
            if not check:
                header.write_text(text)
    if check and stale:
        sys.exit("stale generated declarations in: " + ", ".join(str(p.relative_to(ROOT)) for p in stale))
    for header in stale:
        print(f"updated {header.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
