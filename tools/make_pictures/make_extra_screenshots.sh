#!/usr/bin/env bash
# Screenshots of the player's extras, drawn like make_screenshots.sh: the first match
# (the How to play card), the How to play and settings screens, the Dice panel in
# a match and on the match-over screen, a match with the colour-blind aid on, and the
# keyboard focus on the settings screen.
# Usage: make_extra_screenshots.sh [LUDO_BINARY]   (SCREENSHOT_DIR: where, docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/../.."
ludo=${1:-build/release/ludo}
out=${SCREENSHOT_DIR:-docs/screenshots}
scripts=tools/make_pictures/extras
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
common=(--memory-prefs --no-ads --seed 7 --window 720x1280 --scene "Main Menu")
shot() {  # shot NAME [SCRIPT]
  local extra=()
  [ -n "${2:-}" ] && extra=(--screenshot-script "$2")
  "$ludo" "${common[@]}" "${extra[@]}" --screenshot "$out/$1.png" --screenshot-after 0.5 >/dev/null
  echo "wrote $out/$1.png"
}
shot match-first-start "$scripts/first_match.script"
shot rules "$scripts/rules.script"
shot settings "$scripts/settings.script"
shot dice "$scripts/dice.script"
shot dice-match-over "$scripts/dice_match_over.script"
shot colour-aid "$scripts/colour_aid.script"
shot keyboard-focus "$scripts/keyboard.script"
