#!/usr/bin/env bash
# Builds the web version of the game and serves it until stopped: on
# http://127.0.0.1:PORT/ (default 8080), or with --lan on every network of this machine,
# printing the address to open on a phone on the same network. The built site,
# build/web/site, is static: any web server can host it.
#
#     ./scripts/web.sh [--lan] [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
for arg in "$@"; do
  case $arg in
    --lan) host=0.0.0.0 ;;
    *[!0-9]* | '') echo "usage: web.sh [--lan] [PORT]" >&2; exit 2 ;;
    *) port=$arg ;;
  esac
done
echo "Building the web version (the first build also fetches and builds its libraries)"
./scripts/web/build.sh
source scripts/web/env.sh
web_install_packages nodejs
exec node scripts/web/serve.cjs build/web/site "$port" "$host"
