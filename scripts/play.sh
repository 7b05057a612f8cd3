#!/usr/bin/env bash
# Installs what building and playing need, builds the release preset's game and starts
# it. With no display, plays a demo match headless and prints its turns as they happen.
# Any options are passed to the game (see: build/release/ludo --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# Without the test packages (setup.sh --tests) the release build leaves out the tests
# and benchmarks, which need them; with them it keeps its preset's settings.
options=()
./scripts/setup.sh --tests --check || options=(-DLUDO_TESTS=OFF -DLUDO_BENCHMARKS=OFF)
./scripts/configure_preset.sh release "${options[@]}"
cmake --build --preset release --target ludo -j"$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/ludo "$@"
fi
echo "No display found: playing a four-player demo match headless."
exec build/release/ludo --headless --scene "Main Menu" --script scripts/demo.script "$@"
