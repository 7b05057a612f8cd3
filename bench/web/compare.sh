#!/usr/bin/env bash
# Builds the web game and the bare SDL program, then compares them in headless Chromium
# (see compare.cjs): ./bench/web/compare.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/web/build.sh > /dev/null
NODE_PATH="$(./scripts/web/node_setup.sh | tail -1)" exec node bench/web/compare.cjs \
  build/web/site build/web/bare "${1:-21}" "?no-ads"
