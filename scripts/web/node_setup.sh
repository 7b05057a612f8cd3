#!/usr/bin/env bash
# Installs what the browser tests and benchmarks drive Chromium with: Debian's chromium
# and puppeteer-core 24 (the last major version that runs on Debian's node) from npm,
# into the cache outside the source tree. Prints the node_modules folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"
web_install_packages chromium nodejs
# npm comes with some builds of node; Debian packages it apart.
command -v npm > /dev/null || web_install_packages npm
modules="$web_cache_root/node"
if [ ! -f "$modules/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$modules"
  # The browser is Debian's: puppeteer-core downloads none.
  npm install --prefix "$modules" --no-audit --no-fund --loglevel=error puppeteer-core@24 >&2
fi
echo "$modules/node_modules"
