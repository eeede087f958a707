#!/usr/bin/env bash
# Soak of several room servers sharing one lobby (not in CI): starts redis-server and four
# korvane-server processes on free loopback ports, runs 256 clients in 32 rooms spread over
# them with streams, calls, and leaves and joins across servers (tools/soak_lobby.cpp), then
# reports each server's resident memory and CPU and Redis's operations per second.
#   bash tools/soak_lobby.sh [seconds] [servers] [clients] [rooms] [heartbeat seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
seconds="${1:-60}"
count="${2:-4}"
clients="${3:-256}"
rooms="${4:-32}"
heartbeat="${5:-1}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j3 --target korvane-server soak_lobby >/dev/null
work="$(mktemp -d)"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
redis_port="$(free_port)"
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no >"$work/redis.log" 2>&1 &
redis=$!
pids+=("$redis")
for _ in $(seq 50); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.1; done
addresses=""
servers=()
ttl="$(python3 -c "print(3 * $heartbeat)")"
for i in $(seq "$count"); do
  : >"$work/server$i.log"
  "$build/korvane-server" --port 0 --max-players 16 --redis "127.0.0.1:$redis_port" \
    --lobby-heartbeat "$heartbeat" --lobby-ttl "$ttl" >"$work/server$i.log" 2>&1 &
  servers+=("$!")
  pids+=("$!")
  port=""
  for _ in $(seq 50); do
    port="$(sed -n 's/^korvane-server listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/server$i.log")"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "server $i did not start"; cat "$work/server$i.log"; exit 1; }
  addresses="$addresses${addresses:+,}127.0.0.1:$port"
done
ticks="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
declare -A cpu0
declare -A report
for p in "${servers[@]}"; do cpu0[$p]="$(cpu "$p")"; done
ops0="$(redis-cli -p "$redis_port" info stats | sed -n 's/^total_commands_processed:\([0-9]*\).*/\1/p')"
start="$(date +%s.%N)"
status=0
"$build/soak_lobby" --addresses "$addresses" --seconds "$seconds" --clients "$clients" --rooms "$rooms" \
  --heartbeat "$heartbeat" || status=$?
elapsed="$(python3 -c "import time; print(time.time() - $start)")"
ops1="$(redis-cli -p "$redis_port" info stats | sed -n 's/^total_commands_processed:\([0-9]*\).*/\1/p')"
i=0
for p in "${servers[@]}"; do
  i=$((i + 1))
  kill -0 "$p" 2>/dev/null || { echo "lobby soak: FAILED: server $i exited"; status=1; continue; }
  used="$(( $(cpu "$p") - ${cpu0[$p]} ))"
  report[$i]="server $i: $(grep VmRSS /proc/$p/status | tr -s ' \t' ' '), $(grep VmHWM /proc/$p/status | tr -s ' \t' ' '), CPU $(python3 -c "print(f'{100 * $used / $ticks / $elapsed:.1f}')")% of a core"
done
echo "redis: $(python3 -c "print(f'{($ops1 - $ops0) / $elapsed:.0f}')") commands a second over ${elapsed%.*} s," \
  "$(redis-cli -p "$redis_port" info memory | sed -n 's/^used_memory_human:\(.*\)\r$/\1/p') used"
for p in "${servers[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
wait "${servers[@]}" 2>/dev/null || true
for i in $(seq "$count"); do
  echo "${report[$i]:-server $i: gone}, $(sed -n 's/^korvane-server: \(.*sent to other servers.*\)$/\1/p' "$work/server$i.log")"
done
exit $status
