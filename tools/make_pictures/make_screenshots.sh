#!/usr/bin/env bash
# Makes the README's screenshots with the game itself: the menu, a match in progress
# and the match-over screen, drawn by the software renderer without a display (SDL's
# offscreen driver), at the design resolution. Usage: make_screenshots.sh [LUDO_BINARY]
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
echo "wrote $out/menu.png $out/match.png $out/match-over.png"
