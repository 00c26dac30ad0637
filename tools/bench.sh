#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; they print their figures and ratios.
# display_bench runs in an Xvfb of its own at 1280 x 720 (the real window and present path);
# the others run headless.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVEXMOOR_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)"
export SDL_AUDIODRIVER=dummy

xvfb_pid=""
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap stop_xvfb EXIT
# A private X server on a free display number; sets $display once it accepts clients.
display=""
start_xvfb() {
  local n
  for n in $(seq 140 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { display=$n; return 0; }
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  return 1
}

for bench in build-bench/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = display_bench ]; then
    if start_xvfb; then
      DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$bench" "$@"
      stop_xvfb
      xvfb_pid=""
    else
      echo "skipped: no Xvfb could be started"
    fi
  else
    SDL_VIDEODRIVER=dummy "$bench" "$@"
  fi
done
