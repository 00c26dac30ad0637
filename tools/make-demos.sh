#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Writes the committed demos tests/demos/short.vxd and late.vxd anew from their scripted
# games (tests/demos/make_demos.cpp), then checks them with the program. Run it after a
# change meant to alter the game's rules or pictures (new art, say): the demos carry
# checksums of both, and CTest fails on demos that no longer match.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VEXMOOR_JOBS:-$(nproc)}
cmake -S . -B build-demos -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-demos -j"$jobs" --target make_demos vexmoor
build-demos/tests/make_demos tests/demos
for demo in tests/demos/short.vxd tests/demos/late.vxd; do
  build-demos/vexmoor --verify "$demo"
done
