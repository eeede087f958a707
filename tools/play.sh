#!/usr/bin/env bash
# Builds the game and starts it; arguments go to korvane.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
build="${BUILD_DIR:-$root/build}"
bash "$root/tools/configure.sh" "$build"
cmake --build "$build" -j "$(nproc)" --target korvane
exec "$build/korvane" "$@"
