#!/usr/bin/env python3
"""Checks that every file under src/ includes only what its subsystem may use.

The subsystems and what each may use come from the layers file that src/CMakeLists.txt
writes at configure time (one line per subsystem: `name folder: dep dep ...`), so the
rule and the link graph are the same table. A file belongs to the subsystem whose
folder holds it (the deepest one). An include of a header under src/ is allowed when
the header belongs to the same subsystem or to one the file's subsystem uses, directly
or through the subsystems it uses. Headers in a subsystem's internal/ folder are its
own: no other subsystem may include them. A library's own headers (SDL, giflib,
SQLite) are allowed only in the subsystem that wraps it.

--self-test plants forbidden includes in a copy of the tree and fails unless each one
is caught, so a check that has stopped catching anything cannot pass.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# System headers that only the subsystem wrapping their library may include.
WRAPPED = [("SDL", "backends_sdl"), ("gif_lib.h", "gif"), ("sqlite3.h", "prefs")]


def read_layers(path):
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            head, _, deps = line.partition(":")
            name, folder = head.split(" ", 1)
            layers[name] = (folder.strip(), deps.split())
    return layers


def closure(layers, name):
    seen, todo = set(), [name]
    while todo:
        for dep in layers[todo.pop()][1]:
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def owner(layers, rel):
    """The subsystem whose folder (or its internal/ folder) holds `rel`, or None."""
    best = None
    for name, (folder, _) in layers.items():
        rest = rel[len(folder) + 1:]
        if rest.startswith("internal/"):
            rest = rest[len("internal/"):]
        if rel.startswith(folder + "/") and "/" not in rest:
            if best is None or len(folder) > len(layers[best][0]):
                best = name
    return best


def check(layers, src):
    problems = []
    allowed = {name: closure(layers, name) | {name} for name in layers}
    for dirpath, _, files in os.walk(src):
        for fname in sorted(files):
            if not fname.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, fname)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            mine = owner(layers, rel)
            if mine is None:
                problems.append(f"src/{rel}: in no subsystem's folder")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in INCLUDE.finditer(text):
                kind, header = m.group(1), m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                if kind == "<":
                    for prefix, wrapper in WRAPPED:
                        if header.startswith(prefix) and mine != wrapper:
                            problems.append(f"src/{rel}:{line}: includes <{header}>, which only "
                                            f"{wrapper} may include ({mine} may not)")
                    continue
                if not os.path.exists(os.path.join(src, header)):
                    continue  # a header beside the file or outside src/
                theirs = owner(layers, header)
                if theirs is not None and theirs != mine and "/internal/" in header:
                    problems.append(f"src/{rel}:{line}: \"{header}\" is internal to {theirs}")
                elif theirs is not None and theirs not in allowed[mine]:
                    problems.append(f"src/{rel}:{line}: {mine} may not include \"{header}\" "
                                    f"(of {theirs}); {mine} may use: "
                                    f"{' '.join(sorted(allowed[mine] - {mine})) or 'nothing'}")
    return problems


def self_test(layers, src):
    plants = [
        ("platform/motion/tween.cpp", '#include "match/game_manager.h"'),
        ("match/colours.cpp", '#include "platform/backends/sdl/desktop_runner.h"'),
        ("platform/core/log.cpp", '#include "platform/engine/engine.h"'),
        ("menu/main_menu_manager.cpp", "#include <SDL.h>"),
        ("app/launcher.cpp", '#include "platform/gif/internal/gif_blocks.h"'),
    ]
    failures = 0
    for target, line in plants:
        with tempfile.TemporaryDirectory() as tmp:
            copy = os.path.join(tmp, "src")
            shutil.copytree(src, copy)
            with open(os.path.join(copy, target), "a", encoding="utf-8") as f:
                f.write("\n" + line + "\n")
            caught = [p for p in check(layers, copy) if p.startswith(f"src/{target}:")]
            print(("caught: " if caught else "MISSED: ") + f"{line} in src/{target}")
            failures += not caught
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--layers", required=True)
    ap.add_argument("--root", required=True, help="the repository (holding src/)")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    layers = read_layers(args.layers)
    src = os.path.join(args.root, "src")
    if args.self_test:
        return 1 if self_test(layers, src) else 0
    problems = check(layers, src)
    for p in problems:
        print(p)
    print(f"{len(problems)} layering problem(s)" if problems else "layering: every include allowed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
