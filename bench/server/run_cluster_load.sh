#!/usr/bin/env bash
# Rooms over several room-server nodes on NATS against the single-node SQLite path, in
# one run: a nats-server with JetStream and NODES `ludo-server --nats` nodes, each with
# its own ludo-load bots playing ROOMS/NODES rooms of four at about one action per room
# per second; then one `ludo-server` on SQLite under one node's share of the load. Each
# process is pinned to a core of its own, everything on loopback. After the cluster's
# window one node (holding ROOMS/NODES rooms) is killed with SIGKILL and the time until
# the others have taken all its rooms over is measured. Prints each run's figures and a
# summary: round trips over all sockets (p50, p99), CPU per action of the nodes and of
# nats-server, the SQLite server's, their ratio, and the take-over time.
#
#   bench/server/run_cluster_load.sh [ROOMS] [NODES] [PAIRS]   (default 10000 4 1)
#
# CORES: the cores to use as a taskset list (default 1-14), handed out from the first:
# NATS_CORES to nats-server (default 1), NODE_CORES to each node (default 1), one to each
# bots' process. LOAD_ARGS adds arguments to every ludo-load (e.g. "--measure 60");
# LEASE_MS sets the nodes' lease (default 9000).
set -euo pipefail
cd "$(dirname "$0")/../.."
rooms=${1:-10000}
nodes=${2:-4}
pairs=${3:-1}
lease_ms=${LEASE_MS:-9000}
mapfile -t cores < <(python3 -c '
import sys
out = []
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    out += range(int(a), int(b or a) + 1)
print("\n".join(map(str, out)))' "${CORES:-1-14}")
nats_cores=${NATS_CORES:-1}
node_cores=${NODE_CORES:-1}
needed=$((nats_cores + nodes * node_cores + nodes))
if ((${#cores[@]} < needed)); then
  echo "run_cluster_load: $needed cores needed (CORES=${CORES:-1-14})" >&2
  exit 2
fi
cores_from() {  # cores_from FIRST COUNT: a taskset list of cores[FIRST..FIRST+COUNT-1]
  local IFS=,
  echo "${cores[*]:$1:$2}"
}
nats_set=$(cores_from 0 "$nats_cores")
node_set() { cores_from $((nats_cores + $1 * node_cores)) "$node_cores"; }
bots_set() { cores_from $((nats_cores + nodes * node_cores + $1)) 1; }
per_node=$((rooms / nodes))
./scripts/configure_preset.sh release >/dev/null
cmake --build --preset release -j4 --target ludo-server ludo-load >/dev/null
bin=build/release
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n "$(ulimit -Hn)"

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_port() {  # wait_port PORT: until it accepts connections
  for _ in $(seq 400); do
    curl -s -o /dev/null "http://127.0.0.1:$1/healthz" && return 0
    sleep 0.05
  done
  echo "run_cluster_load: nothing listens on port $1" >&2
  return 1
}
histogram_p() {  # histogram_p PORT NAME Q: the bucket bound under which a share Q falls
  curl -s "http://127.0.0.1:$1/metrics" | awk -v n="$2_bucket" -v q="$3" '
    index($1, n "{le=") == 1 { split($1, a, "\""); le[++k] = a[2]; c[k] = $2 }
    END { if (k == 0 || c[k] == 0) { print "none"; exit }
          for (i = 1; i <= k; i++) if (c[i] >= q * c[k]) { print le[i]; exit } }'
}
metric() {  # metric PORT NAME
  curl -s "http://127.0.0.1:$1/metrics" | awk -v n="$2" '$1 == n { print $2 }'
}
cpu_of() {  # cpu_of PID: user + system seconds
  awk -v t="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / t }' "/proc/$1/stat"
}
percentiles() {  # percentiles FILE...: p50 p99 of the merged samples
  sort -g "$@" | awk '{ v[NR] = $1 } END { if (NR == 0) { print "0 0"; exit }
    printf "%.2f %.2f\n", v[int(NR * 0.50) + 1], v[int(NR * 0.99) + 1] }'
}
# The steady line's figures of a ludo-load output: actions, server CPU us per action.
actions_of() { awk '/steady: rooms/ { for (i = 1; i <= NF; i++) if ($i == "actions") print $(i + 1) }' "$1"; }
us_per_action_of() { sed -n 's/.*steady: .*(\([0-9.]*\) us per action).*/\1/p' "$1"; }
other_cpu_of() { sed -n "s/.*steady: other processes' CPU \([0-9.]*\) s.*/\1/p" "$1"; }

cluster_run() {  # cluster_run RUN
  local run=$1 dir=$work/cluster$1
  mkdir -p "$dir/nats/ports"
  taskset -c "$nats_set" nats-server -js -a 127.0.0.1 -p -1 -sd "$dir/nats/store" \
    -l "$dir/nats/log" --ports_file_dir "$dir/nats/ports" &
  local nats_pid=$!
  pids+=("$nats_pid")
  local nats_port=
  for _ in $(seq 200); do
    nats_port=$(cat "$dir"/nats/ports/*.ports 2>/dev/null |
      sed -n 's/.*"nats":\["nats:\/\/[^:]*:\([0-9]*\)".*/\1/p') && [ -n "$nats_port" ] && break
    sleep 0.05
  done
  local node_pids=() node_ports=()
  for ((i = 0; i < nodes; i++)); do
    local port
    port=$(free_port)
    taskset -c "$(node_set "$i")" "$bin/ludo-server" --port "$port" --host 127.0.0.1 \
      --nats "nats://127.0.0.1:$nats_port" --node "n$i" \
      --public-url "ws://127.0.0.1:$port/ws" --lease-ms "$lease_ms" \
      --max-sockets-per-address 1000000 --max-rooms 1000000 >"$dir/node$i.log" 2>&1 &
    node_pids+=($!)
    pids+=($!)
    node_ports+=("$port")
  done
  for port in "${node_ports[@]}"; do wait_port "$port"; done
  local bots=()
  for ((i = 0; i < nodes; i++)); do
    # shellcheck disable=SC2086
    taskset -c "$(bots_set "$i")" "$bin/ludo-load" --mode real \
      --port "${node_ports[$i]}" --rooms "$per_node" --server-pid "${node_pids[$i]}" \
      --cost-pid "$nats_pid" --rtts "$dir/rtts$i" ${LOAD_ARGS:-} >"$dir/load$i.log" 2>&1 &
    bots+=($!)
  done
  for b in "${bots[@]}"; do wait "$b"; done
  for ((i = 0; i < nodes; i++)); do
    printf 'node %d since its start: %s commits; snapshot puts p50 <= %s ms, p99 <= %s ms; stream appends p50 <= %s ms, p99 <= %s ms\n' \
      "$i" "$(metric "${node_ports[$i]}" ludo_store_commits_total)" \
      "$(histogram_p "${node_ports[$i]}" ludo_cluster_snapshot_write_ms 0.5)" \
      "$(histogram_p "${node_ports[$i]}" ludo_cluster_snapshot_write_ms 0.99)" \
      "$(histogram_p "${node_ports[$i]}" ludo_cluster_stream_append_ms 0.5)" \
      "$(histogram_p "${node_ports[$i]}" ludo_cluster_stream_append_ms 0.99)"
  done
  local actions=0 node_us=0 nats_cpu=0
  for ((i = 0; i < nodes; i++)); do
    sed "s/^/node $i: /" "$dir/load$i.log"
    local a
    a=$(actions_of "$dir/load$i.log")
    actions=$((actions + a))
    node_us=$(echo "$node_us + $(us_per_action_of "$dir/load$i.log") * $a" | bc -l)
    nats_cpu=$(echo "$nats_cpu + $(other_cpu_of "$dir/load$i.log")" | bc -l)
  done
  read -r p50 p99 < <(percentiles "$dir"/rtts*)
  node_us=$(echo "$node_us / $actions" | bc -l)
  # Each bots' process read nats-server's CPU over its own window (the same seconds).
  local nats_us
  nats_us=$(echo "1000000 * $nats_cpu / $nodes / $actions" | bc -l)
  local rss=0
  for p in "${node_pids[@]}"; do rss=$((rss + $(awk '/VmRSS/ { print $2 }' "/proc/$p/status"))); done

  # Take-over: the first node, idle now with its rooms, killed; the others take them.
  local held taken=0 before=0
  held=$(metric "${node_ports[0]}" ludo_cluster_leases_held)
  for ((i = 1; i < nodes; i++)); do
    before=$((before + $(metric "${node_ports[$i]}" ludo_cluster_takeovers_total)))
  done
  local killed_at
  killed_at=$(date +%s.%N)
  kill -KILL "${node_pids[0]}"
  local took=timeout
  for _ in $(seq 1200); do
    taken=0
    for ((i = 1; i < nodes; i++)); do
      taken=$((taken + $(metric "${node_ports[$i]}" ludo_cluster_takeovers_total)))
    done
    if ((taken - before >= held)); then
      took=$(echo "$(date +%s.%N) - $killed_at" | bc -l)
      break
    fi
    sleep 0.05
  done
  { wait "${node_pids[0]}"; } 2>/dev/null || true
  printf 'cluster run %d: %d rooms on %d nodes, %d sockets, round trip p50 %s ms p99 %s ms; CPU per action: nodes %.1f us, nats-server %.1f us, together %.1f us; nodes RSS %d MB\n' \
    "$run" "$rooms" "$nodes" "$((rooms * 4))" "$p50" "$p99" "$node_us" "$nats_us" \
    "$(echo "$node_us + $nats_us" | bc -l)" "$((rss / 1024))"
  printf 'cluster run %d: take-over of a node holding %s rooms (lease %d ms): %s s from the kill to the last room taken (%d of them)\n' \
    "$run" "$held" "$lease_ms" "$took" "$((taken - before))"
  echo "$node_us $nats_us" >"$work/cluster$run.cost"
  for p in "${node_pids[@]}" "$nats_pid"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${node_pids[@]}" "$nats_pid"; do wait "$p" 2>/dev/null || true; done
}

sqlite_run() {  # sqlite_run RUN: one node's share of the load on one server alone
  local run=$1 dir=$work/sqlite$1
  mkdir -p "$dir"
  taskset -c "$(node_set 0)" "$bin/ludo-server" --port 0 --host 127.0.0.1 --data-dir "$dir/data" \
    --port-file "$dir/port" --max-sockets-per-address 1000000 --max-rooms 1000000 \
    >"$dir/server.log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 200); do [ -s "$dir/port" ] && break; sleep 0.05; done
  # shellcheck disable=SC2086
  taskset -c "$(bots_set 0)" "$bin/ludo-load" --mode real --port "$(cat "$dir/port")" \
    --rooms "$per_node" --server-pid "$pid" --rtts "$dir/rtts" ${LOAD_ARGS:-} >"$dir/load.log" 2>&1
  sed "s/^/sqlite: /" "$dir/load.log"
  read -r p50 p99 < <(percentiles "$dir/rtts")
  local us
  us=$(us_per_action_of "$dir/load.log")
  printf 'sqlite run %d: %d rooms on one server, round trip p50 %s ms p99 %s ms; CPU per action %.1f us\n' \
    "$run" "$per_node" "$p50" "$p99" "$us"
  echo "$us" >"$work/sqlite$run.cost"
  kill -TERM "$pid"
  wait "$pid" || true
}

for run in $(seq "$pairs"); do
  cluster_run "$run"
  sqlite_run "$run"
  read -r node_us nats_us <"$work/cluster$run.cost"
  sqlite_us=$(cat "$work/sqlite$run.cost")
  printf 'pair %d: NATS path per action / SQLite path per action: nodes alone %.2f, nodes and nats-server %.2f\n' \
    "$run" "$(echo "$node_us / $sqlite_us" | bc -l)" "$(echo "($node_us + $nats_us) / $sqlite_us" | bc -l)"
done
