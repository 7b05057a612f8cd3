#!/usr/bin/env bash
# Builds the C libraries the web build links (SDL2, freetype, SDL2_ttf, SDL2_image,
# SDL2_mixer, giflib, SQLite) with Debian's emscripten from Debian's source packages,
# into a cache outside the source tree. A second run finds them there and does nothing.
# Prints the cache's install prefix on its last line.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"

# Upstream versions expected from bookworm's source packages.
versions="libsdl2=2.26.5 freetype=2.12.1 libsdl2-ttf=2.20.1 libsdl2-image=2.6.3 libsdl2-mixer=2.6.2 giflib=5.2.1 sqlite3=3.40.1"
web_install_packages emscripten cmake ninja-build dpkg-dev tcl make xz-utils ca-certificates
key="$( (echo "$versions"; emcc --version | head -1; cat "$here/build_deps.sh" "$here/deps/CMakeLists.txt") | sha256sum | cut -c1-16)"
prefix="$web_cache_root/deps-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$web_cache_root/work-$key"
rm -rf "$work" && mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
# A private source list, so the machine's own apt configuration is left as it is.
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  > "$work/apt/sources.list"
apt_private=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
             -o APT::Sandbox::User=root)
echo "Fetching source packages: $versions"
apt-get "${apt_private[@]}" -qq update
names=()
for entry in $versions; do names+=("${entry%%=*}"); done
(cd "$work/src" && apt-get "${apt_private[@]}" -qq source "${names[@]}" > ../source.log 2>&1) || {
  cat "$work/source.log" >&2
  exit 1
}
srcdir() {  # the unpacked folder of a source package at the expected upstream version
  local name="$1" version="$2" dir
  dir="$(find "$work/src" -maxdepth 1 -type d -name "${name}-${version}*" | head -1)"
  [ -n "$dir" ] || { echo "build_deps: no ${name} ${version} in the source packages" >&2; exit 1; }
  echo "$dir"
}
declare -A dir
for entry in $versions; do dir[${entry%%=*}]="$(srcdir "${entry%%=*}" "${entry#*=}")"; done

# SQLite's source package is its full tree: make the single-file amalgamation natively.
echo "Making the SQLite amalgamation"
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "${dir[sqlite3]}/configure" --disable-tcl > configure.log 2>&1 \
  && make -j"$web_jobs" sqlite3.c > make.log 2>&1) || { tail -20 "$work/sqlite/"*.log >&2; exit 1; }

echo "Building the libraries for the browser"
rm -rf "$prefix.tmp"
emcmake cmake -G Ninja -S "$here/deps" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix.tmp" \
  -DSDL2_SRC="${dir[libsdl2]}" -DFREETYPE_SRC="${dir[freetype]}" -DTTF_SRC="${dir[libsdl2-ttf]}" \
  -DIMAGE_SRC="${dir[libsdl2-image]}" -DMIXER_SRC="${dir[libsdl2-mixer]}" -DGIF_SRC="${dir[giflib]}" \
  -DSQLITE_AMALGAMATION="$work/sqlite" > "$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j"$web_jobs" > "$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" > /dev/null
touch "$prefix.tmp/.complete"
rm -rf "$prefix" && mv "$prefix.tmp" "$prefix"
rm -rf "$work"
echo "$prefix"
