#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, if missing.
# Runs as root, or through sudo for a normal user. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev llvm
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libstb-dev
  libgif-dev libsqlite3-dev nlohmann-json3-dev
  libnats-dev nats-server
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-dejavu-core xvfb xauth
  help2man desktop-file-utils appstream debootstrap file
  clang libclang-rt-14-dev python3
  libboost1.81-dev libssl-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
