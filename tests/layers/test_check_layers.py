#!/usr/bin/env python3
"""scripts/check-layers.py on small trees written here: what it refuses and the figures it prints.

    test_check_layers.py <path of check-layers.py>
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

TABLE = """layer foundation jol_core
layer runfile    jol_runfile
src core jol_core
src run  jol_runfile
"""

# name -> (files {path under SourceCode/: includes}, exit code, lines the output must hold[,
# further arguments of the script])
CASES = {
    "no circle": (
        {"core/a.h": [], "core/a.cpp": ["core/a.h"], "run/b.h": ["core/a.h"], "run/b.cpp": ["run/b.h"]},
        0,
        ["2 folders on 2 levels, 1 folder-to-folder dependencies, "
         "0 include circles between files, 0 between components"]),
    "two headers include each other": (
        {"core/a.h": ["core/b.h"], "core/b.h": ["core/a.h"], "run/c.h": ["core/a.h"]},
        1,
        ["include circle between core/a.h, core/b.h: core/a.h includes core/b.h; core/b.h includes core/a.h",
         "2 folders on 2 levels, 1 folder-to-folder dependencies, "
         "1 include circles between files, 1 between components"]),
    "three headers in a ring, one branch off it": (
        {"run/a.h": ["run/b.h"], "run/b.h": ["run/c.h", "run/d.h"], "run/c.h": ["run/a.h"], "run/d.h": [],
         "core/e.h": []},
        1,
        ["include circle between run/a.h, run/b.h, run/c.h: "
         "run/a.h includes run/b.h; run/b.h includes run/c.h; run/c.h includes run/a.h",
         "2 folders on 1 levels, 0 folder-to-folder dependencies, "
         "1 include circles between files, 1 between components"]),
    "a source includes the header that includes it back": (
        # A .cpp is never included, so only a component circle: counted, not refused.
        {"run/a.h": ["run/b.h"], "run/b.h": [], "run/b.cpp": ["run/b.h", "run/a.h"], "core/c.h": []},
        0,
        ["note: component circle between run/a, run/b: run/a.h includes run/b.h; run/b.cpp includes run/a.h",
         "0 include circles between files, 1 between components"]),
    "the same component circle, refused": (
        {"run/a.h": ["run/b.h"], "run/b.h": [], "run/b.cpp": ["run/b.h", "run/a.h"], "core/c.h": []},
        1,
        ["component circle between run/a, run/b: run/a.h includes run/b.h; run/b.cpp includes run/a.h",
         "0 include circles between files, 1 between components",
         "0 includes point up or sideways, 1 errors"],
        ["--refuse-component-circles"]),
}


def write_tree(root, files):
    os.makedirs(os.path.join(root, "cmake"))
    with open(os.path.join(root, "cmake", "layers.txt"), "w", encoding="utf-8") as f:
        f.write(TABLE)
    for folder in ("core", "run"):
        os.makedirs(os.path.join(root, "SourceCode", folder))
    for path, includes in files.items():
        with open(os.path.join(root, "SourceCode", path), "w", encoding="utf-8") as f:
            f.write("#pragma once\n" + "".join(f'#include "{i}"\n' for i in includes))


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, (files, code, lines, *more) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                arguments = more[0] if more else []
                done = subprocess.run([sys.executable, SCRIPT, "--root", root] + arguments, capture_output=True,
                                      text=True)
                self.assertEqual(done.returncode, code, done.stdout + done.stderr)
                for line in lines:
                    self.assertTrue(any(line in out for out in done.stdout.splitlines()),
                                    f"{line!r} not in:\n{done.stdout}")


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
