#!/usr/bin/env python3
"""Writes a preferences store of the game (the layout the game checks at start: its
table, application id and layout version, write-ahead logging) holding the given rows,
and prints it base64-encoded, for the web tests to place in the browser's storage.

    make_prefs_store.py KEY=VALUE ...   (a VALUE of digits is stored as an int)

The table's text and the header's marks are read from the game's own source, so that
the store is the one the game makes (it compares the table's text).
"""
import base64
import os
import sqlite3
import sys
import tempfile

# The layout's reader of the tool that makes the game's empty store.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tools/make_empty_store"))
from make_empty_store import layout  # noqa: E402


def main(rows):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "prefs.sqlite3")
        db = sqlite3.connect(path)
        db.execute("PRAGMA journal_mode = WAL")
        table, app_id, version = layout()
        db.execute(table)
        db.execute("PRAGMA application_id = %d" % app_id)
        db.execute("PRAGMA user_version = %d" % version)
        for row in rows:
            key, sep, value = row.partition("=")
            if not sep:
                sys.exit("make_prefs_store: %r is not KEY=VALUE" % row)
            kind = "int" if value.lstrip("-").isdigit() else "string"
            db.execute("INSERT INTO prefs VALUES (?, ?, ?)", (key, kind, int(value) if kind == "int" else value))
        db.commit()
        db.close()  # the last connection folds the log into the file
        with open(path, "rb") as f:
            sys.stdout.write(base64.b64encode(f.read()).decode("ascii"))


if __name__ == "__main__":
    main(sys.argv[1:])
