#!/usr/bin/env python3
"""scripts/long-functions.py on small sources written here: every function and lambda body is
measured whatever its brace style, and blocks, scopes and initialisers are not taken for one.

    test_long_functions.py <path of long-functions.py>
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None


def body(lines, indent="    "):
    """`lines` statements, one a line."""
    return "".join(f"{indent}x += {n};\n" for n in range(lines))


# name -> (source, the lines --check lists at --limit 100: "length line [lambda: ]first text")
CASES = {
    "brace on the signature line": (
        "int f(int x) {\n" + body(148) + "    return x;\n}\n",
        ["151 1 int f(int x) {"]),
    "brace alone under the signature": (
        "int f(int x)\n{\n" + body(148) + "    return x;\n}\n",
        ["152 1 int f(int x)"]),
    "lambda at file scope": (
        "static const auto step = [](int x) {\n" + body(148) + "    return x;\n};\n",
        ["151 1 lambda: static const auto step = [](int x) {"]),
    "lambda without parameters, mutable lambda, trailing return": (
        "void g()\n{\n    auto a = [&] {\n" + body(120, "        ") + "    };\n"
        "    auto b = [=]() mutable -> int {\n" + body(110, "        ") + "        return 0;\n    };\n}\n",
        ["122 3 lambda: auto a = [&] {", "113 125 lambda: auto b = [=]() mutable -> int {",
         "238 1 void g()"]),
    "lambda handed to a call inside a short function": (
        "void g(Q *q)\n{\n    connect(q, &Q::done, q, [q]() {\n" + body(101, "        ") + "    });\n}\n",
        ["106 1 void g(Q *q)", "103 3 lambda: connect(q, &Q::done, q, [q]() {"]),
    "member defined in its class, const override, template": (
        "class A : public B\n{\npublic:\n    int v() const override {\n" + body(101, "        ")
        + "        return 1;\n    }\n};\n"
        "template <class T>\nT h(T t) noexcept(true) {\n" + body(101) + "    return t;\n}\n",
        ["104 4 int v() const override {", "105 109 template <class T>"]),
    "constructor with an initialiser list, braced members last": (
        "A::A(int a)\n    : B(a)\n    , m_v{a, 2}\n{\n" + body(101) + "}\n",
        ["106 1 A::A(int a)"]),
    "trailing return type and a comment between": (
        "auto k(int a) -> std::vector<int> // why\n{\n" + body(101) + "    return {};\n}\n",
        ["105 1 auto k(int a) -> std::vector<int> // why"]),
    "blocks of statements are no functions": (
        "void g(int x)\n{\n    if (x) {\n" + body(60, "        ") + "    } else {\n" + body(60, "        ")
        + "    }\n    for (int i = 0; i < x; ++i) {\n" + body(10, "        ") + "    }\n"
        "    while (x) {\n        --x;\n    }\n    switch (x) {\n    default:\n        break;\n    }\n"
        "    try {\n        x = 1;\n    } catch (...) {\n    }\n    do {\n        --x;\n    } while (x);\n}\n",
        ["152 1 void g(int x)"]),
    "class, namespace and initialiser bodies are no functions": (
        "namespace n {\nstruct Row { int a; int b; };\nconst Row rows[] = {\n"
        + "".join("    {%d, %d},\n" % (r, r) for r in range(150)) + "};\n"
        "enum class E {\n" + "".join(f"    V{n},\n" for n in range(150)) + "};\n"
        "class C\n{\n" + "".join(f"    int m{n} = {{{n}}};\n" for n in range(150)) + "};\n}\n",
        []),
    "comments and strings hold no braces": (
        "// void fake() {\n/* {\n */\nconst char *s = \"{ [] ( {\";\nchar c = '{';\n"
        "int f()\n{\n" + body(101) + "    return 0;\n}\n",
        ["105 6 int f()"]),
    "a body of 100 lines is within the limit": (
        "int f() {\n" + body(97) + "    return 0;\n}\n",
        []),
}


class LongFunctions(unittest.TestCase):
    def run_case(self, name):
        source, expected = CASES[name]
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "planted.cpp")
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            run = subprocess.run([sys.executable, SCRIPT, "--check", root], capture_output=True, text=True)
        listed = []
        for line in run.stdout.splitlines():
            length, where, text = line.split(" ", 2)
            listed.append(f"{length} {where.rsplit(':', 1)[1]} {text}")
        self.assertEqual(sorted(listed), sorted(expected), run.stdout + run.stderr)
        self.assertEqual(run.returncode, 1 if expected else 0, run.stderr)


def make_test(name):
    return lambda self: self.run_case(name)


for case in CASES:
    setattr(LongFunctions, "test_" + case.replace(" ", "_").replace(",", ""), make_test(case))


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
