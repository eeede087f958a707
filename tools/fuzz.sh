#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and runs each one over its committed seed corpus for a
# bounded time. FUZZ_SECONDS (default 60) per harness; FUZZ_BUILD_DIR (default build-fuzz); a
# folder already configured with KORVANE_FUZZ=ON (such as CI's sanitizer build) is used as it is.
# FUZZ_JOBS (default: all of them) harnesses run side by side: each runs for its set time however
# many share the CPUs, so all at once takes the least time. Names of harnesses as arguments run
# only those. New inputs go to a scratch folder, so the committed corpus stays as it is; a
# crashing input is kept in FUZZ_BUILD_DIR/findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-}"
if ! grep -qs '^KORVANE_FUZZ:BOOL=ON' "$build/CMakeCache.txt"; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF \
    -DKORVANE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
[ -n "$jobs" ] || jobs=${#names[@]}
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
mkdir -p "$build/findings"

# One harness: its log in $build/fuzz-<name>.log, its status in $build/fuzz-<name>.status.
run_one() {
  local n="$1" scratch seeds rc=0
  scratch="$(mktemp -d)"
  seeds="$root/fuzz/corpus/$n"
  mkdir -p "$seeds"
  "$build/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$n-" "$scratch" "$seeds" \
    >"$build/fuzz-$n.log" 2>&1 || rc=$?
  echo "$rc" >"$build/fuzz-$n.status"
  rm -rf "$scratch"
}

# Side by side, at most $jobs at a time; each still gets its full time.
echo "== fuzz ${names[*]}: ${seconds}s each, $jobs at a time"
running=0
for n in "${names[@]}"; do
  rm -f "$build/fuzz-$n.status"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$n" &
  running=$((running + 1))
done
wait

status=0
for n in "${names[@]}"; do
  rc="$(cat "$build/fuzz-$n.status" 2>/dev/null || echo missing)"
  if [ "$rc" != 0 ]; then
    echo "fuzz $n FAILED ($rc); see $build/fuzz-$n.log and $build/findings/"
    tail -40 "$build/fuzz-$n.log"
    status=1
  fi
  echo "fuzz $n: $(grep -hoE "stat::(number_of_executed_units|peak_rss_mb): *[0-9]+" "$build/fuzz-$n.log" | tr '\n' ' ')"
done
exit $status
