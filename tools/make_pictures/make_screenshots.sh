#!/usr/bin/env bash
# Makes the README's screenshots with the game itself: the menu, a match in progress,
# the match-over screen, the Custom match screen and the first scene offering "Resume
# match", drawn by the software renderer without a display (SDL's offscreen driver), at
# the design resolution. Usage: make_screenshots.sh [LUDO_BINARY]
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
  --screenshot "$out/match.png" --screenshot-after 0.5 >/dev/null
"$ludo" "${common[@]}" --screenshot-script tools/make_pictures/match_over.script \
  --screenshot "$out/match-over.png" --screenshot-after 0.5 >/dev/null
"$ludo" "${common[@]}" --screenshot-script tools/make_pictures/custom_match.script \
  --screenshot "$out/custom-match.png" --screenshot-after 0.5 >/dev/null
# The first scene offering "Resume match": a store holding a match saved half-way.
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
printf 'match 4 green=easy blue=hard yellow=normal\nautoplay 30\n' |
  "$ludo" --headless --data-dir "$store" --no-ads --seed 2 --script - >/dev/null
"$ludo" --data-dir "$store" --no-ads --seed 7 --window 720x1280 --screenshot "$out/resume.png" \
  --screenshot-after 0.5
echo "wrote $out/menu.png $out/match.png $out/match-over.png $out/custom-match.png $out/resume.png"
