#!/bin/sh
# The render benchmark under a virtual display with Mesa's software GL (no window shows).
# Usage: tools/bench_render.sh [build folder]
set -e
build="${1:-build}"
exec xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 vblank_mode=0 \
  "$build/bench/bench_render_deep_space"
