#!/usr/bin/env python3
"""Kills the real game while it writes the profile, then checks what it left.

Each run starts `ludo --headless --data-dir DIR` on a script that earns money and gems,
renames the player and prints the store after every step, and sends it SIGKILL at a
random moment (one run in ten starts without a store, so first starts are killed too;
half of those are killed in the first-start window, while the game writes the profile's
defaults, between the report before that write and the one after it).
After each kill:
  - a copy of the store passes SQLite's `PRAGMA integrity_check` (corrupted otherwise);
  - the game opens the store and prints it (refused otherwise);
  - no value is older than the last one the game reported (backwards otherwise);
  - every report of the run grew money and gems by exactly one reward each (reset
    otherwise: the first start's defaults written over what was earned).
Exits 1 when any run was corrupted, refused, went backwards or was reset.

  scripts/kill_test.py [--binary build/release/ludo] [--runs 50] [--seed N]
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

STORE = "prefs.sqlite3"
STEPS = 400
# What one step's addMoney and addGems add.
REWARD = 5
# Counters that only ever grow, and the name that carries the step number.
GROWING = ("money", "Gems")
NAME_KEY = "PlayerUserName"


def writer_script(run):
    """The writer of one run: each name it stores is later than every name before."""
    lines = ["prefs"]
    for step in range(STEPS):
        lines += [
            'call "App Shell" addMoney',
            'call "App Shell" addGems',
            f'type "User Name Input" "player {run} {step}"',
            "prefs",
        ]
        if step == 0:
            lines.append("wait 3.5")  # the shell writes the base profile and the tracks
    return "\n".join(lines) + "\n"


def name_order(value):
    """The run and step of a name the writer stored, (-1, -1) for any other name."""
    words = value.split() if isinstance(value, str) else []
    if len(words) == 3 and words[0] == "player" and words[1].isdigit() and words[2].isdigit():
        return int(words[1]), int(words[2])
    return -1, -1


def backwards(reported, stored):
    """The keys whose stored value is older than the reported one."""
    found = []
    for key, value in reported.items():
        now = stored.get(key)
        if key in GROWING:
            ok = isinstance(now, int) and now >= value
        elif key == NAME_KEY:
            ok = name_order(now) >= name_order(value)
        else:
            ok = now == value
        if not ok:
            found.append(f"{key}: reported {value!r}, stored {now!r}")
    return found


def resets(reports):
    """Where money or gems did not grow by exactly one reward from one report to the next
    (the first report, printed before any step, holds what the store held): the first
    few such places."""
    found = []
    for step, (before, after) in enumerate(zip(reports, reports[1:])):
        for key in GROWING:
            if after.get(key, 0) != before.get(key, 0) + REWARD:
                found.append(f"{key} at step {step}: {before.get(key, 0)} became "
                             f"{after.get(key, 0)}")
    return found[:4]


def integrity(data_dir, scratch):
    """SQLite's verdict on a copy of the store (the copy may roll back or replay)."""
    if not os.path.exists(os.path.join(data_dir, STORE)):
        return "ok"  # killed before the store was made
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for name in os.listdir(data_dir):
        if name.startswith(STORE):
            shutil.copy2(os.path.join(data_dir, name), scratch)
    try:
        db = sqlite3.connect(os.path.join(scratch, STORE))
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        db.close()
        return verdict
    except sqlite3.Error as e:
        return str(e)


def start(binary, data_dir, script):
    return subprocess.Popen(
        [binary, "--headless", "--no-ads", "--data-dir", data_dir, "--script", script],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def reports_of(process):
    """Collects every complete `prefs` line of the process's output in the background,
    with the time each arrived."""
    reports, times = [], []

    def read():
        for line in process.stdout:
            try:
                value = json.loads(line)
            except ValueError:
                continue  # a line cut by the kill
            if isinstance(value, dict):
                times.append(time.monotonic())
                reports.append(value)

    thread = threading.Thread(target=read, daemon=True)
    thread.start()
    return reports, times, thread


def wait_for(reports, count, limit):
    """Waits until `count` reports arrived (False when `limit` seconds pass first)."""
    end = time.monotonic() + limit
    while len(reports) < count and time.monotonic() < end:
        time.sleep(0.0002)
    return len(reports) >= count


def open_store(binary, data_dir, script):
    """The store as the game prints it, or None with the game's complaint."""
    done = subprocess.run(
        [binary, "--headless", "--no-ads", "--data-dir", data_dir, "--script", script],
        capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        return None, done.stderr.strip()
    return json.loads(done.stdout.splitlines()[-1]), ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/release/ludo")
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="ludo_kill_test_")
    data_dir = os.path.join(work, "data")
    scratch = os.path.join(work, "copy")
    script = os.path.join(work, "writer.script")
    check = os.path.join(work, "check.script")
    with open(check, "w") as f:
        f.write("prefs\n")

    def write_script(run):
        with open(script, "w") as f:
            f.write(writer_script(run))

    # One run without a kill gives the span in which kills land.
    # The first-start window is the time between its second report (before the defaults
    # are written) and its third (after them).
    write_script(0)
    began = time.monotonic()
    full = start(args.binary, os.path.join(work, "timing"), script)
    timing_reports, timing_times, timing_reader = reports_of(full)
    full.wait()
    timing_reader.join()
    full.stderr.close()
    span = time.monotonic() - began
    if full.returncode != 0 or len(timing_times) < 3:
        print(f"the writer failed on its own (exit {full.returncode})", file=sys.stderr)
        return 1
    window = timing_times[2] - timing_times[1]

    counts = {"fresh": 0, "finished": 0, "corrupted": 0, "refused": 0, "backwards": 0,
              "reset": 0, "first-start window": 0}
    known = {}  # the newest values reported or read back
    for run in range(args.runs):
        fresh = run == 0 or rng.randrange(10) == 0
        if fresh:
            shutil.rmtree(data_dir, ignore_errors=True)
            known = {}
            counts["fresh"] += 1
        # The defaults are still to be written while the store has no first-start marker
        # (also after a kill in the window).
        first_start = "PlayerBaseInfo" not in known
        aimed = first_start and rng.random() < 0.5
        # Half of the other kills land in the first 30 ms, where a first start makes its
        # store.
        delay = rng.uniform(0, 0.03) if rng.random() < 0.5 else rng.uniform(0, span)
        write_script(run)
        process = start(args.binary, data_dir, script)
        reports, _, reader = reports_of(process)
        if aimed:
            delay = rng.uniform(0, window)
            wait_for(reports, 2, 30)
        time.sleep(delay)
        seen = len(reports)
        if process.poll() is None:
            process.send_signal(signal.SIGKILL)
            if first_start and seen == 2:
                counts["first-start window"] += 1
        else:
            counts["finished"] += 1
        process.wait()
        reader.join()
        process.stderr.close()
        lost = resets(reports)
        if reports:
            known = reports[-1]

        problems = []
        verdict = integrity(data_dir, scratch)
        if verdict != "ok":
            counts["corrupted"] += 1
            problems.append(f"integrity check: {verdict}")
        stored, complaint = open_store(args.binary, data_dir, check)
        if stored is None:
            counts["refused"] += 1
            problems.append(f"the game refused the store: {complaint}")
        else:
            if lost:
                counts["reset"] += 1
                problems.append("reset: " + "; ".join(lost))
            gone = backwards(known, stored)
            if gone:
                counts["backwards"] += 1
                problems.append("went backwards: " + "; ".join(gone))
            known = stored
        for p in problems:
            print(f"run {run} (kill after {delay * 1000:.1f} ms): {p}", file=sys.stderr)

    shutil.rmtree(work, ignore_errors=True)
    print(f"kill test, seed {seed}: {args.runs} runs ({counts['fresh']} from no store, "
          f"{counts['finished']} finished before the kill, "
          f"{counts['first-start window']} killed in the first-start window of "
          f"{window * 1000:.1f} ms), writer span {span * 1000:.0f} ms; "
          f"{counts['corrupted']} corrupted, {counts['refused']} refused, "
          f"{counts['backwards']} backwards, {counts['reset']} reset")
    return 1 if any(counts[k] for k in ("corrupted", "refused", "backwards", "reset")) else 0


if __name__ == "__main__":
    sys.exit(main())
