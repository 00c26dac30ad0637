#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Builds the Debian package and the tarball the way a packager does, then checks the package
# with lintian: Debian's games layout (/usr/games, /usr/share/games/vexmoor), the hardening
# flags of dpkg-buildflags, no tests. Ends non-zero when lintian reports an error or finds
# a hardening flag missing. Usage: tools/package.sh [BUILD-FOLDER] (default build-package)
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$source/build-package}
jobs=${VEXMOOR_JOBS:-$(nproc)}

cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DVEXMOOR_GAMES_LAYOUT=ON -DVEXMOOR_HARDENING=ON -DVEXMOOR_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build "$build" -j"$jobs" --target vexmoor vexmoor_documents
(cd "$build" && cpack -G "DEB;TGZ")

deb=$(find "$build" -maxdepth 1 -name 'vexmoor_*.deb' -newer "$build/CPackConfig.cmake" | head -n 1)
[ -n "$deb" ] || { echo "cpack made no .deb" >&2; exit 1; }
status=0
report=$(lintian --display-info "$deb" 2>&1) || status=$?
echo "lintian $deb:"
echo "${report:-(nothing)}"
if [ "$status" -ne 0 ] || grep -q '^E: ' <<<"$report"; then
  echo "lintian reports errors" >&2
  exit 1
fi
if grep -q 'hardening-' <<<"$report"; then
  echo "lintian finds hardening missing" >&2
  exit 1
fi
