#!/usr/bin/env python3
"""scripts/check-architecture.py on small trees written here: a row that no longer holds, and a
folder without a row, fail it.

    test_check_architecture.py <path of check-architecture.py>
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

FILES = {
    "SourceCode/channels/gpsdata.cpp": "void GpsValues::computeSteepness()\n{\n}\n",
    "SourceCode/analysis/lapwalk.cpp": "namespace lapwalk {\nResult walk(const Track &t)\n{\n}\n}\n",
    "SourceCode/QML/View.qml": "Item {\n    objectName: \"chartView\"\n}\n",
}
HEAD = ("# Architecture\n\n## Where each behaviour lives\n\n| subsystem | what the user meets | where |\n"
        "|---|---|---|\n")
GOOD = ("| channels | steepness | `channels/gpsdata.cpp` `GpsValues::computeSteepness` |\n"
        "| laps | lap crossings | `analysis/lapwalk.cpp` `walk` |\n"
        "| views | a view | `QML/View.qml` `chartView` |\n")

# name -> (rows after the good ones, extra files, exit code, lines the output must hold)
CASES = {
    "every row holds": ("", {}, 0, ["3 rows, 3 folders, 0 failures"]),
    "a function renamed": ("| channels | distance | `channels/gpsdata.cpp` `GpsValues::cumulativeDistance` |\n",
                           {}, 1, ["line 10: channels/gpsdata.cpp does not define GpsValues::cumulativeDistance"]),
    "a file moved": ("| laps | lap files | `analysis/lapfile.cpp` `toJolLap` |\n", {}, 1,
                     ["line 10: analysis/lapfile.cpp does not exist"]),
    "a call is no definition": ("| laps | lap crossings | `analysis/lapwalk.cpp` `Track` |\n", {}, 1,
                                ["line 10: analysis/lapwalk.cpp does not define Track"]),
    "a folder without a row": ("", {"SourceCode/update/updater.cpp": "void Updater::check()\n{\n}\n"}, 1,
                               ["the folder SourceCode/update has no row"]),
    "a row without a place": ("| update | the check | updater.cpp |\n", {}, 1,
                              ["line 10: \"updater.cpp\" names no `file` `name` pair"]),
}


class CheckArchitecture(unittest.TestCase):
    def run_case(self, name):
        rows, extra, code, expected = CASES[name]
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "docs"))
            with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w", encoding="utf-8") as f:
                f.write(HEAD + GOOD + rows)
            for path, text in {**FILES, **extra}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            run = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        for line in expected:
            self.assertIn(line, run.stdout.splitlines(), run.stdout)
        self.assertEqual(run.returncode, code, run.stdout)


for case in CASES:
    setattr(CheckArchitecture, "test_" + case.replace(" ", "_"), (lambda n: lambda self: self.run_case(n))(case))


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
