#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs the whole test suite, then
# builds the fuzz targets with clang and runs each for a short, fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev -j"$(nproc)"
./scripts/fuzz.sh all 2000
