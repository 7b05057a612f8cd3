#!/usr/bin/env python3
"""Records what the game plays during a short scripted match and measures it.

The desktop game runs without a display (SDL's offscreen video) with SDL's `disk`
audio driver, which writes everything the mixer plays to a raw file (44100 Hz,
16-bit stereo, as the game opens its sound). The dice are queued before the window
opens; then mouse clicks at set times, as a person would make them, play this
two-player match: red brings a piece out on a six and runs it with four more sixes
and a five; green brings a piece out on a six and, with a three, lands on red's piece
and sends it home. The radio is paused first, so that only the effects sound (--radio
keeps it playing, to hear the effects over the music; --no-effects then records the
music alone, for comparison).

Then the level is measured in a window after each roll, each move and the capture,
and in the quiet before the first roll, and the figures are printed (and written as
JSON with --json).

  record_match.py [--ludo build/release/ludo] [--out rec.raw] [--radio] [--json FILE]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
from measure_sound import measure  # noqa: E402

DIE = {"red": (300, 190), "green": (420, 1090)}
RED_DICE = [6, 6, 6, 6, 6, 5]
GREEN_DICE = [6, 3]
ROLL_WAIT = 1.3  # the move options come one second after a roll
MOVE_WAIT = 2.6  # a move of six squares takes about two seconds


def scene_positions():
    with open(os.path.join(ROOT, "Assets", "Scenes", "Ludo.json"), encoding="utf-8") as f:
        objects = {o["id"]: o for o in json.load(f)["objects"]}

    def world(oid):
        x = y = 0.0
        while oid:
            o = objects[oid]
            x += o["position"][0]
            y += o["position"][1]
            oid = o.get("parent")
        return x, y

    return world


def plan():
    """The timeline (clicks at window times) and the moments to measure."""
    world = scene_positions()
    steps, events, t = [], [], 1.5
    # Red: out on the first six, then along its path (step count s stands on track s-1).
    red_steps = 0
    for value in RED_DICE:
        steps.append((t, DIE["red"]))
        events.append(("roll", t))
        t += ROLL_WAIT
        at = world("red-1") if red_steps == 0 else world("track-%d" % (red_steps - 1))
        steps.append((t, at))
        events.append(("bring-out" if red_steps == 0 else "move", t))
        red_steps = 1 if red_steps == 0 else red_steps + value
        t += MOVE_WAIT
    # Green: out on a six (its start is track 26), then three squares onto red's piece.
    for n, value in enumerate(GREEN_DICE):
        steps.append((t, DIE["green"]))
        events.append(("roll", t))
        t += ROLL_WAIT
        steps.append((t, world("green-1") if n == 0 else world("track-26")))
        events.append(("bring-out" if n == 0 else "move", t))
        t += MOVE_WAIT if n == 0 else 0
    # The three-square move arrives about a second later and captures.
    events.append(("capture", t + 1.0))
    timeline = "".join("%.2f click %d %d; " % (at, x, y) for at, (x, y) in steps)
    timeline += "%.2f quit" % (t + 3.0)
    return timeline, events


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ludo", default=os.path.join(ROOT, "build", "release", "ludo"))
    parser.add_argument("--out", default=os.path.join(tempfile.gettempdir(), "ludo-match.raw"))
    parser.add_argument("--radio", action="store_true", help="keep the radio playing")
    parser.add_argument("--no-effects", action="store_true",
                        help="sound effects at volume 0 (the radio alone, to compare)")
    parser.add_argument("--json", help="also write the figures to this file")
    args = parser.parse_args()

    timeline, events = plan()
    dice = " ".join(str(v) for v in RED_DICE + GREEN_DICE)
    setup = "click @op:TwoPlayers\nwait 0.5\ndie %s\n" % dice
    if not args.radio:
        setup += "call Radio Pause\n"
    if args.no_effects:
        setup += 'set "Sound Effects" SoundEffects volume 0\n'

    with tempfile.NamedTemporaryFile("w", suffix=".script", delete=False) as f:
        f.write(setup)
        script = f.name
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_RENDER_DRIVER="software",
               SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=args.out, LUDO_TEST_TIMELINE=timeline)
    try:
        subprocess.run([args.ludo, "--memory-prefs", "--no-ads", "--seed", "7", "--window",
                        "720x1280", "--scene", "Main Menu", "--screenshot-script", script],
                       env=env, check=True, stdout=subprocess.DEVNULL, timeout=120)
    finally:
        os.remove(script)

    # Each effect in the 0.35 s after its click (the capture: 0.7 s from about its
    # arrival), and the quiet half second before the first roll.
    windows = [(0.9, 0.5)] + [(at, 0.7 if name == "capture" else 0.35) for name, at in events]
    result = measure(args.out, "44100,2,s16", windows)
    names = ["quiet"] + [name for name, _ in events]
    for name, w in zip(names, result["windows"]):
        w["event"] = name
    print("%s: %.1f s, peak %s dBFS, RMS %s dBFS" % (args.out, result["seconds"],
                                                    result["peak_dbfs"], result["rms_dbfs"]))
    for w in result["windows"]:
        print("  %-9s at %6.2f s: peak %6s dBFS, RMS %6s dBFS" % (w["event"], w["start"],
                                                                  w["peak_dbfs"], w["rms_dbfs"]))
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(result, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
