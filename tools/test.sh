#!/usr/bin/env bash
# Builds everything and runs every test. BUILD_DIR and CMake options may be given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup.sh"
build="${BUILD_DIR:-$root/build}"
jobs="$(nproc)"
bash "$root/tools/configure.sh" "$build" -DKORVANE_WERROR=ON "$@"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
