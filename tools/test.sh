#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The whole test suite: installs what is missing, builds, and runs every test through CTest:
# the plain build (unit, replay, soak, fault, fuzz and end-to-end tests), then the same
# without fuzzing and end-to-end runs under AddressSanitizer + UndefinedBehaviorSanitizer,
# and again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# VEXMOOR_JOBS caps the build and test jobs on a shared machine (default: every core).
jobs=${VEXMOOR_JOBS:-$(nproc)}

tools/install-deps.sh

build_and_test() {  # build folder, sanitizer, extra compiler flags, ctest arguments...
  local dir=$1 sanitize=$2 flags=$3
  shift 3
  # -DVEXMOOR_WERROR=ON: a build that warns fails (the current warning set is clean).
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXMOOR_SANITIZE="$sanitize" \
    -DVEXMOOR_WERROR=ON -DCMAKE_CXX_FLAGS="$flags" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" "$@"
}

build_and_test build "" ""
# The soak test plays 200,000 iterations in the plain build; the instrumented builds run it
# about 4 and 40 times slower, so they play fewer to keep the whole command within bounds.
# The AddressSanitizer build also checks every std::array and std::vector index
# (_GLIBCXX_ASSERTIONS): an entry past the table's end is caught where it is read.
# Whole songs through a PulseAudio server play in real time (over two minutes each): the plain
# build hears them there; the instrumented builds hear them on the disk driver, and the worst
# case on both.
whole_songs_on_pulse='SongInPlay.*/pulse_'
VEXMOOR_SOAK_ITERATIONS=50000 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build_and_test build-asan address -D_GLIBCXX_ASSERTIONS -LE 'fuzz|e2e' -E "$whole_songs_on_pulse"
VEXMOOR_SOAK_ITERATIONS=4000 TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp" \
  build_and_test build-tsan thread "" -LE 'fuzz|e2e' -E "$whole_songs_on_pulse"
# The Windows build under Wine, where wine and MinGW-w64 are installed (never installed here).
tools/test-windows.sh
