#!/usr/bin/env python3
"""Measures the game against a bare SDL2 + SDL2_ttf program, side by side.

- first: from process start to the first frame on screen (the line "first frame on
  screen" on stderr, which both programs print right after presenting it), with the
  software renderer, in SDL's offscreen driver and in Xvfb when it is installed;
- rest: the CPU time of a match at rest against the bare program presenting one
  full-window texture copy 60 and 30 times a second, over the same stretch (the
  difference of a long and a short run of each, so that the start is left out);
- allocations: calls into the C allocator per frame (allocation_probe.so preloaded, the
  difference of a long and a short run) of a match at rest and with emotes playing,
  against the bare program at 30 frames a second;
- startup: the longest frame in the two seconds after the first of a normal start (the
  game's own log line), against the frame budget;
- memory: the peak memory of a match with the picker's eight emotes playing, against
  the bare program's; with --memory-minutes M also the resident memory of such a match
  sampled over M minutes.

Runs alternate between the two programs; medians are reported, with their ratio.

Usage: bench/first_frame/compare.py [--runs N] [--build build/release] [--only first,rest,...]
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
PROBE = None  # set from --build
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


def cpu_seconds(command, env):
    """User and system CPU time of a whole run."""
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        raise SystemExit("failed (%d): %s" % (status, " ".join(command)))
    return usage.ru_utime + usage.ru_stime


def allocation_calls(command, env):
    """Calls into the C allocator over a whole run (allocation_probe.so preloaded)."""
    with tempfile.NamedTemporaryFile(suffix=".count") as out:
        probe = dict(env, LD_PRELOAD=PROBE, LUDO_ALLOCATION_COUNT_FILE=out.name)
        subprocess.run(command, env=probe, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True)
        return int(open(out.name).read())


def longest_frame_ms(command, env):
    """The game's own figure for the longest frame after the first, in ms."""
    out = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         check=True).stderr.decode()
    for line in out.splitlines():
        if "longest frame in the" in line:
            return float(line.rsplit(":", 1)[1].split()[0])
    raise SystemExit("no longest-frame line from: " + " ".join(command))


def resident_over(command, env, minutes, every=10):
    """Resident memory (MiB) sampled every `every` seconds over a run of `minutes`."""
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []
    end = time.time() + minutes * 60
    while time.time() < end and proc.poll() is None:
        time.sleep(every)
        try:
            with open("/proc/%d/status" % proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        samples.append(int(line.split()[1]) / 1024)
        except FileNotFoundError:
            break
    proc.kill()
    proc.wait()
    return samples


def start_xvfb():
    if not shutil.which("Xvfb"):
        return None, None
    display = ":%d" % (90 + os.getpid() % 100)
    # -noreset: without it the server resets whenever its last client leaves, so every
    # run would also pay (or not, by the luck of timing) for a server start.
    proc = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                             "-noreset"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return proc, display


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--ludo", help="the game's binary (default: BUILD/ludo)")
    parser.add_argument("--only", default="first,rest,allocations,startup,memory")
    parser.add_argument("--memory-minutes", type=float, default=0)
    args = parser.parse_args()
    only = set(args.only.split(","))
    bare_binary = os.path.join(args.build, "bench", "first_frame", "bare_window")
    global PROBE
    PROBE = os.path.join(args.build, "bench", "first_frame", "allocation_probe.so")
    bare = [bare_binary, WINDOW, FONT]
    data = tempfile.mkdtemp(prefix="ludo-bench-")
    ludo_binary = args.ludo or os.path.join(args.build, "ludo")
    common = ["--content-root", ROOT, "--window", WINDOW]
    ludo = [ludo_binary, "--data-dir", data, "--verbose"] + common
    here = os.path.dirname(os.path.abspath(__file__))

    def match(script, after, *extra):
        return [ludo_binary, "--memory-prefs", "--no-ads"] + common + list(extra) + [
            "--scene", "Main Menu", "--screenshot-script", os.path.join(here, script),
            "--screenshot", os.path.join(data, "shot.png"), "--screenshot-after", str(after)]

    base = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    displays = [("offscreen", dict(base, SDL_VIDEODRIVER="offscreen"))]
    xvfb, display = start_xvfb()
    if xvfb:
        x11 = dict(base, DISPLAY=display)
        x11.pop("SDL_VIDEODRIVER", None)
        displays.append(("Xvfb", x11))
    env = displays[0][1]
    try:
        time_to_mark(ludo, env)  # the profile exists from now on, as on a second start
        if "first" in only:
            # The shared machine drifts between faster and slower spells; each pair of
            # runs back to back shares one, so the median of the pairs' ratios is shown.
            print("first frame (median of %d, ms):" % args.runs)
            print("  %-10s %8s %8s %7s %12s" % ("display", "bare", "ludo", "ratio", "pair ratio"))
            for name, denv in displays:
                bare_t, ludo_t = [], []
                for _ in range(args.runs):
                    bare_t.append(time_to_mark(bare, denv))
                    ludo_t.append(time_to_mark(ludo, denv))
                b, g = statistics.median(bare_t) * 1000, statistics.median(ludo_t) * 1000
                pairs = statistics.median(l / r for l, r in zip(ludo_t, bare_t))
                print("  %-10s %8.1f %8.1f %6.2fx %11.2fx" % (name, b, g, g / b, pairs))

        if "rest" in only:
            short, long = 2, 7
            for name, denv in displays:
                bare_cpu, bare30_cpu, ludo_cpu = [], [], []
                for _ in range(args.runs):
                    bare_cpu.append(cpu_seconds(bare + [str(long)], denv) -
                                    cpu_seconds(bare + [str(short)], denv))
                    bare30_cpu.append(cpu_seconds(bare + [str(long), "30"], denv) -
                                      cpu_seconds(bare + [str(short), "30"], denv))
                    ludo_cpu.append(cpu_seconds(match("match_at_rest.script", long), denv) -
                                    cpu_seconds(match("match_at_rest.script", short), denv))
                b, b30 = statistics.median(bare_cpu), statistics.median(bare30_cpu)
                g = statistics.median(ludo_cpu)
                print("CPU over %d s at rest, %s (median of %d, ms): bare copy loop %.0f at 60 fps, "
                      "%.0f at 30 fps, match %.0f: %.2fx and %.2fx" %
                      (long - short, name, args.runs, b * 1000, b30 * 1000, g * 1000, g / b,
                       g / b30))

        if "allocations" in only:
            short, long = 2, 6
            frames = (long - short) * 30
            runs = max(3, args.runs // 8)
            for name, denv in displays:
                def per_frame(command):
                    return statistics.median(
                        (allocation_calls(command(long), denv) -
                         allocation_calls(command(short), denv)) / frames for _ in range(runs))
                bare30 = per_frame(lambda t: bare + [str(t), "30"])
                rest = per_frame(lambda t: match("match_at_rest.script", t))
                emotes = per_frame(lambda t: match("emotes_shown.script", t))
                print("allocation calls a frame, %s (median of %d): bare loop at 30 fps %.2f, "
                      "match at rest %.2f, with emotes %.2f" % (name, runs, bare30, rest, emotes))

        if "startup" in only:
            start = [ludo_binary, "--data-dir", data, "--verbose"] + common + [
                "--screenshot", os.path.join(data, "shot.png"), "--screenshot-after", "3"]
            frames = [longest_frame_ms(start, env) for _ in range(args.runs)]
            print("longest frame after the first (median of %d): %.1f ms, max %.1f ms, "
                  "%.2fx the 16.7 ms budget" % (args.runs, statistics.median(frames),
                                                 max(frames), statistics.median(frames) / 16.7))

        if "memory" in only:
            runs = max(5, args.runs // 4)
            bare_kib, match_kib = [], []
            for _ in range(runs):
                bare_kib.append(peak_kib(bare, env))
                match_kib.append(peak_kib(match("emotes_shown.script", 3), env))
            b, g = statistics.median(bare_kib), statistics.median(match_kib)
            print("peak memory (median of %d, MiB): bare %.1f, match with emotes %.1f, %.2fx"
                  % (runs, b / 1024, g / 1024, g / b))
            if args.memory_minutes > 0:
                samples = resident_over(match("emotes_shown.script", 100000), env,
                                        args.memory_minutes)
                print("resident memory over %.0f min with emotes (MiB, every 10 s): first %.1f, "
                      "last %.1f, max %.1f" % (args.memory_minutes, samples[0], samples[-1],
                                               max(samples)))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
