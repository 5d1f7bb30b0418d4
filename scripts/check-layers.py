#!/usr/bin/env python3
"""Checks that the product's includes point down the layers of cmake/layers.txt.

Every "folder/file.h" include of a source under SourceCode/ must name a header of the source's
own library or of a library in a lower layer; one that points up or sideways fails. A lower
layer that needs something of a higher one declares an interface the higher one implements.

Files must not include each other in a circle either: each file is one node of that graph, and
a circle of includes fails. Circles between components (a header with the .cpp and .def of the
same name as one node, so a.h including b.h while b.cpp includes a.h is one) are counted and
named, and refused with --refuse-component-circles (the product's check passes it). The sizes of the graph are printed: folders, levels of the folder
graph (a folder that includes no other folder is on level 1), folder-to-folder dependencies and
the two counts of circles.

The computing layers (UI_FREE_LAYERS) include no UI singleton (UI_SINGLETONS): what the user
chose reaches a computation as a value in its signature, filled by the code that starts it.

With --qt-include DIR (Qt's include folder) it also checks that each library's own sources
include headers of the Qt modules the table gives it, or of those its lower libraries link.
--root DIR checks another tree holding SourceCode/ and cmake/layers.txt (the script's tests).

    scripts/check-layers.py [--qt-include DIR] [--root DIR] [--refuse-component-circles]
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "SourceCode")
TABLE = os.path.join(ROOT, "cmake", "layers.txt")
SOURCE_SUFFIXES = (".h", ".cpp", ".def")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Layers (names of cmake/layers.txt) whose sources compute from what they are given, and the
# headers of the QML-facing singletons they may not include. Add a layer to the list once its
# folder passes.
UI_FREE_LAYERS = ("runfile", "channels", "statistics")
UI_SINGLETONS = ("core/cppuilogic.h", "core/chartsvisibmgr.h")
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(Q[A-Za-z0-9]+)(?:/([A-Za-z0-9_.]+))?>', re.M)


def read_table():
    layers, qt, src = [], {}, {}
    with open(TABLE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            kind, args = words[0], words[1:]
            if kind == "layer" and len(args) >= 2:
                layers.append((args[0], args[1:]))
            elif kind == "qt" and len(args) >= 1:
                qt[args[0]] = args[1:]
            elif kind == "src" and len(args) == 2:
                src[args[0]] = args[1]
            else:
                sys.exit(f"{TABLE}:{number}: cannot read: {line.rstrip()}")
    rank = {lib: i for i, (_, libs) in enumerate(layers) for lib in libs}
    for path in src:
        # Each folder is one library: a file placed in another layer's library would hide the
        # layering from a reader of the tree.
        if not os.path.isdir(os.path.join(SRC, path)):
            sys.exit(f"{TABLE}: {path} is not a folder of SourceCode/; the table maps folders only")
    for path, lib in src.items():
        if lib not in rank:
            sys.exit(f"{TABLE}: {path} goes into {lib}, which no layer names")
    return layers, rank, qt, src


def folder_of(rel, src):
    """Table folder of a path relative to SourceCode/: the longest matching table path wins."""
    stem = os.path.splitext(rel)[0]
    best = None
    for path in src:
        if stem == path or stem.startswith(path + "/"):
            if best is None or len(path) > len(best):
                best = path
    return best


def library_of(rel, src):
    """Library of a path relative to SourceCode/."""
    folder = folder_of(rel, src)
    return src[folder] if folder else None


def product_sources():
    for folder, _, files in os.walk(SRC):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), SRC)


def read_text(rel):
    with open(os.path.join(SRC, rel), encoding="utf-8", errors="replace") as f:
        return f.read()


def project_includes(text):
    """The "folder/file.h" includes that name a file under SourceCode/."""
    return [t for t in INCLUDE.findall(text) if os.path.isfile(os.path.join(SRC, t))]


def qt_module_of(header, sub, qt_root, cache):
    """Qt module (Core, Quick, ...) that provides <header> or <Module/header>."""
    if sub is not None:  # <QtCore/qglobal.h>
        return header[2:] if header.startswith("Qt") else None
    if header in cache:
        return cache[header]
    found = None
    if header.startswith("Qt") and os.path.isdir(os.path.join(qt_root, header)):
        found = header[2:]  # <QtConcurrent>, a module header
    else:
        for module in sorted(os.listdir(qt_root)):
            if os.path.isfile(os.path.join(qt_root, module, header)):
                found = module[2:]
                break
    cache[header] = found
    return found


def component(rel):
    """A header with its .cpp and .def: one node of the component graph."""
    return os.path.splitext(rel)[0]


def strong_components(graph):
    """Strongly connected components of {node: set(nodes)} (Tarjan's, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph.get(root, ()))))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph.get(nxt, ())))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                members = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    members.append(member)
                    if member == node:
                        break
                found.append(sorted(members))
    return found


def shortest_circle(graph, start, members):
    """A shortest path start -> ... -> start inside one component, as a list of nodes."""
    inside = set(members)
    previous, todo = {}, [start]
    while todo:
        following = []
        for node in todo:
            for nxt in sorted(graph.get(node, ())):
                if nxt not in inside:
                    continue
                if nxt == start:
                    path = [node]
                    while path[-1] != start:
                        path.append(previous[path[-1]])
                    return list(reversed(path)) + [start]
                if nxt not in previous:
                    previous[nxt] = node
                    following.append(nxt)
        todo = following
    return [start, start]


def include_circles(texts, node_of):
    """The include circles between the nodes node_of makes of the files, each with its members
    and one closed path as the includes that make it."""
    graph, why = {}, {}
    for rel, text in texts.items():
        node = node_of(rel)
        graph.setdefault(node, set())
        for target in project_includes(text):
            other = node_of(target)
            if other != node:
                graph[node].add(other)
                why.setdefault((node, other), f"{rel} includes {target}")
    circles = []
    for members in strong_components(graph):
        if len(members) > 1:
            path = shortest_circle(graph, members[0], members)
            circles.append((members, [why[(a, b)] for a, b in zip(path, path[1:])]))
    return circles


def folder_figures(texts, src):
    """Folders holding sources, levels of the folder graph and folder-to-folder dependencies."""
    needs = {}
    for rel, text in texts.items():
        folder = folder_of(rel, src)
        if folder is None:
            continue
        needs.setdefault(folder, set())
        for target in project_includes(text):
            other = folder_of(target, src)
            if other is not None and other != folder:
                needs[folder].add(other)
    level = {}

    def level_of(folder, path=()):
        if folder not in level:
            # A folder circle (refused above as sideways includes) must not loop here.
            below = [level_of(o, path + (folder,)) for o in needs.get(folder, ()) if o not in path]
            level[folder] = 1 + max(below, default=0)
        return level[folder]

    levels = max((level_of(f) for f in needs), default=0)
    return len(needs), levels, sum(len(o) for o in needs.values())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--qt-include", help="Qt's include folder, to check the Qt modules")
    parser.add_argument("--root", help="tree to check instead of this repository")
    parser.add_argument("--refuse-component-circles", action="store_true",
                        help="fail on a circle between components too")
    args = parser.parse_args()
    if args.root:
        global ROOT, SRC, TABLE
        ROOT = os.path.abspath(args.root)
        SRC = os.path.join(ROOT, "SourceCode")
        TABLE = os.path.join(ROOT, "cmake", "layers.txt")

    layers, rank, qt, src = read_table()
    layer_name = {lib: name for name, libs in layers for lib in libs}
    errors, upward, modules_used = [], set(), {}
    qt_cache = {}

    texts = {rel: read_text(rel) for rel in product_sources()}
    for rel, text in texts.items():
        lib = library_of(rel, src)
        if lib is None:
            errors.append(f"SourceCode/{rel}: no library in cmake/layers.txt takes it")
            continue
        for target in project_includes(text):
            if target in UI_SINGLETONS and layer_name[lib] in UI_FREE_LAYERS:
                errors.append(f"SourceCode/{rel} ({lib}, {layer_name[lib]}) includes {target}: a UI "
                              f"singleton; the computation takes the user's choices as a parameter")
            other = library_of(target, src)
            if other is None or other == lib or rank[other] < rank[lib]:
                continue
            upward.add((rel, target))
            how = "up" if rank[other] > rank[lib] else "sideways"
            errors.append(f"SourceCode/{rel} ({lib}, {layer_name[lib]}) includes {target} "
                          f"({other}, {layer_name[other]}): points {how}")
        if args.qt_include:
            # The Qt headers the source reaches, through the product's headers too: an upward
            # include brings the higher library's modules with it.
            seen, todo = {rel}, [rel]
            while todo:
                cur = todo.pop()
                for header, sub in QT_INCLUDE.findall(texts.get(cur) or read_text(cur)):
                    module = qt_module_of(header, sub or None, args.qt_include, qt_cache)
                    if module:
                        modules_used.setdefault(lib, {}).setdefault(module, f"{rel} ({cur})"
                                                                      if cur != rel else rel)
                for target in project_includes(texts.get(cur) or read_text(cur)):
                    if target not in seen:
                        seen.add(target)
                        todo.append(target)

    if args.qt_include:
        for name, libs in layers:
            for lib in libs:
                # A library sees the modules of every library below it (they link PUBLIC).
                allowed = set(qt.get(lib, []))
                for lower, r in rank.items():
                    if r < rank[lib]:
                        allowed |= set(qt.get(lower, []))
                for module, rel in sorted(modules_used.get(lib, {}).items()):
                    if module not in allowed:
                        errors.append(f"SourceCode/{rel} ({lib}) includes Qt{module}, "
                                      f"which cmake/layers.txt does not give {lib}")

    circles = include_circles(texts, lambda rel: rel)
    for members, path in circles:
        errors.append(f"include circle between {', '.join(members)}: " + "; ".join(path))
    component_circles = include_circles(texts, component)
    for members, path in component_circles:
        line = f"component circle between {', '.join(members)}: " + "; ".join(path)
        if args.refuse_component_circles:
            errors.append(line)
        else:
            print("note: " + line)

    for e in errors:
        print(e)
    folders, levels, dependencies = folder_figures(texts, src)
    print(f"{folders} folders on {levels} levels, {dependencies} folder-to-folder dependencies, "
          f"{len(circles)} include circles between files, "
          f"{len(component_circles)} between components")
    print(f"{len(upward)} includes point up or sideways, {len(errors)} errors")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
