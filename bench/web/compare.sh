#!/usr/bin/env bash
# Builds the web game and the bare SDL program, then compares them in headless Chromium
# (see compare.cjs): ./bench/web/compare.sh [RUNS]
# With "stages" first, the start instead, stage by stage (start_stages.cjs):
# ./bench/web/compare.sh stages [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=bench/web/compare.cjs
if [ "${1:-}" = stages ]; then
  tool=bench/web/start_stages.cjs
  shift
fi
./scripts/web/build.sh > /dev/null
NODE_PATH="$(./scripts/web/node_setup.sh | tail -1)" exec node "$tool" \
  build/web/site build/web/bare "${1:-21}" "?no-ads"
