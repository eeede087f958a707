#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and runs each one over its committed seed corpus for a
# bounded time. FUZZ_SECONDS (default 60) per harness; FUZZ_BUILD_DIR (default build-fuzz);
# names of harnesses as arguments run only those. New inputs go to a scratch folder, so the
# committed corpus stays as it is; a crashing input is kept in FUZZ_BUILD_DIR/findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-5}"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKORVANE_FUZZ=ON -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF \
  -DKORVANE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
targets=()
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
mkdir -p "$build/findings"
status=0
for n in "${names[@]}"; do
  scratch="$(mktemp -d)"
  seeds="$root/fuzz/corpus/$n"
  mkdir -p "$seeds"
  echo "== fuzz $n for ${seconds}s"
  if ! "$build/fuzz/fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$n-" "$scratch" "$seeds" 2>"$build/fuzz-$n.log"; then
    echo "fuzz $n FAILED; see $build/fuzz-$n.log and $build/findings/"
    tail -40 "$build/fuzz-$n.log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz-$n.log" || true
  rm -rf "$scratch"
done
exit $status
