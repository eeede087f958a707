#!/usr/bin/env bash
# Configures a build folder: tools/configure.sh BUILD_DIR [CMake options]. A new folder uses Ninja
# when it is installed and CMAKE_GENERATOR names no other: Ninja starts a target's sources while
# the libraries below it still build, where Make waits. A configured folder keeps its generator.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
generator=()
if [ ! -f "$build/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" "$@" >/dev/null
