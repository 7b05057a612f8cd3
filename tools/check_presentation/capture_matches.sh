#!/usr/bin/env bash
# Plays seeds 1-5 of every match mode headless with a given build of the game and
# writes, per run, the autoplay transcript with its log lines, the GameManager dump
# (fields, statics, platform records), with the ads layer on and off,, the preferences and the remaining log. Two
# builds whose captures are equal play the same matches: compare them with diff -r.
#
#   capture_matches.sh BUILD/ludo OUT_DIR [CONTENT_ROOT]
set -euo pipefail
binary=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
root=${3:-$(cd "$here/../.." && pwd)}
mkdir -p "$out"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
for ads in on off; do
for entry in MainMenu "Main Menu"; do
  for mode in VsAi TwoPlayers ThreePlayers FourPlayers; do
    for seed in 1 2 3 4 5; do
      {
        # From the shell's scene the profile savers run first, then the menu is opened.
        if [ "$entry" = MainMenu ]; then echo 'wait 4'; echo 'scene "Main Menu"'; fi
        echo "click @op:$mode"
        echo 'wait 0.5'
        echo 'autoplay 900'
        echo 'dump @GameManager'
        echo 'dump'
        echo 'prefs'
        echo 'log'
      } >"$script"
      name="ads_$ads-${entry// /_}-$mode-seed$seed.txt"
      flags=(--headless --seed "$seed" --memory-prefs --content-root "$root")
      [ "$ads" = off ] && flags+=(--no-ads)
      "$binary" "${flags[@]}" \
        --scene "$entry" --script "$script" 2>&1 | python3 "$here/match_state_only.py" >"$out/$name" ||
        echo "exit $?" >>"$out/$name"
    done
  done
done
done
echo "captured $(ls "$out" | wc -l) runs into $out"
