#!/usr/bin/env bash
# Prints what the game does, for comparing two builds: for each seed and every match
# mode, the headless autoplay transcript of a whole match from the menu, the full dump
# and the preferences at its end; with --custom, also custom matches with computer seats
# of every level (two, three and four colours). A change that should not alter
# behaviour (a move of files, a refactor, presentation work) leaves this output
# byte-identical.
# Usage: behaviour_snapshot.sh [--seeds FIRST-LAST] [--custom] [LUDO_BINARY] > snapshot.txt
# (seeds 1-5 by default; the binary build/release/ludo by default)
set -euo pipefail
cd "$(dirname "$0")/../.."
first=1 last=5 custom=0
while [ $# -gt 0 ]; do
  case $1 in
    --seeds) first=${2%-*} last=${2#*-}; shift 2 ;;
    --custom) custom=1; shift ;;
    *) break ;;
  esac
done
ludo=${1:-build/release/ludo}
run() {  # run SEED SCRIPT
  printf '%s' "$2" | "$ludo" --headless --memory-prefs --no-ads --seed "$1" --script - 2>&1 ||
    echo "exit $?"
}
end=$'autoplay 1800\nwait 1\ndump\nprefs\nlog\n'
for mode in VsAi TwoPlayers ThreePlayers FourPlayers; do
  for seed in $(seq "$first" "$last"); do
    echo "=== $mode seed $seed"
    run "$seed" $'scene "Main Menu"\nclick @op:'"$mode"$'\nwait 0.5\n'"$end"
  done
done
[ "$custom" = 1 ] || exit 0
customs=("2 red=easy green=hard" "2 red=normal green=easy" "2 green=hard"
         "3 red=hard blue=normal yellow=easy" "3 blue=easy"
         "4 red=easy blue=normal green=hard yellow=easy" "4 red=hard green=normal")
for match in "${customs[@]}"; do
  for seed in $(seq "$first" "$last"); do
    echo "=== match $match seed $seed"
    run "$seed" "match $match"$'\n'"$end"
  done
done
