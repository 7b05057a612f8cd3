#!/usr/bin/env bash
# Prints what the game does, for comparing two builds: for seeds 1-5 and every match
# mode, the headless autoplay transcript of a whole match from the menu, the full dump
# and the preferences at its end. A change that should not alter behaviour (a move of
# files, a refactor, presentation work) leaves this output byte-identical.
# Usage: behaviour_snapshot.sh [LUDO_BINARY] > snapshot.txt
set -euo pipefail
cd "$(dirname "$0")/../.."
ludo=${1:-build/release/ludo}
for mode in VsAi TwoPlayers ThreePlayers FourPlayers; do
  for seed in 1 2 3 4 5; do
    echo "=== $mode seed $seed"
    printf 'scene "Main Menu"\nclick @op:%s\nwait 0.5\nautoplay 1800\nwait 1\ndump\nprefs\nlog\n' "$mode" |
      "$ludo" --headless --memory-prefs --no-ads --seed "$seed" --script - 2>&1 || echo "exit $?"
  done
done
