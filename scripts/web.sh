#!/usr/bin/env bash
# Builds the web version of the game and serves it until stopped: on
# http://127.0.0.1:PORT/ (default 8080), or with --lan on every network of this machine,
# printing the address to open on a phone on the same network. The built site,
# build/web/site, is static: any web server can host it. With --rooms the room server
# (ludo-server --site, built with the release preset) serves the site and the rooms of
# "Play with friends" on the same port, its rooms kept in build/web/rooms.
#
#     ./scripts/web.sh [--lan] [--rooms] [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
rooms=0
for arg in "$@"; do
  case $arg in
    --lan) host=0.0.0.0 ;;
    --rooms) rooms=1 ;;
    *[!0-9]* | '') echo "usage: web.sh [--lan] [--rooms] [PORT]" >&2; exit 2 ;;
    *) port=$arg ;;
  esac
done
echo "Building the web version (the first build also fetches and builds its libraries)"
./scripts/web/build.sh
source scripts/web/env.sh
web_install_packages nodejs
if [ "$rooms" = 1 ]; then
  echo "Building the room server"
  options=()
  ./scripts/setup.sh --tests --check || options=(-DLUDO_TESTS=OFF -DLUDO_BENCHMARKS=OFF)
  ./scripts/configure_preset.sh release "${options[@]}"
  cmake --build --preset release --target ludo-server -j"$(nproc)"
  echo "serving http://127.0.0.1:$port/ with its rooms"
  if [ "$host" = 0.0.0.0 ]; then
    for address in $(hostname -I 2>/dev/null); do
      case $address in *:*) ;; *) echo "on a phone on the same network, open http://$address:$port/" ;; esac
    done
  fi
  exec build/release/ludo-server --site build/web/site --host "$host" --port "$port" \
    --data-dir build/web/rooms
fi
exec node scripts/web/serve.cjs build/web/site "$port" "$host"
