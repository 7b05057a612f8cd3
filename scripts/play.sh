#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. With no
# display, plays a demo match headless and prints its turns as they happen.
# Any options are passed to the game (see: build/release/ludo --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/configure_preset.sh release
cmake --build --preset release --target ludo -j"$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/ludo "$@"
fi
echo "No display found: playing a four-player demo match headless."
exec build/release/ludo --headless --scene "Main Menu" --script scripts/demo.script "$@"
