#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The Windows build's checks, run under Wine with Xvfb when `wine` and the MinGW-w64 compiler
# are both installed (this script installs neither; without them it says so and passes).
# Builds build-windows/ with tools/build-windows.sh, then in a fresh Wine prefix: --version and
# --help answer, --verify passes every committed demo, the window opens and shows a frame
# (a screenshot that is not black), F12 saves a picture in the Pictures folder, the settings
# file is written under %APPDATA%, the game finds the soundfont beside it (no synthesiser line
# on stderr), and a song played through the engine to SDL's disk driver has the level the
# Linux build of the same synthesiser gives it (within 1 dB; whether bit for bit is said); and
# the test programs that build for Windows pass there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if ! command -v wine >/dev/null || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "windows: skipped (wine and x86_64-w64-mingw32-g++-posix are not both installed)"
  exit 0
fi

started=$SECONDS
VEXMOOR_NO_INSTALL=1 VEXMOOR_WINDOWS_TESTS=1 tools/build-windows.sh
echo "windows: built in $((SECONDS - started)) s"

work=$(mktemp -d)
# shellcheck source=tools/xvfb.sh
source tools/xvfb.sh
# wineserver -k ends every process of the prefix: the game too, which outlives the subshell
# it is started in, and would otherwise hold the output of a caller that reads it.
cleanup() {
  stop_xvfb
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Wine links the Windows user's Pictures folder into HOME: a HOME of its own keeps the
# screenshot inside the temporary folder.
mkdir -p "$work/home"
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
program=$root/build-windows/vexmoor
failed=0

check() {  # what, then the command that must succeed
  local what=$1
  shift
  if "$@"; then echo "windows: ok   $what"; else echo "windows: FAIL $what"; failed=1; fi
}

answers() {  # option, text its first line must hold
  local out
  out=$(cd "$program" && wine ./vexmoor.exe "$1" 2>&1) && [[ "$out" == *"$2"* ]]
}
check "--version answers" answers --version "vexmoor 2.0"
check "--help answers" answers --help "Usage: vexmoor"

verify() {
  cp "$1" "$work/demo.vxd"
  (cd "$program" && wine ./vexmoor.exe --verify 'Z:'"${work//\//\\}"'\demo.vxd')
}
for demo in tests/demos/*.vxd; do
  check "--verify $demo" verify "$demo"
done

# The Windows test programs (tests/windows/windows_tests.cmake), headless, the game's DLLs on
# the search path; each one's GoogleTest summary is shown.
test_programs() {
  local exe out failed=0
  while read -r exe; do
    out=$(cd build-windows/tests && WINEPATH='Z:'"${program//\//\\}" wine "./$exe" 2>&1 </dev/null) || failed=1
    grep -E '^\[  (PASSED|FAILED|SKIPPED) ' <<<"$out" | grep -v ' ms)$' | sed "s/^/windows:      $exe: /"
  done <build-windows/tests/windows_tests.txt
  return "$failed"
}
check "the Windows test programs pass" test_programs

start_xvfb 1024x768 || { echo "windows: FAIL no Xvfb could be started"; exit 1; }

# The game in a window for a while, sound to SDL's disk driver so the synthesiser is tried.
# First the Wine session of the runs above ends (wineserver -w): a program started while it
# winds down cannot make a window, and the game would leave at once.
wineserver -w
(cd "$program" && DISPLAY=$display SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='Z:\dev\null' \
  wine ./vexmoor.exe --window 2>"$work/stderr" >/dev/null) &
game=$!
sleep 12
running() {
  kill -0 "$game" 2>/dev/null && return
  sed 's/^/windows:      game: /' "$work/stderr"  # why it ended
  return 1
}
check "the game still runs after 12 s" running
DISPLAY=$display import -window root "$work/frame.png"
# The game's window. xdotool leaves on an X error when a window it is looking at goes away
# (Wine makes and drops windows of its own), so a search cut short that way is made again.
game_window() {
  local id
  for _ in 1 2 3 4 5; do
    id=$(DISPLAY=$display xdotool search --name Vexmoor 2>/dev/null | head -n1) || continue
    [ -n "$id" ] && echo "$id" && return 0
  done
  return 1
}
window=$(game_window) || true
DISPLAY=$display xdotool windowfocus "$window" key F12 || true
sleep 3
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
shown() {
  local mean
  mean=$(convert "$work/frame.png" -format '%[fx:int(mean*255)]' info:)
  echo "windows:      screenshot mean level $mean of 255"
  [ "$mean" -gt 5 ]
}
check "the window shows a frame" shown
settings() { [ -s "$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/vexmoor/SETTINGS.pref' | head -n1)" ]; }
check "the settings file is written under %APPDATA%" settings
no_synth_line() {
  grep '^vexmoor: synthesiser' "$work/stderr" | sed 's/^/windows:      /'
  ! grep -q '^vexmoor: synthesiser' "$work/stderr"
}
screenshot() {
  local png
  png=$(find -L "$HOME" -path '*/vexmoor/vexmoor-*.png' | head -n1)
  [ -n "$png" ] && file "$png" | grep -q 'PNG image data, 800 x 600'
}
check "F12 saves an 800x600 PNG in the Pictures folder" screenshot
check "the synthesiser finds its soundfont: no line on stderr" no_synth_line

# A song's first 20 s through the engine (mixer, music engine, our synthesiser, master bus) to
# SDL's disk driver, under Wine and on Linux with the same synthesiser built in
# (VEXMOOR_SYNTH=own). In real time under Wine: SDL's getenv there keeps one value at a time,
# so SDL_DISKAUDIODELAY would overwrite the file's name.
song=blutmond.mid
millis=20000
linux_own=$root/build-windows/linux-own
cmake -S . -B "$linux_own" -DVEXMOOR_SYNTH=own -DVEXMOOR_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
  >/dev/null
cmake --build "$linux_own" -j4 --target vexmoor_play_song >/dev/null
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/linux.raw SDL_DISKAUDIODELAY=5 \
  "$linux_own/vexmoor_play_song" "SFX/$song" "$millis" 2>/dev/null
mkdir -p "$work/play"
cp -r "$program"/. "$work/play/"
cp build-windows/vexmoor_play_song.exe "$work/play/"
(cd "$work/play" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='Z:'"${work//\//\\}"'\wine.raw' \
  wine ./vexmoor_play_song.exe "SFX\\$song" "$millis" 2>&1 | { grep -v '^CRITICAL' || true; } >"$work/play.stderr")
rms() { sox -t s16 -r 44100 -c 2 "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }
same_level() {
  local linux wine
  linux=$(rms "$work/linux.raw")
  wine=$(rms "$work/wine.raw")
  echo "windows:      $song RMS level: Linux $linux dBFS, Wine $wine dBFS"
  sed 's/^/windows:      /' "$work/play.stderr"
  awk -v a="$linux" -v b="$wine" 'BEGIN {d = a - b; exit !(a < -10 && a > -60 && d <= 1 && d >= -1)}'
}
check "$song's first 20 s under Wine at the Linux level (within 1 dB)" same_level
# Each recording from the song's first sound on, as long as the shorter one.
[ -s "$work/wine.raw" ] && python3 - "$work/linux.raw" "$work/wine.raw" <<'PY'
import sys
def sound(path):
    data = open(path, "rb").read()
    first = next((i for i in range(0, len(data), 4) if data[i:i + 4] != b"\0\0\0\0"), len(data))
    return data[first:]
a, b = (sound(p) for p in sys.argv[1:3])
n = min(len(a), len(b)) // 4 * 4
same = n > 0 and a[:n] == b[:n]
print("windows:      bit for bit with Linux: %s (%d frames compared)" % ("yes" if same else "no", n // 4))
PY
echo "windows: checks took $((SECONDS - started)) s in all"
exit "$failed"
