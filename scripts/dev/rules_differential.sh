#!/usr/bin/env bash
# The differential test of the match against the rules at a larger count: every case of
# Matches/RulesDifferential (each mode and seat mix) over SEEDS seeds, in the release
# build's scenario tests (about a third of a second a match).
# Usage: rules_differential.sh [SEEDS]   (100 by default: 700 matches)
set -euo pipefail
cd "$(dirname "$0")/../.."
seeds=${1:-100}
./scripts/configure_preset.sh release
cmake --build --preset release -j"${LUDO_JOBS:-8}" --target test_scenarios >/dev/null
LUDO_DIFFERENTIAL_SEEDS=$seeds build/release/tests/test_scenarios \
  --gtest_filter='Matches/RulesDifferential.*'
