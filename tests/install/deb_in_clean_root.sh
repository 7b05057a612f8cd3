#!/usr/bin/env bash
# Builds the Debian package (the presets named package, in build/package), installs it with
# apt into a clean Debian 12 root made by debootstrap in a temporary folder, and there,
# from the installed files alone: plays a two-player match headless, shows one desktop
# frame offscreen and checks the profile is kept in the XDG data folder; then purges the
# package and checks nothing of it is left.
#
# Usage: deb_in_clean_root.sh [SOURCE_DIR]
# Building runs as the caller; the root needs root (or sudo without a password). When the
# machine cannot make a root (no root, no mount or chroot), it says why and exits 77,
# which ctest reports as skipped.
#
# The debootstrapped root is kept as a tarball, and the packages apt downloads are kept
# too, in $LUDO_INSTALL_TEST_CACHE (default: ~/.cache/ludo-install-test), by suite: a
# second run neither debootstraps nor downloads again. Every step has its own time limit,
# so a stuck mirror or program fails the test with its name well before ctest's limit.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
self=$here/$(basename "$0")
source_dir=$(cd "${1:-$here/../..}" && pwd)
suite=bookworm
mirror=${LUDO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security_mirror=${LUDO_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
export LUDO_TEST_STARTED=${LUDO_TEST_STARTED:-$(date +%s)}
step() { printf '[%4ds] %s\n' $(($(date +%s) - LUDO_TEST_STARTED)) "$*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

if [ "${LUDO_IN_ROOT_PART:-}" != 1 ]; then
  # ---- the package, built as the caller ----------------------------------------------
  build=$source_dir/build/package
  jobs=$(nproc)
  [ "$jobs" -gt 8 ] && jobs=8
  step "building the release package in $build (the presets named package)"
  mkdir -p "$build"
  cd "$source_dir"
  "$source_dir/scripts/configure_preset.sh" package >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; fail "cmake --preset package"; }
  cmake --build --preset package -j"$jobs" >"$build/build.log" 2>&1 ||
    { tail -50 "$build/build.log"; fail "cmake --build --preset package"; }
  rm -f "$build"/ludo_*.deb
  cpack --preset package >"$build/cpack.log" 2>&1 ||
    { cat "$build/cpack.log"; fail "cpack --preset package"; }
  deb=$(ls "$build"/ludo_*.deb)
  step "made $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -c "$deb" >"$build/contents.txt"
  grep -q '/usr/share/man/man6/ludo.6.gz$' "$build/contents.txt" ||
    fail "the package has no manual page (is help2man installed?)"

  export LUDO_IN_ROOT_PART=1 LUDO_DEB=$deb
  if [ "$(id -u)" -eq 0 ]; then
    exec "$self" "$source_dir"
  elif sudo -n true 2>/dev/null; then
    exec sudo -n --preserve-env=LUDO_IN_ROOT_PART,LUDO_DEB,LUDO_TEST_STARTED,LUDO_INSTALL_TEST_CACHE,LUDO_DEBIAN_MIRROR,LUDO_DEBIAN_SECURITY_MIRROR \
      "$self" "$source_dir"
  fi
  skip "making a Debian root needs root or sudo without a password"
fi

# ---- the clean root, as root -------------------------------------------------------
deb=$LUDO_DEB
command -v debootstrap >/dev/null || fail "debootstrap is missing (scripts/setup.sh installs it)"
cache=${LUDO_INSTALL_TEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ludo-install-test}
tarball=$cache/$suite-minbase.tar
archives=$cache/$suite-apt-archives
mkdir -p "$cache" "$archives/partial"

# Every run holds a lock on its folder while it lives. A run killed by a time limit
# leaves its root mounted; a folder whose lock nobody holds is such a leftover, and goes.
unmount_below() {
  { findmnt -rn -o TARGET | grep "^$1\(/\|\$\)" || true; } | sort -r | while read -r m; do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
}
for old in $(find "${TMPDIR:-/tmp}" -maxdepth 1 -name 'ludo-install-test.*' -mmin +2 2>/dev/null); do
  if flock -n "$old/in-use" true 2>/dev/null; then
    step "removing $old, left by a run that was stopped"
    unmount_below "$old" && rm -rf --one-file-system "$old"
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ludo-install-test.XXXXXX")
exec 7>"$work/in-use"
flock 7
root=$work/root
cleanup() {
  unmount_below "$work" || true
  # Nothing may still be mounted below the folder before it is deleted.
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "left $work in place: something is still mounted below it" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_player() {
  chroot --userspec=player:player "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/player \
    LANG=C.UTF-8 "$@"
}

mkdir "$root"
# In memory when there is room: deleting the root's fifteen thousand files from a busy
# disk took longer than the rest of a warm run.
available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
if [ "${available_kb:-0}" -gt 3000000 ]; then
  mount -t tmpfs -o size=1536m,mode=0755 ludo-root "$root" || true
fi
# One run at a time makes or reads the cached root.
exec 9>"$cache/$suite.lock"
flock 9
if [ -s "$tarball" ]; then
  step "unpacking the cached $suite root ($tarball)"
  tar -C "$root" -xf "$tarball"
else
  step "debootstrapping $suite from $mirror (cached afterwards in $tarball)"
  timeout 300 debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -20 "$work/debootstrap.log"
    grep -qi "permission denied\|operation not permitted" "$work/debootstrap.log" &&
      skip "debootstrap is not permitted on this machine"
    fail "debootstrap $suite"
  }
  tar -C "$root" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
fi
flock -u 9

cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security_mirror $suite-security main
SOURCES
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" || skip "cannot mount /proc in the root"
mount --bind "$archives" "$root/var/cache/apt/archives" || fail "cannot bind the apt cache"

step "installing $(basename "$deb") with apt, its dependencies from $mirror"
cp "$deb" "$root/tmp/ludo.deb"
in_root timeout 120 apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
in_root DEBIAN_FRONTEND=noninteractive timeout 240 apt-get install -y -qq --no-install-recommends \
  /tmp/ludo.deb >>"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log"; fail "apt-get install"; }

step "checking the installed files"
for f in /usr/bin/ludo /usr/bin/ludo-server /usr/lib/systemd/system/ludo-server.service \
  /usr/share/ludo/Assets/Scenes /usr/share/applications/net.ludogame.Ludo.desktop \
  /usr/share/metainfo/net.ludogame.Ludo.metainfo.xml /usr/share/man/man6/ludo.6.gz \
  /usr/share/icons/hicolor/scalable/apps/net.ludogame.Ludo.svg \
  /usr/share/icons/hicolor/48x48/apps/net.ludogame.Ludo.png; do
  [ -e "$root$f" ] || fail "$f is not installed"
done
# The validators again, on the files as installed (they are the build machine's).
desktop-file-validate "$root/usr/share/applications/net.ludogame.Ludo.desktop" ||
  fail "desktop-file-validate on the installed entry"
appstreamcli validate-tree --no-net "$root/usr" >"$work/validate-tree.log" 2>&1 ||
  { cat "$work/validate-tree.log"; fail "appstreamcli validate-tree on the installed files"; }
in_root useradd --create-home player
version=$(as_player timeout 10 ludo --version) || fail "ludo --version"
[ "$version" = "ludo $(dpkg-deb -f "$deb" Version)" ] ||
  fail "ludo --version says \"$version\", the package is $(dpkg-deb -f "$deb" Version)"

as_player timeout 10 ludo-server --help | grep -q "Hosts private online Ludo rooms" || fail "ludo-server --help"

step "playing a two-player match headless from the installed files"
cp "$here/two_player_match.script" "$root/tmp/match.script"
as_player timeout 60 ludo --headless --seed 7 --scene "Main Menu" --script /tmp/match.script \
  >"$work/match.log" 2>&1 || { tail -20 "$work/match.log"; fail "the headless match"; }
grep -q "moves" "$work/match.log" || fail "no piece moved in the headless match"
grep -q "The match is over." "$work/match.log" || fail "the headless match did not end"

step "with no display, ludo points at the installed demo script and notes"
status=0
as_player timeout 20 ludo >"$work/no-display.log" 2>&1 || status=$?
[ "$status" = 3 ] || { cat "$work/no-display.log"; fail "ludo with no display ended with $status, not 3"; }
grep -qF -- '--script /usr/share/ludo/demo.script (see /usr/share/doc/ludo/headless.md)' \
  "$work/no-display.log" || { cat "$work/no-display.log"; fail "no pointer at the installed demo"; }
[ -f "$root/usr/share/ludo/demo.script" ] && [ -f "$root/usr/share/doc/ludo/headless.md" ] ||
  fail "the demo script or the headless runner's notes are not installed"

step "showing a desktop frame offscreen; the profile goes to \$XDG_DATA_HOME/ludo"
as_player XDG_DATA_HOME=/home/player/xdg-data SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software \
  SDL_AUDIODRIVER=dummy timeout 60 ludo --no-ads --window 360x640 --scene "Main Menu" \
  --screenshot /tmp/frame.png --screenshot-after 0.5 >"$work/desktop.log" 2>&1 ||
  { cat "$work/desktop.log"; fail "the desktop frame"; }
[ ! -s "$work/desktop.log" ] || { cat "$work/desktop.log"; fail "the desktop game printed problems"; }
frame=$(file -b "$root/tmp/frame.png")
[[ $frame == "PNG image data, 360 x 640"* ]] || fail "the saved frame is not a 360 x 640 PNG: $frame"
[ -s "$root/home/player/xdg-data/ludo/prefs.sqlite3" ] ||
  fail "no profile in \$XDG_DATA_HOME/ludo/prefs.sqlite3"

step "purging the package"
in_root dpkg-query -L ludo | sort -r >"$work/files"
in_root DEBIAN_FRONTEND=noninteractive timeout 120 apt-get purge -y -qq ludo >>"$work/apt.log" 2>&1 ||
  { tail -30 "$work/apt.log"; fail "apt-get purge ludo"; }
status=$(in_root dpkg-query -W -f='${db:Status-Status}' ludo 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after the purge ludo is \"$status\""
left=()
while read -r f; do
  # Folders that other packages share stay; everything of the game's own must go.
  if [ -e "$root$f" ] && { [ ! -d "$root$f" ] || [[ $f == /usr/share/ludo* || $f == /usr/share/doc/ludo* ]]; }; then
    left+=("$f")
  fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
step "passed"
