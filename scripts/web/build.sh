#!/usr/bin/env bash
# Builds the web version into build/web/site (a folder of static files any web server
# can host) and the bare benchmark program into build/web/bare. Installs what it needs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$here/env.sh"
deps="$("$here/build_deps.sh" | tail -1)"
web_install_packages fonts-dejavu-core fonttools
build="$root/build/web"
# Configured once, and again when the libraries were rebuilt under another key.
if ! grep -qs "^LUDO_WEB_DEPS:PATH=$deps\$" "$build/CMakeCache.txt"; then
  emcmake cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DLUDO_WEB_DEPS="$deps" > /dev/null
fi
cmake --build "$build" -j"$web_jobs"
