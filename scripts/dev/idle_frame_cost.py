#!/usr/bin/env python3
"""Measures what a frame costs on the idle first scene early on and after two hours of
game time, with the headless runner of BINARY (a release build gives steady figures).

Each figure is the processor time of N frames run after a lead-in, less that of the
lead-in alone (the least of --repeat runs each, the figure least disturbed by other
work on the machine), divided by N. The full-screen ads open by then are counted from
the dump.

Usage: idle_frame_cost.py BINARY [--frames 9000] [--repeat 3]
"""
import argparse
import json
import resource
import subprocess
import sys
import tempfile


def timed(binary, script):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
        path = f.name
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run = subprocess.run([binary, "--headless", "--script", path], capture_output=True, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    elapsed = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if run.returncode != 0:
        sys.exit(f"{binary} failed: {run.stderr.strip()}")
    return elapsed, run.stdout


def open_full_screen_ads(dump_line):
    dump = json.loads(dump_line)
    return sum(
        1
        for o in dump["objects"]
        if "AdOverlay" in o["components"] and o["name"] in ("Interstitial Ad", "Rewarded Video Ad")
    )


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--frames", type=int, default=9000)
    ap.add_argument("--repeat", type=int, default=3)
    args = ap.parse_args()
    for label, lead in (("after 20 s", 20), ("after 2 h", 7200)):
        leads, fulls = [], []
        for _ in range(args.repeat):
            leads.append(timed(args.binary, f"wait {lead}\n")[0])
            t, out = timed(args.binary, f"wait {lead}\nframes {args.frames}\ndump\n")
            fulls.append(t)
        per_frame = (min(fulls) - min(leads)) / args.frames
        ads = open_full_screen_ads(out.splitlines()[-1])
        print(f"{label}: {per_frame * 1e9:.0f} ns a frame, {ads} full-screen ad(s) open")


if __name__ == "__main__":
    main()
