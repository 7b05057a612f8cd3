#!/usr/bin/env python3
"""Plays N autoplay matches of the real game headless, with random seeds, across every
mode, and checks the board at the end of each:

- the match was decided (no one left to play, the match-over line printed);
- every piece stands within its colour's path: in its base at step 0, else on the
  square of its step count, and its square record names that square ("none" in base);
- each colour's count of pieces home agrees with its pieces;
- no two colours rest together on a square that is not a Star.

A failing match prints its mode and seed (rerun it with --seed-list) and the script
exits 1. Usage: soak.py --binary build/dev/ludo --matches 200 [--jobs 8] [--seed S]
"""
import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys
import tempfile

MODES = ["VsAi", "TwoPlayers", "ThreePlayers", "FourPlayers"]
COLOURS_OF_MODE = {
    "VsAi": ["red", "green"],
    "TwoPlayers": ["red", "green"],
    "ThreePlayers": ["red", "blue", "green"],
    "FourPlayers": ["red", "blue", "green", "yellow"],
}
NUMBER_WORDS = ["One", "Two", "Three", "Four"]
# Longer than any match lasts in game time; autoplay stops once the match is over.
MATCH_SECONDS = 4 * 3600


def script_for(mode):
    return (
        'scene "Main Menu"\n'
        f"click @op:{mode}\n"
        "wait 0.5\n"
        f"autoplay {MATCH_SECONDS}\n"
        "dump\n"
    )


def square_record(statics, colour, piece):
    cap = colour.capitalize()
    word = NUMBER_WORDS[piece]
    return statics.get(f"{cap}Player{word}.{colour}Player{word}ColName")


def check(mode, transcript, dump):
    """Returns the list of what is wrong with the match's end."""
    problems = []
    if "The match is over." not in transcript:
        problems.append("the match was not decided in time")
    objects = dump["objects"]
    games = [o for o in objects if "GameManager" in o["components"]]
    if len(games) != 1:
        return problems + [f"{len(games)} GameManager objects at the end"]
    g = games[0]["components"]["GameManager"]
    if g.get("playerTurn") != "none":
        problems.append(f"the turn is {g.get('playerTurn')!r}, not 'none'")
    positions = {}
    for o in objects:
        positions.setdefault(o["name"], []).append(tuple(round(v, 3) for v in o["position"]))
    by_name = {o["name"]: o for o in objects}
    resting = {}  # position -> set of colours, for pieces off their base
    for colour in COLOURS_OF_MODE[mode]:
        path = g[f"{colour}MovementBlock"]
        home = 0
        for p in range(4):
            who = f"{colour} piece {p + 1}"
            steps = g[f"{colour}Player{p + 1}Steps"]
            piece = by_name.get(g[f"{colour}Player{p + 1}"])
            if piece is None:
                problems.append(f"{who}: no piece object")
                continue
            at = tuple(round(v, 3) for v in piece["position"])
            record = square_record(dump["statics"], colour, p)
            if not 0 <= steps <= len(path):
                problems.append(f"{who}: step count {steps} outside 0..{len(path)}")
                continue
            home += steps == len(path)
            if steps == 0:
                base = tuple(round(v, 3) for v in g[f"{colour}Player{p + 1}Pos"])
                if at != base:
                    problems.append(f"{who}: in base by its steps but stands at {at}, not {base}")
                if record != "none":
                    problems.append(f"{who}: in base but its square record is {record!r}")
                continue
            square = path[steps - 1]
            if at not in positions.get(square, []):
                problems.append(f"{who}: step {steps} is {square!r}, but it stands at {at}")
            if record != square:
                problems.append(f"{who}: stands on {square!r}, its square record is {record!r}")
            resting.setdefault((at, square), set()).add(colour)
        counted = g[f"total{colour.capitalize()}InHouse"]
        if counted != home:
            problems.append(f"{colour} counts {counted} pieces home, {home} are")
    for (at, square), colours in resting.items():
        if len(colours) > 1 and square != "Star" and not square.endswith("House"):
            problems.append(f"{' and '.join(sorted(colours))} rest together on {square!r} at {at}")
    return problems


def play(binary, mode, seed, workdir):
    script = os.path.join(workdir, f"{mode}-{seed}.txt")
    with open(script, "w") as f:
        f.write(script_for(mode))
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:" + os.environ.get("ASAN_OPTIONS", ""))
    run = subprocess.run(
        [binary, "--headless", "--seed", str(seed), "--script", script],
        capture_output=True, text=True, env=env, timeout=600,
    )
    os.remove(script)
    if run.returncode != 0:
        return [f"exit status {run.returncode}: {run.stderr.strip()[-2000:]}"]
    lines = run.stdout.splitlines()
    try:
        dump = json.loads(lines[-1])
    except (IndexError, json.JSONDecodeError):
        return ["no dump at the end of the run"]
    return check(mode, run.stdout, dump)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True)
    ap.add_argument("--matches", type=int, default=200)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--seed", type=int, help="seed of the seeds (default: random)")
    ap.add_argument("--seed-list", help="MODE:SEED,... to replay exactly those matches")
    args = ap.parse_args()

    if args.seed_list:
        matches = [(m, int(s)) for m, s in (x.split(":") for x in args.seed_list.split(","))]
    else:
        master = args.seed if args.seed is not None else random.SystemRandom().randrange(2**32)
        print(f"soak: {args.matches} matches, seeds drawn from {master}", flush=True)
        rng = random.Random(master)
        matches = [(MODES[i % len(MODES)], rng.randrange(1, 2**31)) for i in range(args.matches)]

    failed = 0
    with tempfile.TemporaryDirectory(prefix="ludo-soak-") as workdir:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {pool.submit(play, args.binary, m, s, workdir): (m, s) for m, s in matches}
            for n, done in enumerate(concurrent.futures.as_completed(futures), 1):
                mode, seed = futures[done]
                problems = done.result()
                if problems:
                    failed += 1
                    print(f"FAIL {mode}:{seed}", flush=True)
                    for p in problems:
                        print(f"  {p}", flush=True)
                if n % 500 == 0:
                    print(f"soak: {n} of {len(matches)} played, {failed} failed", flush=True)
    print(f"soak: {len(matches)} matches, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
