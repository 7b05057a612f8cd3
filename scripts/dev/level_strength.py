#!/usr/bin/env python3
"""Measures the computer levels against each other with the headless runner.

Two-colour matches (red and green) over SEEDS seeds: for every seed and every pairing,
one match with the first level as red and one with it as green, so that moving first
cancels out. Each seed is one runner process playing its six matches; up to JOBS
processes run at once. Prints a table: pairing, matches, wins of each side, share.

Usage: level_strength.py [--ludo build/release/ludo] [--seeds 2000] [--jobs 8]
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

PAIRINGS = [("normal", "easy"), ("hard", "easy"), ("hard", "normal")]


def script_for():
    lines = []
    for a, b in PAIRINGS:
        for red, green in ((a, b), (b, a)):
            lines += ["match 2 red=%s green=%s" % (red, green), "autoplay 3600",
                      "dump @GameManager"]
    return "\n".join(lines) + "\n"


def play_seed(ludo, seed):
    out = subprocess.run([ludo, "--headless", "--memory-prefs", "--no-ads", "--seed", str(seed),
                          "--script", "-"], input=script_for(), capture_output=True, text=True,
                         check=True).stdout
    dumps = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
    results = []
    n = 0
    for a, b in PAIRINGS:
        for red, green in ((a, b), (b, a)):
            gm = dumps[n]["components"]["GameManager"]
            n += 1
            if gm["totalRedInHouse"] == 4:
                results.append((a, b, red))
            elif gm["totalGreenInHouse"] == 4:
                results.append((a, b, green))
            else:
                results.append((a, b, None))
    return results


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ludo", default=os.path.join(root, "build", "release", "ludo"))
    parser.add_argument("--seeds", type=int, default=2000)
    parser.add_argument("--jobs", type=int, default=8)
    args = parser.parse_args()
    jobs = max(1, min(args.jobs, 8))
    tally = {p: {"matches": 0, p[0]: 0, p[1]: 0, "undecided": 0} for p in PAIRINGS}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for results in pool.map(lambda s: play_seed(args.ludo, s), range(1, args.seeds + 1)):
            for a, b, winner in results:
                t = tally[(a, b)]
                t["matches"] += 1
                t[winner if winner else "undecided"] += 1
    print("| pairing | matches | wins | losses | undecided | share won |")
    print("|---|---|---|---|---|---|")
    for a, b in PAIRINGS:
        t = tally[(a, b)]
        print("| %s vs %s | %d | %d | %d | %d | %.1f %% |" % (
            a, b, t["matches"], t[a], t[b], t["undecided"], 100.0 * t[a] / max(1, t["matches"])))


if __name__ == "__main__":
    sys.exit(main())
