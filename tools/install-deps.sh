#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Installs what building, running and testing Vexmoor 2 needs on Debian or Ubuntu, and only
# what is missing. Runs apt-get as root directly, otherwise through sudo.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libfluidsynth-dev timgm6mb-soundfont libebur128-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev  # only the scaling bench, which sets pixman's bilinear beside the game's
  clang libclang-rt-dev clang-format
  xvfb xfonts-base xdotool imagemagick x11-utils openbox weston sox python3 pulseaudio
  pulseaudio-utils
  desktop-file-utils appstream man-db lintian strace dpkg-dev librsvg2-bin reuse
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
