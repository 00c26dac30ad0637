# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# shellcheck shell=bash disable=SC2034  # $display is read by the scripts that source this
# A private X server for a script's checks, sourced by the scripts that need one:
# start_xvfb SIZE sets $display (":N") once the server accepts clients, stop_xvfb ends it.
# Xvfb picks a free display number itself and writes it to fd 3 only when it is ready, so
# nothing connects before the server listens and two runs at once never share a server.
# -noreset: without it the server resets each time its last client leaves (a short-lived
# helper, a child program), and a client connecting just then fails to reach the display.
xvfb_pid=""
display=""
stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}
start_xvfb() {  # screen size, e.g. 1024x768
  local ready
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1"x24 -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if [ "$(wc -l <"$ready")" -ge 1 ]; then
      display=:$(tr -d '[:space:]' <"$ready")
      rm -f "$ready"
      return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$ready"
  stop_xvfb
  return 1
}
