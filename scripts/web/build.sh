#!/usr/bin/env bash
# Builds the web version into build/web/site (a folder of static files any web server
# can host) and the bare benchmark program into build/web/bare. Installs what it needs.
#     build.sh [TARGET...]   other targets of the web build instead, e.g. web_unit_tests
#                            (the game's unit tests for node, tests/web/run_unit_tests.sh)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/env.sh"
# build_deps.sh prints its progress, then the libraries' prefix on its last line: the
# progress is passed on as it comes (a first build fetches and compiles them for minutes).
deps="$("$here/build_deps.sh" |
  awk 'NR > 1 { print prev > "/dev/stderr"; fflush("/dev/stderr") } { prev = $0 } END { print prev }')"
web_install_packages fonts-dejavu-core fonttools
build="$root/build/web"
tests=()
if [ $# -gt 0 ]; then
  web_install_packages googletest  # its sources, built with the web toolchain
  tests=(-DLUDO_WEB_TESTS=ON)
fi
# Configured once, again when the libraries were rebuilt under another key, and once
# more the first time the unit tests are asked for.
if ! grep -qs "^LUDO_WEB_DEPS:PATH=$deps\$" "$build/CMakeCache.txt" ||
   { [ $# -gt 0 ] && ! grep -qs "^LUDO_WEB_TESTS:BOOL=ON\$" "$build/CMakeCache.txt"; }; then
  echo "Configuring the web build in $build" >&2
  emcmake cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DLUDO_WEB_DEPS="$deps" "${tests[@]}" > /dev/null
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build" -j"$web_jobs" "${targets[@]}"
