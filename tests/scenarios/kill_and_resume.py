#!/usr/bin/env python3
"""Kills the real game at random moments of a match and resumes it.

Each run plays a match of computer seats headless with the SQLite store, reporting
every save, and is killed with SIGKILL at a random moment between its first save and
the end of the match. Then the store must open
cleanly (integrity check, the profile written before the match still there), the saved
match in it must be the last save the run reported (or, when the kill fell between the
store's write and the report, the very next save of the same seeded match), and
`resume` must put exactly that board back: with a roll in progress the same die, and
with a move under way that move made again. A reference run of the same seed, not
killed, gives the order of saves.

Usage: kill_and_resume.py LUDO_BINARY [--runs 50] [--seconds 240]
"""

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

COLOURS = ["RED", "GREEN", "BLUE", "YELLOW"]
LOWER = ["red", "green", "blue", "yellow"]
MATCHES = ["match 2 red=easy green=hard", "match 2 red=normal green=hard",
           "match 4 red=easy green=normal blue=hard yellow=easy",
           "match 3 red=hard blue=normal yellow=easy"]


def play_script(match):
    # The first scene writes the profile 2 and 3 seconds after it starts.
    return "wait 3.5\nreport saves\n%s\nautoplay 3600\n" % match


def saves(stdout):
    return [line[len("saved "):] for line in stdout.splitlines() if line.startswith("saved ")]


def record_fields(record):
    return dict(pair.split("=", 1) for pair in record.split(";"))


def run(ludo, data_dir, seed, script, kill_after=None):
    """Runs the game; with kill_after, kills it that many seconds after its first save.
    Returns the standard output and, for a full run, the seconds from the first save to
    the end."""
    p = subprocess.Popen([ludo, "--headless", "--no-ads", "--seed", str(seed), "--data-dir", data_dir,
                          "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    p.stdin.write(script)
    p.stdin.close()
    lines, first_save, timer = [], None, None
    for line in p.stdout:
        lines.append(line)
        if first_save is None and line.startswith("saved "):
            first_save = time.monotonic()
            if kill_after is not None:
                timer = threading.Timer(kill_after, p.send_signal, [signal.SIGKILL])
                timer.start()
    p.wait()
    if timer:
        timer.cancel()
    span = time.monotonic() - first_save if first_save else 0.0
    return "".join(lines), span


def store_values(data_dir):
    db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite3"))
    try:
        ok = db.execute("PRAGMA integrity_check").fetchone()[0]
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
        return ok, tables
    finally:
        db.close()


def move_result(steps, roll):
    """Where a piece with `steps` ends with `roll` (a move the roll allows)."""
    return 1 if steps == 0 else steps + roll


def check_board(dump, record):
    """What differs between the resumed board and the saved record: a roll in progress
    shows the same die, and a move under way has been made again from where it began."""
    gm = dump["components"]["GameManager"]
    f = record_fields(record)
    steps = [[int(v) for v in colour.split(",")] for colour in f["steps"].split("/")]
    homes = [int(v) for v in f["home"].split(",")]
    problems = []
    rolled = f.get("rolled") == "1"
    moving = f.get("moving", "none")
    if rolled and gm["selectDiceNumAnimation"] != int(f["die"]):
        problems.append("die %d, saved roll %s" % (gm["selectDiceNumAnimation"], f["die"]))
    if moving != "none":
        c = COLOURS.index(moving.split(" ")[0])
        p = int(moving.split(" ")[-1]) - 1
        before = steps[c][p]
        steps[c][p] = move_result(before, int(f["die"]))
        if steps[c][p] == int(f["paths"].split(",")[c]):
            homes[c] += 1
        else:
            f["lastMoved"] = moving
        # The turn after the move is decided as it starts: not the saved one to check.
        f["turn"] = gm["playerTurn"]
    for c in range(4):
        for p in range(4):
            got = gm["%sPlayer%dSteps" % (LOWER[c], p + 1)]
            if got != steps[c][p]:
                problems.append("%s piece %d: steps %d, saved %d" % (LOWER[c], p + 1, got, steps[c][p]))
    for c in range(4):
        got = gm["total%sInHouse" % LOWER[c].capitalize()]
        if got != homes[c]:
            problems.append("%s home %d, saved %d" % (LOWER[c], got, homes[c]))
    if gm["playerTurn"] != f["turn"]:
        problems.append("turn %s, saved %s" % (gm["playerTurn"], f["turn"]))
    if gm["currentPlayerName"] != f["lastMoved"]:
        problems.append("last moved %s, saved %s" % (gm["currentPlayerName"], f["lastMoved"]))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("ludo")
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--seconds", type=float, default=240)
    args = parser.parse_args()
    rng = random.Random(17)
    deadline = time.monotonic() + args.seconds
    failures = []
    resumed = in_progress = same_roll = 0
    with tempfile.TemporaryDirectory() as tmp:
        for n in range(args.runs):
            if time.monotonic() > deadline:
                failures.append("out of time after %d runs" % n)
                break
            seed = 100 + n
            script = play_script(MATCHES[n % len(MATCHES)])
            ref_dir = os.path.join(tmp, "ref%d" % n)
            out, span = run(args.ludo, ref_dir, seed, script)
            reference = saves(out)
            killed_dir = os.path.join(tmp, "run%d" % n)
            # A random moment of the match: between its first save and its end.
            out, _ = run(args.ludo, killed_dir, seed, script, rng.uniform(0.0, 0.7 * span))
            reported = saves(out)
            tag = "run %d (seed %d, %s)" % (n, seed, MATCHES[n % len(MATCHES)])
            if reported != reference[:len(reported)]:
                failures.append(tag + ": the killed run's saves differ from the reference run's")
                continue
            if not os.path.exists(os.path.join(killed_dir, "prefs.sqlite3")):
                continue  # killed before the store was made
            ok, _ = store_values(killed_dir)
            if ok != "ok":
                failures.append(tag + ": integrity check says " + ok)
                continue
            # The store must give the saved match (if any) and the profile to the game.
            out, _ = run(args.ludo, killed_dir, seed, "prefs\n")
            prefs = json.loads(out.splitlines()[0])
            saved = prefs.get("SavedMatch")
            expected = reported[-1:] + reference[len(reported):len(reported) + 1]
            if saved is None:
                print(tag, "no saved match:", len(reported), "of", len(reference), "saves reported")
                if reported and len(reported) < len(reference):
                    failures.append(tag + ": no saved match, %d saves reported" % len(reported))
                continue
            if saved not in expected:
                failures.append(tag + ": the store holds a save the run did not reach last")
                continue
            if prefs.get("level") != 1 or prefs.get("money") != 5:
                failures.append(tag + ": the profile written before the match is gone")
                continue
            out, _ = run(args.ludo, killed_dir, seed, "resume\ndump @GameManager\n")
            lines = out.splitlines()
            dumps = [json.loads(l) for l in lines if l.startswith("{")]
            if not dumps:
                failures.append(tag + ": resume gave no board")
                continue
            problems = check_board(dumps[0], saved)
            if problems:
                failures.append(tag + ": resumed board differs: " + "; ".join(problems))
            resumed += 1
            if record_fields(saved).get("rolled") == "1":
                in_progress += 1
                same_roll += not problems
    for f in failures:
        print("FAIL", f)
    print("%d runs, %d resumed, %d failures; %d killed with a roll or a move in progress, "
          "%d of them resumed with the same roll" % (args.runs, resumed, len(failures),
                                                      in_progress, same_roll))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
