#!/usr/bin/env bash
# Makes the README's screenshots with the game itself: the first screen, the menu, a
# match in progress, the die rolling (a sequence), a captured piece on its way home,
# the lit panel at each colour's turn, the match-over screen's celebration, the Custom
# match screen and the first scene offering "Resume match", drawn by the software
# renderer without a display (SDL's offscreen driver), at the design resolution.
# Usage: make_screenshots.sh [LUDO_BINARY]
set -euo pipefail
cd "$(dirname "$0")/../.."
ludo=${1:-build/release/ludo}
out=docs/screenshots
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
common=(--memory-prefs --no-ads --seed 7 --window 720x1280 --scene "Main Menu")
"$ludo" "${common[@]}" --screenshot-script tools/make_pictures/menu.script \
  --screenshot "$out/menu.png" --screenshot-after 0.5 >/dev/null
"$ludo" "${common[@]}" --screenshot-script tools/make_pictures/match.script \
  --screenshot "$out/match.png" --screenshot-after 0.8 >/dev/null
"$ludo" "${common[@]}" --screenshot-script tools/make_pictures/match_over.script \
  --screenshot "$out/match-over.png" --screenshot-after 0.5 >/dev/null
"$ludo" "${common[@]}" --screenshot-script tools/make_pictures/custom_match.script \
  --screenshot "$out/custom-match.png" --screenshot-after 0.5 >/dev/null
# The first scene offering "Resume match": a store holding a match saved half-way.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
store="$tmp/store"
mkdir -p "$store"
printf 'match 4 green=easy blue=hard yellow=normal\nautoplay 30\n' |
  "$ludo" --headless --data-dir "$store" --no-ads --seed 2 --script - >/dev/null
"$ludo" --data-dir "$store" --no-ads --seed 7 --window 720x1280 --screenshot "$out/resume.png" \
  --screenshot-after 0.5
"$ludo" --memory-prefs --no-ads --seed 7 --window 720x1280 --scene MainMenu \
  --screenshot "$out/first-screen.png" --screenshot-after 2.5

sheet=tools/make_pictures/picture_sheet.py

# The die tumbling after a roll of five, frame by frame, beside red's panel.
printf 'click @op:TwoPlayers\nwait 0.5\ndie 5\nclick @op:DiceRoll\n' >"$tmp/roll.script"
frames=()
for n in 1 2 3 4 5; do
  after=$(echo "0.02 0.14 0.26 0.4 0.8" | cut -d' ' -f"$n")
  "$ludo" "${common[@]}" --screenshot-script "$tmp/roll.script" \
    --screenshot "$tmp/roll-$n.png" --screenshot-after "$after" >/dev/null
  frames+=("$tmp/roll-$n.png:222,112,156,156")
done
python3 "$sheet" "$out/die-roll.png" --columns 5 "${frames[@]}"

# A captured red piece flying back to its yard (green has just landed on it).
"$ludo" "${common[@]}" --screenshot-script tools/make_pictures/capture.script \
  --screenshot "$out/capture.png" --screenshot-after 0.15 >/dev/null

# Each colour's turn in a four-player match: the turn passes on rolls of two.
quadrants=(red:0,110,360,500 blue:360,110,360,500 yellow:0,680,360,500 green:360,680,360,500)
pieces=()
for k in 0 1 2 3; do
  { printf 'click @op:FourPlayers\nwait 0.5\n'
    for _ in $(seq "$k"); do printf 'die 2\nclick @op:DiceRoll\nwait 1.2\n'; done; } >"$tmp/turn.script"
  "$ludo" "${common[@]}" --screenshot-script "$tmp/turn.script" \
    --screenshot "$tmp/turn-$k.png" --screenshot-after 0.3 >/dev/null
done
# Red, blue, green, yellow to play: top left, top right, bottom right, bottom left.
python3 "$sheet" "$out/turn-panels.png" --columns 2 "$tmp/turn-0.png:${quadrants[0]#*:}" \
  "$tmp/turn-1.png:${quadrants[1]#*:}" "$tmp/turn-3.png:${quadrants[2]#*:}" \
  "$tmp/turn-2.png:${quadrants[3]#*:}"
echo "wrote $out: first-screen, menu, match, die-roll, capture, turn-panels, match-over, custom-match, resume"
