#!/usr/bin/env bash
# Builds the game's unit tests with the web toolchain (build/web, beside the site) and
# runs them under node through ctest, leaving out the few listed in node_skips.txt (each
# with its reason: they need a child process, or files node cannot give).
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build
./scripts/web/build.sh web_unit_tests > build/web-unit-tests-build.log 2>&1 ||
  { tail -40 build/web-unit-tests-build.log >&2; exit 1; }
skips="$(sed -e 's/#.*//' -e 's/[[:space:]]*$//' tests/web/node_skips.txt | grep -v '^$' | paste -sd'|')"
echo "Left out under node (tests/web/node_skips.txt): $skips"
source scripts/web/env.sh
exec ctest --test-dir build/web -j"$web_jobs" --timeout 600 --output-on-failure -E "$skips"
