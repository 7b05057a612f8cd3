#!/usr/bin/env bash
# Builds the web game (libraries cached outside the tree) and plays it in headless
# Chromium on a phone-sized viewport (tests/web/*.test.cjs, node's test runner).
# Screenshots of the phone view go to build/web/screenshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build
./scripts/web/build.sh > build/web-build.log 2>&1 || { tail -40 build/web-build.log >&2; exit 1; }
modules="$(./scripts/web/node_setup.sh | tail -1)"
export NODE_PATH="$modules" LUDO_WEB_SITE="$PWD/build/web/site" LUDO_WEB_BUILD="$PWD/build/web" \
  LUDO_WEB_SHOTS="$PWD/build/web/screenshots"
# One file at a time: each drives its own browser, and timings must not be squeezed.
exec timeout 900 node --test --test-concurrency=1 tests/web/
