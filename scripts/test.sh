#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs the whole test suite (the
# soak of 200 autoplay matches among it), then builds the fuzz targets with clang and
# runs each over its corpus for a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --tests
./scripts/configure_preset.sh dev
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev -j"$(nproc)"
mkdir -p build/fuzz
for target in fuzz/*_fuzz.cpp; do
  target=$(basename "$target" _fuzz.cpp)
  log=build/fuzz/$target.log
  if ./scripts/fuzz.sh "$target" -runs="${LUDO_FUZZ_RUNS:-10000}" >"$log" 2>&1; then
    echo "fuzz: $target: $(grep -E '^stat::number_of_executed_units' "$log" | tr -dc 0-9) inputs, no finding"
  else
    tail -n 60 "$log"
    echo "fuzz: $target failed (see $log; the input is in build/fuzz/findings/$target/)"
    exit 1
  fi
done
