# Sourced by the web scripts: the toolchain's environment and the cache folders.
# Debian's emscripten runs its tools with the system python and node.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
web_cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/ludo-web"
web_jobs=8
[ "$(nproc)" -lt "$web_jobs" ] && web_jobs="$(nproc)"

# Installs the Debian packages given that are not installed yet.
web_install_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
