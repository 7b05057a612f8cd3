#!/usr/bin/env bash
# Installs the Debian packages that are missing: by default what building the game,
# playing it and making its Debian package need; with --tests also what the tests,
# benchmarks and fuzz targets need. Runs as root, or through sudo for a normal user.
# Safe to run again.
#
#     setup.sh [--tests] [--check]   --check: install nothing; exit 1 when any is missing
set -euo pipefail
with_tests=0 check=0
for arg in "$@"; do
  case $arg in
    --tests) with_tests=1 ;;
    --check) check=1 ;;
    *) echo "usage: setup.sh [--tests] [--check]" >&2; exit 2 ;;
  esac
done
# Building and playing (and the package: help2man makes its manual page; the room
# server's libraries too).
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libstb-dev
  libgif-dev libsqlite3-dev nlohmann-json3-dev
  fonts-dejavu-core python3 help2man
  libnats-dev
  libboost1.81-dev libssl-dev
)
# Testing: the tests, benchmarks, fuzz targets (clang), the install test and the
# cluster tests' nats-server.
test_packages=(
  clang libclang-rt-14-dev llvm
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth desktop-file-utils appstream debootstrap file
  nats-server
)
[ "$with_tests" -eq 1 ] && packages+=("${test_packages[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
[ "$check" -eq 1 ] && exit 1
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || {
    echo "setup.sh: installing packages needs root: run it as root, or install sudo" >&2
    exit 1
  }
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
