#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Builds the benchmarks in Release and runs each one; they print their figures and ratios.
# display_bench runs in an Xvfb of its own at 1280 x 720 and again at 1920 x 1080 (the real
# window and present path);
# the others run headless, and so does the timedemo of the long committed demo at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEXMOOR_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)"
export SDL_AUDIODRIVER=dummy

# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
trap stop_xvfb EXIT

for bench in build-bench/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = display_bench ]; then
    for size in 1280x720 1920x1080; do
      if start_xvfb "$size"; then
        DISPLAY="$display" SDL_VIDEODRIVER=x11 "$bench" "$@"
        stop_xvfb
      else
        echo "skipped: no Xvfb could be started"
      fi
    done
  else
    SDL_VIDEODRIVER=dummy "$bench" "$@"
  fi
done

# The long committed demo as a timedemo: a whole game to its end, played as fast as it goes
# headless, against the frame floor measured in the same run.
echo "== timedemo tests/demos/late.vxd"
SDL_VIDEODRIVER=dummy DISPLAY= WAYLAND_DISPLAY= build-bench/vexmoor --timedemo tests/demos/late.vxd
