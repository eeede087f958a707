#!/usr/bin/env bash
# A longer fuzz run of the room service's message decoder than CI gives it (needs clang).
#   bash tools/fuzz_net_decoder.sh [seconds]     (default 600)
# New inputs that reach new code are kept in a scratch corpus; crashes are written to the
# current folder as crash-* files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
work="${FUZZ_DIR:-$root/build-fuzz/net_decoder}"
mkdir -p "$work/corpus"
cp -n "$root"/fuzz/corpus/net_decoder/* "$work/corpus/"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root/src" \
  "$root/fuzz/net_decoder.cpp" \
  "$root"/src/platform/net/{NetValue,WireReader,WireWriter,NetFrame,NetMessages,RejoinToken}.cpp \
  -o "$work/net_decoder"
"$work/net_decoder" -max_total_time="$seconds" -rss_limit_mb=2048 "$work/corpus"
