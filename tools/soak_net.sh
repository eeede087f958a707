#!/usr/bin/env bash
# Soak run of the room server (not in CI): starts korvane-server on a free loopback port, runs
# 64 clients in 8 rooms against it with abrupt drops and rejoins, then reports the clients'
# reliable-call accounting and the server's memory before stopping it.
#   bash tools/soak_net.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
seconds="${1:-60}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j5 --target korvane-server soak_net >/dev/null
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
"$build/soak_net" --address "127.0.0.1:$port" --seconds "$seconds" || status=$?
echo "server: $(grep VmRSS /proc/$server/status), $(grep VmHWM /proc/$server/status)"
echo "server: $(grep -c 'refused' "$log" || true) refusals logged"
kill -TERM "$server"
wait "$server" || true
exit $status
