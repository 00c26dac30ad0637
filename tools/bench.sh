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

xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
# A private X server; sets $display once it accepts clients. Xvfb picks a free display number
# itself and writes it to fd 3 when ready. -noreset: without it the server resets each time
# its last client leaves (every child of display_bench), and the next child may find it
# resetting.
display=""
start_xvfb() {  # screen size
  local ready
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1"x24 -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if [ "$(wc -l <"$ready")" -ge 1 ]; then
      display=$(tr -d '[:space:]' <"$ready")
      rm -f "$ready"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$ready"
  stop_xvfb
  xvfb_pid=""
  return 1
}

for bench in build-bench/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = display_bench ]; then
    for size in 1280x720 1920x1080; do
      if start_xvfb "$size"; then
        DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$bench" "$@"
        stop_xvfb
        xvfb_pid=""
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
