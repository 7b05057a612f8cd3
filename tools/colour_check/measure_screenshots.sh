#!/usr/bin/env bash
# Measures the extras' screenshots (tools/make_pictures/make_extra_screenshots.sh makes
# them): the text contrast of every shown label, and the deuteranopia and protanopia
# simulations of the board with the colour-blind aid on (written beside it). Exits 1 when
# a label falls below 4.5:1. Usage: measure_screenshots.sh [LUDO]   (SCREENSHOT_DIR: where
# the screenshots are, docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/../.."
ludo=${1:-build/release/ludo}
shots=${SCREENSHOT_DIR:-docs/screenshots}
scripts=tools/make_pictures/extras
check=tools/colour_check/colour_check.py
menu=("Assets/Scenes/Main Menu.json" "Assets/Scenes/Main Menu.d/"*.json)
match=(Assets/Scenes/Ludo.json Assets/Scenes/Ludo.d/*.json)
dump=$(mktemp)
trap 'rm -f "$dump"' EXIT
measure() {  # measure SHOT SCRIPT|- SCENE-FILES...
  local shot=$1 script=$2
  shift 2
  { [ "$script" = - ] || cat "$script"; printf 'wait 0.5\ndump\n'; } |
    "$ludo" --headless --memory-prefs --no-ads --seed 7 --scene "Main Menu" --script - |
    grep '^{' | tail -1 >"$dump"
  echo "== $shot"
  local result=0
  python3 "$check" contrast "$shots/$shot.png" "$dump" "$@" >"$dump.out" || result=1
  grep -E "BELOW|lowest" "$dump.out"
  rm -f "$dump.out"
  return $result
}
status=0
measure match-first-start "$scripts/first_match.script" "${match[@]}" || status=1
measure rules "$scripts/rules.script" "${menu[@]}" || status=1
measure settings "$scripts/settings.script" "${menu[@]}" || status=1
measure keyboard-focus "$scripts/keyboard.script" "${menu[@]}" || status=1
measure dice "$scripts/dice.script" "${match[@]}" || status=1
measure dice-match-over "$scripts/dice_match_over.script" "${match[@]}" || status=1
measure colour-aid "$scripts/colour_aid.script" "${match[@]}" || status=1
python3 "$check" simulate "$shots/colour-aid.png"
exit $status
