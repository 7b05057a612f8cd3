#!/usr/bin/env bash
# Builds the web game and the room server (dev preset), then measures in headless
# Chromium the time from a tap of Roll on one phone page to the die starting to tumble
# on another, against the server's own round trip (see friends_roll.cjs):
#   ./bench/web/friends_roll.sh [SAMPLES]
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/web/build.sh > /dev/null
cmake --build --preset dev --target ludo ludo-server -j4 > /dev/null
NODE_PATH="$(./scripts/web/node_setup.sh | tail -1)" exec node bench/web/friends_roll.cjs \
  build/dev/ludo build/dev/ludo-server build/web/site "${1:-15}"
