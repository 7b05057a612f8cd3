#!/usr/bin/env bash
# The room server's load test against its floor, in one run: ludo-server and
# bare-ws-server each under the same load of ludo-load bots, alternately, the server
# pinned to one core and the bots to another, on loopback. Prints each run's figures.
#
#   bench/server/run_load.sh [ROOMS] [PAIRS]      (default 4000 rooms, 3 pairs of runs)
#
# Builds the release preset's ludo-server, ludo-load and bare-ws-server first.
# LOAD_ARGS adds arguments to ludo-load (e.g. "--measure 60"); SERVER_ARGS to ludo-server
# (e.g. "--sync-every-commit").
set -euo pipefail
cd "$(dirname "$0")/../.."
rooms=${1:-4000}
pairs=${2:-3}
server_core=${SERVER_CORE:-0}
bots_core=${BOTS_CORE:-1}
./scripts/configure_preset.sh release >/dev/null
cmake --build --preset release -j8 --target ludo-server ludo-load bare-ws-server >/dev/null
bin=build/release
work=$(mktemp -d)
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

start() {  # start NAME ARGS...: the server on its core, its port in $port
  rm -f "$work/port"
  taskset -c "$server_core" "$@" --port-file "$work/port" >"$work/server.log" 2>&1 &
  pid=$!
  for _ in $(seq 200); do [ -s "$work/port" ] && break; sleep 0.05; done
  port=$(cat "$work/port")
}
stop() { kill -TERM "$pid"; wait "$pid" || true; pid=; }

for run in $(seq "$pairs"); do
  rm -rf "$work/data"
  # shellcheck disable=SC2086
  start "$bin/ludo-server" --port 0 --host 127.0.0.1 --data-dir "$work/data" \
    --max-sockets-per-address 1000000 --max-rooms 1000000 ${SERVER_ARGS:-}
  # shellcheck disable=SC2086
  taskset -c "$bots_core" "$bin/ludo-load" --mode real --port "$port" --rooms "$rooms" \
    --server-pid "$pid" --storm --flood ${LOAD_ARGS:-}
  stop
  start "$bin/bare-ws-server"
  # shellcheck disable=SC2086
  taskset -c "$bots_core" "$bin/ludo-load" --mode bare --port "$port" --rooms "$rooms" \
    --server-pid "$pid" ${LOAD_ARGS:-}
  stop
done
