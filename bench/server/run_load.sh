#!/usr/bin/env bash
# The room server's load test against its floor, in one run: ludo-server and
# bare-ws-server each under the same load of ludo-load bots, alternately, the server
# pinned to one core and the bots to another, on loopback. Prints each run's figures,
# whether the load test's bounds were met, and at the end the medians over the pairs
# with the server's CPU per action as a ratio to the floor's; exits 1 when a bound was
# not met in some run.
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
# LOAD_NICE (e.g. -5, as root) runs both servers and the bots ahead of other work on
# their cores: on a shared machine, pinning does not keep other processes off them.
niceness=${LOAD_NICE:-0}
./scripts/configure_preset.sh release >/dev/null
cmake --build --preset release -j4 --target ludo-server ludo-load bare-ws-server >/dev/null
bin=build/release
work=$(mktemp -d)
status=0
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

start() {  # start NAME ARGS...: the server on its core, its port in $port
  rm -f "$work/port"
  nice -n "$niceness" taskset -c "$server_core" "$@" --port-file "$work/port" >"$work/server.log" 2>&1 &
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
  nice -n "$niceness" taskset -c "$bots_core" "$bin/ludo-load" --mode real --port "$port" --rooms "$rooms" \
    --server-pid "$pid" --storm --flood --check-bounds ${LOAD_ARGS:-} | tee -a "$work/figures" || status=1
  stop
  start "$bin/bare-ws-server"
  # shellcheck disable=SC2086
  nice -n "$niceness" taskset -c "$bots_core" "$bin/ludo-load" --mode bare --port "$port" --rooms "$rooms" \
    --server-pid "$pid" ${LOAD_ARGS:-} | tee -a "$work/figures"
  stop
done
# The medians of the steady phases (p99, CPU per action, memory per socket) over the pairs.
awk '
  function median(list, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && list[j-1] > list[j]; j--) {
      t = list[j]; list[j] = list[j-1]; list[j-1] = t }
    return n % 2 ? list[(n+1)/2] : (list[n/2] + list[n/2+1]) / 2 }
  / steady: rooms/ {
    m = $1; n[m]++
    match($0, /p99 [0-9.]+/); p99[m, n[m]] = substr($0, RSTART+4, RLENGTH-4)
    match($0, /\([0-9.]+ us per action/); us[m, n[m]] = substr($0, RSTART+1, RLENGTH-15) + 0
    match($0, /\([0-9.]+ KB per socket/); kb[m, n[m]] = substr($0, RSTART+1, RLENGTH-15) + 0 }
  END {
    for (m in n) {
      for (i = 1; i <= n[m]; i++) { a[i] = p99[m, i]; b[i] = us[m, i]; c[i] = kb[m, i] }
      mp[m] = median(a, n[m]); mu[m] = median(b, n[m]); mk[m] = median(c, n[m]) }
    for (m in n) printf "median of %d %s steady phases: p99 %.2f ms, %.1f us of server CPU per action, %.2f KB per socket\n", n[m], m, mp[m], mu[m], mk[m]
    if (mu["bare"] > 0) printf "server CPU per action: %.2f x the floor\n", mu["real"] / mu["bare"] }
' "$work/figures"
exit "$status"
