#!/usr/bin/env python3
"""CPU of whole headless four-player autoplay matches of two builds, side by side.

Each seed's match is played by one build, then the other (alternating which goes first),
as the soak plays it (the menu, "4 Players", autoplay to the match-over screen). Prints
the medians of the CPU time (user + system) per match, their ratio, and the median of
the seeds' ratios (each pair ran in the same spell of the shared machine).

Usage: bench/headless_match/compare.py OLD_BINARY NEW_BINARY [--old-content DIR]
       [--new-content DIR] [--seeds N] [--first SEED]
A build's content (scenes) is the checkout it was built from: pass its root.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = 'scene "Main Menu"\nclick @op:FourPlayers\nwait 0.5\nautoplay 14400\n'


def match_cpu(binary, content, seed, script):
    """CPU seconds (user and system) of one match, checked to have been decided."""
    proc = subprocess.Popen([binary, "--headless", "--seed", str(seed), "--script", script,
                             "--content-root", content], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0 or b"The match is over." not in out:
        raise SystemExit("no decided match (status %d): %s, seed %d" % (status, binary, seed))
    return usage.ru_utime + usage.ru_stime


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--old-content", default=ROOT)
    ap.add_argument("--new-content", default=ROOT)
    ap.add_argument("--seeds", type=int, default=21)
    ap.add_argument("--first", type=int, default=1)
    args = ap.parse_args()
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
        f.write(SCRIPT)
        f.flush()
        old, new = [], []
        for i, seed in enumerate(range(args.first, args.first + args.seeds)):
            runs = [("old", args.old, args.old_content), ("new", args.new, args.new_content)]
            if i % 2:
                runs.reverse()
            for name, binary, content in runs:
                (old if name == "old" else new).append(match_cpu(binary, content, seed, f.name))
    o, n = statistics.median(old), statistics.median(new)
    pairs = statistics.median(b / a for a, b in zip(old, new) if a > 0)
    print("headless 4-player autoplay match, CPU per match over %d seeds (ms): old median %.0f "
          "(%.0f-%.0f), new median %.0f (%.0f-%.0f): %.2fx, median of the seeds' ratios %.2fx"
          % (args.seeds, o * 1000, min(old) * 1000, max(old) * 1000, n * 1000, min(new) * 1000,
             max(new) * 1000, n / o, pairs))


if __name__ == "__main__":
    sys.exit(main())
