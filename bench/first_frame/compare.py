#!/usr/bin/env python3
"""Times the game's start against a bare SDL2 + SDL2_ttf program, side by side.

From process start to the first frame on screen (the line "first frame on screen" on
stderr, which both programs print right after presenting it), with the software
renderer, in SDL's offscreen driver and in Xvfb when it is installed. Runs alternate
between the two programs; medians are reported, with their ratio. Also reports the peak
memory of a match with every emote loaded, against the bare program's.

Usage: bench/first_frame/compare.py [--runs N] [--build build/release]
"""
import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
WINDOW = "540x960"
MARK = b"first frame on screen"


def time_to_mark(command, env):
    """Seconds from spawn to the mark line on stderr; the process is then ended."""
    start = time.perf_counter()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seen = None
    for line in proc.stderr:
        if MARK in line:
            seen = time.perf_counter() - start
            break
    proc.kill()
    proc.communicate()
    if seen is None:
        raise SystemExit("no first frame from: " + " ".join(command))
    return seen


def peak_kib(command, env):
    """Peak resident memory of a whole run, in KiB."""
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        raise SystemExit("failed (%d): %s" % (status, " ".join(command)))
    return usage.ru_maxrss


def start_xvfb():
    if not shutil.which("Xvfb"):
        return None, None
    display = ":%d" % (90 + os.getpid() % 100)
    proc = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return proc, display


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    args = parser.parse_args()
    bare = [os.path.join(args.build, "bench", "first_frame", "bare_window"), WINDOW, FONT]
    data = tempfile.mkdtemp(prefix="ludo-bench-")
    ludo = [os.path.join(args.build, "ludo"), "--data-dir", data, "--window", WINDOW, "--verbose"]

    base = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    displays = [("offscreen", dict(base, SDL_VIDEODRIVER="offscreen"))]
    xvfb, display = start_xvfb()
    if xvfb:
        x11 = dict(base, DISPLAY=display)
        x11.pop("SDL_VIDEODRIVER", None)
        displays.append(("Xvfb", x11))
    try:
        time_to_mark(ludo, displays[0][1])  # the profile exists from now on, as on a second start
        # The shared machine drifts between faster and slower spells; each pair of runs
        # back to back shares one, so the median of the pairs' ratios is also shown.
        print("first frame (median of %d, ms):" % args.runs)
        print("  %-10s %8s %8s %7s %12s" % ("display", "bare", "ludo", "ratio", "pair ratio"))
        for name, env in displays:
            bare_t, ludo_t = [], []
            for _ in range(args.runs):
                bare_t.append(time_to_mark(bare, env))
                ludo_t.append(time_to_mark(ludo, env))
            b, g = statistics.median(bare_t) * 1000, statistics.median(ludo_t) * 1000
            pairs = statistics.median(l / r for l, r in zip(ludo_t, bare_t))
            print("  %-10s %8.1f %8.1f %6.2fx %11.2fx" % (name, b, g, g / b, pairs))

        env = displays[0][1]
        script = os.path.join(ROOT, "tools", "make_pictures", "match.script")
        bare_kib = statistics.median(peak_kib(bare, env) for _ in range(5))
        match = [os.path.join(args.build, "ludo"), "--memory-prefs", "--window", WINDOW,
                 "--scene", "Main Menu", "--screenshot-script", script,
                 "--screenshot", os.path.join(data, "shot.png"), "--screenshot-after", "1"]
        match_kib = statistics.median(peak_kib(match, env) for _ in range(5))
        print("peak memory (median of 5, MiB): bare %.1f, match with emotes %.1f, %.2fx"
              % (bare_kib / 1024, match_kib / 1024, match_kib / bare_kib))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
