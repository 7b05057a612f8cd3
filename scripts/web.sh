#!/usr/bin/env bash
# Builds the web version of the game and serves it on http://127.0.0.1:PORT/ (default
# 8080) until stopped. The built site, build/web/site, is static: any web server can host it.
#
#     ./scripts/web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web/build.sh
source scripts/web/env.sh
web_install_packages nodejs
exec node scripts/web/serve.cjs build/web/site "${1:-8080}"
