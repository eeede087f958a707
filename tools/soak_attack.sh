#!/usr/bin/env bash
# Attack soak of the room server: starts korvane-server on a free loopback port, runs an honest
# client in its own room through cycles of quiet and attack (tools/soak_net_attack.cpp), and
# fails when the honest round trip's p50 or p95 under attack is more than twice the quiet one,
# the server's peak memory passes the budget or the server exits. The default is the short form
# CI runs (4 cycles of 2 s quiet and 4 s attack: about 30 s once built).
#   bash tools/soak_attack.sh [attack seconds] [quiet seconds] [cycles] [memory budget, MB]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
attack="${1:-4}"
quiet="${2:-2}"
cycles="${3:-4}"
budget="${4:-256}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j5 --target korvane-server soak_net_attack >/dev/null
log="$(mktemp)"
"$build/korvane-server" --port 0 >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
port=""
for _ in $(seq 50); do
  port="$(sed -n 's/^korvane-server listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$log")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the server did not start"; cat "$log"; exit 1; }
status=0
"$build/soak_net_attack" --address "127.0.0.1:$port" --server-pid "$server" --cycles "$cycles" \
  --quiet-seconds "$quiet" --attack-seconds "$attack" --budget-mb "$budget" || status=$?
if ! kill -0 "$server" 2>/dev/null; then
  echo "attack soak: FAILED: the server exited"; tail -20 "$log"; exit 1
fi
echo "server: $(wc -l <"$log") log lines, $(grep -c 'refused' "$log" || true) refusals logged," \
  "$(grep -c 'more lines about peers not logged' "$log" || true) budget notes"
if grep -q $'\x1b' "$log"; then echo "attack soak: FAILED: a control character reached the log"; status=1; fi
kill -TERM "$server"
wait "$server" || true
exit $status
