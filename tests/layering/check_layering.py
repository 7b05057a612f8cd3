#!/usr/bin/env python3
"""Checks that every file under src/ includes only what its subsystem may use.

The subsystems come from the layers file that src/CMakeLists.txt writes at configure
time, one line per subsystem:

    name folder: dep dep ... | header-group header-pattern ...

so the rule and the link graph are the same table. A file belongs to the subsystem
whose folder holds it (the deepest one). Each include is resolved as the compiler
resolves it: a quoted one beside the including file first, then on the include path
(src/, and the generated headers, made from src/<header>.in); an angle one on the
include path, then among the system's headers. What resolves to a file under src/ is
allowed when it belongs to the same subsystem or to one the file's subsystem names
itself: "may use" is direct, a subsystem reached only through another's list is not
allowed. Headers in a subsystem's internal/ folder are its own alone.

A system header is either the language's own (the C and C++ standard libraries and
the compiler's) or belongs to a group below: a library (SDL, giflib, SQLite, the JSON
library, stb), the browser's toolchain, or the operating system's POSIX calls. A
subsystem may include a group's headers only when its line names the group (or a
pattern of the header); a system header in no group and named by no line is a problem
too, so a new library is placed before it is used.

--self-test plants each kind of forbidden include in a copy of the tree and fails
unless every one is caught, so a check that has stopped catching anything cannot pass.
"""

import argparse
import fnmatch
import os
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include(?:_next)?\b[ \t]*(.*)$', re.M)
SPELLED = re.compile(r'([<"])([^>"]+)[>"]')

# Headers that belong to one library or platform; the table's lines name the groups
# a subsystem may include.
GROUPS = {
    "sdl": ["SDL.h", "SDL_*.h", "SDL2/*"],
    "giflib": ["gif_lib.h"],
    "sqlite": ["sqlite3.h", "sqlite3ext.h"],
    "json": ["nlohmann/*"],
    "nats": ["nats/*"],
    "boost": ["boost/*"],
    "stb": ["stb_*.h"],
    "emscripten": ["emscripten*.h", "emscripten/*"],
    "posix": ["unistd.h", "fcntl.h", "sys/*", "spawn.h", "dlfcn.h", "pthread.h", "poll.h",
              "dirent.h", "netdb.h", "netinet/*", "arpa/*", "net/*", "linux/*", "termios.h",
              "pwd.h", "grp.h", "sched.h", "semaphore.h", "syslog.h", "libgen.h", "glob.h",
              "fnmatch.h", "strings.h", "ifaddrs.h", "aio.h", "mqueue.h", "utime.h",
              "wordexp.h", "langinfo.h", "iconv.h", "ftw.h", "regex.h"],
}

CXX_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat
charconv chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts
condition_variable coroutine csetjmp csignal cstdarg cstdbool cstddef cstdint cstdio cstdlib
cstring ctgmath ctime cuchar cwchar cwctype deque exception execution expected filesystem
flat_map flat_set format forward_list fstream functional future generator initializer_list
iomanip ios iosfwd iostream istream iterator latch limits list locale map mdspan memory
memory_resource mutex new numbers numeric optional ostream print queue random ranges ratio
regex scoped_allocator semaphore set shared_mutex source_location span spanstream sstream
stack stacktrace stdexcept stop_token streambuf string string_view strstream syncstream
system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
valarray variant vector version
assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h
math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbool.h stddef.h stdint.h stdio.h
stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h wchar.h wctype.h
cxxabi.h
""".split())
# The compiler's own: its experimental library and the processor's intrinsics.
COMPILER_PATTERNS = ["experimental/*", "*intrin.h"]
NOT_CODE = ("CMakeLists.txt", ".md")


def read_layers(path):
    """{name: (folder, [subsystems it may use], [header groups and patterns it may include])}"""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            head, _, rest = line.partition(":")
            deps, _, headers = rest.partition("|")
            name, folder = head.split(" ", 1)
            layers[name] = (folder.strip(), deps.split(), headers.split())
    return layers


def owner(layers, rel):
    """The subsystem whose folder holds `rel` (the deepest such folder), or None."""
    best = None
    for name, (folder, _, _) in layers.items():
        if rel.startswith(folder + "/"):
            if best is None or len(folder) > len(layers[best][0]):
                best = name
    return best


def patterns_of(entry):
    return GROUPS.get(entry, [entry])


def system_header_problem(layers, mine, header, shown):
    """Why `mine` may not include the system header `header`, or None when it may."""
    if header in CXX_HEADERS or any(fnmatch.fnmatch(header, p) for p in COMPILER_PATTERNS):
        return None
    claimants = sorted(name for name, (_, _, entries) in layers.items()
                       if any(fnmatch.fnmatch(header, p) for e in entries for p in patterns_of(e)))
    group = next((g for g, pats in GROUPS.items()
                  if any(fnmatch.fnmatch(header, p) for p in pats)), None)
    if mine in claimants:
        return None
    if not claimants:
        what = f"the {group} headers" if group else "a header of no known library"
        return (f"includes {shown}, {what}, which no subsystem's line names: name it "
                f"in the line of the one subsystem that wraps it")
    return (f"includes {shown}, which only {', '.join(claimants)} may include "
            f"({mine} may not)")


def resolve(src, including, kind, header):
    """The path under src/ (relative) the compiler would open, "outside" when a quoted
    include reaches out of src/, or None when it is a system header."""
    candidates = []
    if kind == '"':
        candidates.append(os.path.join(os.path.dirname(including), header))
    candidates.append(os.path.join(src, header))
    for cand in candidates:
        for path in (cand, cand + ".in"):  # a generated header is made from its .in
            if os.path.isfile(path):
                rel = os.path.relpath(os.path.normpath(path), src).replace(os.sep, "/")
                if rel.endswith(".in") and not cand.endswith(".in"):
                    rel = rel[:-len(".in")]
                return "outside" if rel.startswith("../") else rel
    return None


def check_file(layers, src, rel, mine):
    problems = []
    path = os.path.join(src, rel)
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        where = f"src/{rel}:{line}"
        spelled = SPELLED.match(m.group(1).strip())
        if not spelled:
            problems.append(f"{where}: an include the check cannot read: {m.group(0).strip()}")
            continue
        kind, header = spelled.group(1), spelled.group(2)
        shown = f'"{header}"' if kind == '"' else f"<{header}>"
        target = resolve(src, path, kind, header)
        if target == "outside":
            problems.append(f"{where}: {shown} reaches outside src/")
            continue
        if target is None:
            why = system_header_problem(layers, mine, header, shown)
            if why:
                problems.append(f"{where}: {why}")
            continue
        theirs = owner(layers, target)
        if theirs is None or theirs == mine:
            continue
        if "/internal/" in "/" + target:
            problems.append(f"{where}: {shown} ({target}) is internal to {theirs}")
        elif theirs not in layers[mine][1]:
            uses = " ".join(layers[mine][1]) or "nothing"
            problems.append(f"{where}: {mine} may not include {shown} ({target}, of {theirs}); "
                            f"{mine} may use: {uses}")
    return problems


def check(layers, src):
    problems = []
    for dirpath, _, files in os.walk(src):
        for fname in sorted(files):
            if fname.endswith(NOT_CODE):
                continue
            rel = os.path.relpath(os.path.join(dirpath, fname), src).replace(os.sep, "/")
            mine = owner(layers, rel)
            if mine is None:
                problems.append(f"src/{rel}: in no subsystem's folder")
                continue
            problems += check_file(layers, src, rel, mine)
    return problems


# One of each kind of forbidden include, each planted in the first file of a folder.
PLANTS = [
    ("platform/motion", '#include "match/game_manager.h"'),  # a game folder
    ("platform/motion", '#include "../../match/game_manager.h"'),  # relative to the file
    ("platform/motion", "#include <match/game_manager.h>"),  # angle, found on the path
    ("platform/motion", '#include "../../../tests/support/test_paths.h"'),  # out of src/
    ("match", '#include "platform/backends/sdl/desktop_runner.h"'),  # a back end
    ("platform/core", '#include "platform/engine/engine.h"'),  # upwards
    ("platform/capture", '#include "platform/ui/canvas.h"'),  # only through engine's list
    ("app", '#include "platform/gif/internal/gif_blocks.h"'),  # another's internal
    ("menu", "#include <SDL.h>"),
    ("menu", '#include "SDL_ttf.h"'),  # quoted, found among the system's headers
    ("platform/ui", "#include <gif_lib.h>"),
    ("platform/core", "#include <sqlite3.h>"),
    ("match", "#include <emscripten.h>"),
    ("match", "#include <emscripten/html5.h>"),
    ("platform/engine", "#include <nlohmann/json.hpp>"),
    ("platform/core", "#include <unistd.h>"),
    ("platform/engine", "#include <sys/socket.h>"),
    ("match", "#include <zlib.h>"),  # a library no line names
    ("platform/core", "#include HEADER_BY_MACRO"),  # what the check cannot read
]


def self_test(layers, src):
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "src")
        shutil.copytree(src, copy)
        os.makedirs(os.path.join(tmp, "tests", "support"))
        open(os.path.join(tmp, "tests", "support", "test_paths.h"), "w").close()
        for folder, line in PLANTS:
            target = folder + "/" + sorted(f for f in os.listdir(os.path.join(copy, folder))
                                           if f.endswith(".cpp"))[0]
            path = os.path.join(copy, target)
            with open(path, encoding="utf-8") as f:
                original = f.read()
            with open(path, "a", encoding="utf-8") as f:
                f.write("\n" + line + "\n")
            planted_at = f"src/{target}:{original.count(chr(10)) + 2}:"
            caught = [p for p in check_file(layers, copy, target, owner(layers, target))
                      if p.startswith(planted_at)]
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            print(("caught: " if caught else "MISSED: ") + f"{line} in src/{target}")
            for p in caught:
                print("    " + p)
            failures += not caught
        clean = check(layers, copy)
        if clean:
            print("the copy without plants has problems of its own:")
            for p in clean:
                print("    " + p)
            failures += 1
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
