#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Cross-builds Vexmoor 2 for 64-bit Windows and packs build-windows/vexmoor-windows.zip.
# Installs what is missing (MinGW-w64, Wine, zip), fetches the Debian source packages of SDL2
# and SDL2_mixer through a deb-src list of the same Debian registry as this machine's APT
# sources, cross-builds them once into a cache outside the tree, then builds the game.
#   VEXMOOR_JOBS      build jobs (default 4)
#   VEXMOOR_NO_INSTALL  set: fail on a missing package instead of installing it
#   VEXMOOR_WINDOWS_TESTS  set: also GoogleTest and the Windows test program
#                       (build-windows/tests/vexmoor_windows_tests.exe)
#   XDG_CACHE_HOME    the cache lives in $XDG_CACHE_HOME/vexmoor-windows (default ~/.cache)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${VEXMOOR_JOBS:-4}
host=x86_64-w64-mingw32
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vexmoor-windows
prefix=$cache/prefix
out=$root/build-windows
soundfont=/usr/share/sounds/sf2/TimGM6mb.sf2

install_missing() {
  local packages=(mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 zip dpkg-dev cmake make pkg-config
    timgm6mb-soundfont)
  [ -n "${VEXMOOR_WINDOWS_TESTS:-}" ] && packages+=(googletest)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  if [ -n "${VEXMOOR_NO_INSTALL:-}" ]; then
    echo "build-windows: missing ${missing[*]} (VEXMOOR_NO_INSTALL is set)" >&2
    exit 1
  fi
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# One deb-src line per Debian archive and suite named by the machine's own APT sources.
source_list() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+).*/deb-src \2 \3 main/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'function emit() {for (i = 1; i <= n; i++) print "deb-src", key uri, suites[i], "main"; uri=""; key=""}
         /^URIs:/ {uri=$2} /^Signed-By:/ {key="[signed-by=" $2 "] "}
         /^Suites:/ {for (i = 2; i <= NF; i++) suites[i-1]=$i; n=NF-1}
         /^$/ && uri {emit()} END {if (uri) emit()}' "$f"
  done
}

# apt-get with the cache's own source list and package lists; the system's stay untouched.
apt_src() {
  apt-get -o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$cache/apt/lists" -o APT::Sandbox::User=root "$@"
}

fetch_sources() {
  mkdir -p "$cache/apt/lists/partial" "$cache/src"
  source_list | sort -u > "$cache/apt/sources.list"
  if [ ! -s "$cache/apt/sources.list" ]; then
    echo "build-windows: no Debian archive found in /etc/apt/sources*" >&2
    exit 1
  fi
  apt_src update -qq
  # Where the registry serves the upstream tarball but not Debian's own changes (a .diff.gz
  # that answers 404), the tarball apt checked against the .dsc is unpacked as it is.
  (cd "$cache/src" && apt_src source -qq "$@") || unpack_upstream "$@"
}

unpack_upstream() {  # package
  local tarball
  tarball=$(find "$cache/src" -maxdepth 1 -name "$1_*.orig.tar.*" | head -n1)
  [ -n "$tarball" ] || return 1
  echo "build-windows: $1: Debian's changes not served; unpacking the upstream source" >&2
  tar -xf "$tarball" -C "$cache/src"
}

# The unpacked source folder of a Debian source package, fetched when it is not there yet.
source_folder() {  # package folder-glob
  local found
  mkdir -p "$cache/src"
  found=$(find "$cache/src" -maxdepth 1 -type d -name "$2" | head -n1)
  if [ -z "$found" ]; then
    fetch_sources "$1" >&2
    found=$(find "$cache/src" -maxdepth 1 -type d -name "$2" | head -n1)
  fi
  echo "$found"
}

# Configures, builds and installs one autotools source into the prefix.
autotools_build() {  # build-folder source-folder configure-arguments...
  local dir=$1 src=$2
  shift 2
  (cd "$dir" && PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" "$src/configure" --host=$host \
    --prefix="$prefix" --disable-static --enable-shared "$@" && make -j"$jobs" && make install)
}

# The same for one CMake source, with the game's toolchain.
cmake_build() {  # build-folder source-folder cmake-arguments...
  local dir=$1 src=$2
  shift 2
  cmake -S "$src" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DVEXMOOR_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release "$@" && cmake --build "$dir" -j"$jobs" && cmake --install "$dir"
}

# Builds a dependency once: a stamp in the prefix records it, the log stays in the cache.
build_once() {  # name autotools_build|cmake_build source-folder arguments...
  local name=$1 kind=$2
  shift 2
  [ -f "$prefix/.built-$name" ] && return
  local dir=$cache/build-$name
  rm -rf "$dir" && mkdir -p "$dir"
  if ! "$kind" "$dir" "$@" >"$cache/build-$name.log" 2>&1; then
    echo "build-windows: building $name failed; see $cache/build-$name.log" >&2
    exit 1
  fi
  touch "$prefix/.built-$name"
}

build_dependencies() {
  local sdl mixer image
  sdl=$(source_folder libsdl2 'libsdl2-2*')
  build_once sdl2 autotools_build "$sdl"
  # Effects are WAV; songs are MIDI through our own sequencer, so no decoder library is needed.
  mixer=$(source_folder libsdl2-mixer 'libsdl2-mixer-2*')
  build_once sdl2-mixer cmake_build "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
  # Only screenshots use it: PNG through its built-in writer, no image library beneath.
  image=$(source_folder libsdl2-image 'libsdl2-image-2*')
  build_once sdl2-image cmake_build "$image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF
  # The test program's framework, from the sources Debian's googletest package installs.
  [ -z "${VEXMOOR_WINDOWS_TESTS:-}" ] ||
    build_once googletest cmake_build /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
}

build_game() {
  local tests=OFF targets=(vexmoor vexmoor_sleep_jitter vexmoor_play_song)
  [ -z "${VEXMOOR_WINDOWS_TESTS:-}" ] || { tests=ON; targets+=(vexmoor_windows_tests); }
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake -S . -B "$out" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVEXMOOR_TESTS=$tests -DVEXMOOR_PREFIX="$prefix" >/dev/null
  cmake --build "$out" -j"$jobs" --target "${targets[@]}"
}

# The program's DLLs: SDL's from the prefix, the compiler's runtime from MinGW's folders.
runtime_dlls() {
  echo "$prefix/bin/SDL2.dll" "$prefix/bin/SDL2_mixer.dll" "$prefix/bin/SDL2_image.dll"
  local dll
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    "$host-g++-posix" -print-file-name="$dll"
  done
}

pack() {
  local stage=$out/vexmoor
  rm -rf "$stage" "$out/vexmoor-windows.zip"
  mkdir -p "$stage/licences"
  cp "$out/vexmoor.exe" "$stage/"
  "$host-strip" "$stage/vexmoor.exe"
  cp $(runtime_dlls) "$stage/"
  cp -r SFX "$stage/"
  # The songs' instruments: Debian's General MIDI soundfont, found beside the program.
  cp "$soundfont" "$stage/"
  [ -f FIGURE.pref ] && cp FIGURE.pref "$stage/"
  cp "$(source_folder libsdl2 'libsdl2-2*')/LICENSE.txt" "$stage/licences/SDL2.txt"
  cp "$(source_folder libsdl2-mixer 'libsdl2-mixer-2*')/LICENSE.txt" "$stage/licences/SDL2_mixer.txt"
  cp "$(source_folder libsdl2-image 'libsdl2-image-2*')/LICENSE.txt" "$stage/licences/SDL2_image.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-runtime.txt"
  cp /usr/share/doc/timgm6mb-soundfont/copyright "$stage/licences/TimGM6mb.txt"
  cp /usr/share/common-licenses/GPL-2 "$stage/licences/GPL-2.txt"  # the licence it names
  (cd "$out" && zip -qr vexmoor-windows.zip vexmoor)
  echo "build-windows: $out/vexmoor-windows.zip ($(stat -c %s "$out/vexmoor-windows.zip") bytes)"
}

install_missing
build_dependencies
build_game
pack
