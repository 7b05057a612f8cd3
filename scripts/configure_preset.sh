#!/usr/bin/env bash
# Configures a CMake preset (dev, release, package, fuzz) quietly. A build folder that an
# older checkout configured with another generator than the preset's (Unix Makefiles,
# before the presets named Ninja) is configured afresh instead of failing.
#
#   scripts/configure_preset.sh PRESET [-DNAME=VALUE...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
cache=build/$preset/CMakeCache.txt
fresh=()
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  fresh=(--fresh)
fi
cmake --preset "$preset" "${fresh[@]}" "$@" >/dev/null
