#!/usr/bin/env bash
# Compares two builds' behaviour snapshots byte for byte, leaving out only what the
# player's extras add (see without_additions.py). Prints a summary of the differences
# (dump_differences.py); exit 1 if any.
# Usage: compare_behaviour.sh OLD_LUDO NEW_LUDO
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
old=$(mktemp) new=$(mktemp)
trap 'rm -f "$old" "$new"' EXIT
"$here/behaviour_snapshot.sh" "$1" | "$here/without_additions.py" >"$old"
"$here/behaviour_snapshot.sh" "$2" | "$here/without_additions.py" >"$new"
if cmp -s "$old" "$new"; then
  echo "same behaviour ($(wc -l <"$new") lines compared)"
else
  "$here/dump_differences.py" "$old" "$new"
  exit 1
fi
