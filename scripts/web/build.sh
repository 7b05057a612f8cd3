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
if [ ! -f "$build/build.ninja" ]; then
  emcmake cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DLUDO_WEB_DEPS="$deps" -DLUDO_WEB_BARE_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    > /dev/null
fi
cmake --build "$build" -j"$web_jobs"
