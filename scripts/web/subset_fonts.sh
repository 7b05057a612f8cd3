#!/usr/bin/env bash
# Cuts Debian's DejaVu Sans (regular and bold) down to the characters the web game can
# show: Latin with its extensions, Greek, Cyrillic, punctuation, currency, arrows and
# common symbols (the game's own texts are all ASCII; the rest is for names players
# type). Hinting is kept, so text looks as on the desktop. Writes FOLDER/DejaVuSans.ttf
# and FOLDER/DejaVuSans-Bold.ttf.
set -euo pipefail
out="${1:?usage: subset_fonts.sh FOLDER}"
mkdir -p "$out"
characters="U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-04FF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2600-26FF,U+FFFD"
for font in DejaVuSans DejaVuSans-Bold; do
  pyftsubset "/usr/share/fonts/truetype/dejavu/$font.ttf" --unicodes="$characters" \
    --layout-features='*' --output-file="$out/$font.ttf" 2> >(grep -v "FFTM NOT subset" >&2)
done
