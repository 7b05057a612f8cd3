#!/usr/bin/env python3
"""Writes the bytes of a new, empty preferences store: the file SQLite makes of the
store's layout (its table, application id and layout version, write-ahead logging),
exactly as the game's own statements make it (src/platform/prefs/store_layout.cpp,
setUpEmpty). The game writes these bytes into a new store instead of running the
statements, so a first start needs none of SQLite's statement machinery.

Written to src/platform/prefs/empty_store_image.inc as the file's stretches of bytes
that are not zero. The test EmptyStoreImage.IsWhatSqliteMakesOfTheLayout compares them
with what SQLite makes, so run this again after any change to the layout.

Python 3 standard library only (its sqlite3 module). Run from anywhere:
    python3 tools/make_empty_store/make_empty_store.py
"""

import os
import re
import sqlite3
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LAYOUT = os.path.join(ROOT, "src", "platform", "prefs", "store_layout.cpp")
OUTPUT = os.path.join(ROOT, "src", "platform", "prefs", "empty_store_image.inc")


def layout():
    with open(LAYOUT, encoding="utf-8") as f:
        source = f.read()
    table = re.search(r'kCreateTable = R"sql\((.*?)\)sql"', source, re.S)
    app_id = re.search(r"kApplicationId = (0x[0-9A-Fa-f]+);", source)
    version = re.search(r"kLayoutVersion = (\d+);", source)
    if not (table and app_id and version):
        sys.exit("make_empty_store: the store's layout is no longer where %s expects it" % LAYOUT)
    return table.group(1), int(app_id.group(1), 16), int(version.group(1))


def empty_store():
    """The file, made by the statements of the game's createStore, in their order."""
    table, app_id, version = layout()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "prefs.sqlite3")
        db = sqlite3.connect(path, isolation_level=None)
        db.execute("BEGIN IMMEDIATE")
        db.execute(table)
        db.execute("PRAGMA application_id = %d" % app_id)
        db.execute("PRAGMA user_version = %d" % version)
        db.execute("COMMIT")
        if db.execute("PRAGMA journal_mode = WAL").fetchone()[0] != "wal":
            sys.exit("make_empty_store: SQLite did not switch to write-ahead logging")
        db.close()  # the last connection leaves the file whole, with no log beside it
        with open(path, "rb") as f:
            return f.read()


def stretches(data, gap=8):
    """(offset, bytes) of the runs that are not zero; runs closer than `gap` are joined."""
    runs, at = [], 0
    while at < len(data):
        if data[at] == 0:
            at += 1
            continue
        end = at
        while end < len(data) and any(data[end:end + gap]):
            end += 1
        runs.append((at, data[at:end]))
        at = end
    return runs


def main():
    data = empty_store()
    lines = [
        "// Made by tools/make_empty_store/make_empty_store.py from the store's layout with",
        "// SQLite %s; do not edit. The file's size, then {offset, bytes} of each stretch" % sqlite3.sqlite_version,
        "// that is not zero.",
        "constexpr size_t kEmptyStoreSize = %d;" % len(data),
        "constexpr Stretch kEmptyStoreStretches[] = {",
    ]
    for offset, run in stretches(data):
        text = "".join("\\x%02x" % b for b in run)
        pieces = [text[i:i + 80] for i in range(0, len(text), 80)]
        lines.append("    {%d, %d," % (offset, len(run)))
        lines.extend('     "%s"' % piece for piece in pieces)
        lines[-1] += "},"
    lines.append("};")
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s (%d bytes, %d stretches)" % (OUTPUT, len(data), len(stretches(data))))


if __name__ == "__main__":
    main()
