#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Gives each source file that git tracks its REUSE header, where it has none yet: the MIT
# licence and the copyright line, as "//" comments in C++ and as "#" comments in Python,
# CMake and shell files (below a "#!" line). Running it again changes nothing. The art,
# sounds and songs carry no header: .reuse/dep5 names their licence.
# Usage: tools/add-spdx.sh [REPOSITORY] (default: the one this script lies in)
set -euo pipefail
repo=${1:-$(dirname "$0")/..}
cd "$repo"
licence="SPDX-License-Identifier: MIT"
holder="SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers"

comment_for() {  # the comment mark for a file, or nothing when it gets no header
  case "$1" in
    *.cpp | *.h | *.cpp.in) echo "//" ;;
    *.py | *.cmake | *.cmake.in | CMakeLists.txt | */CMakeLists.txt | *.sh) echo "#" ;;
    *) head -c 64 -- "$1" | grep -qE '^#!.*(sh|python)' && echo "#" || true ;;
  esac
}

with_header() {  # file, comment mark: the file's text with the header after any "#!" line
  local file=$1 mark=$2
  if head -n 1 -- "$file" | grep -q '^#!'; then
    head -n 1 -- "$file"
    printf '%s %s\n%s %s\n' "$mark" "$licence" "$mark" "$holder"
    tail -n +2 -- "$file"
  else
    printf '%s %s\n%s %s\n' "$mark" "$licence" "$mark" "$holder"
    cat -- "$file"
  fi
}

# One function, read whole before it runs: the script may rewrite itself.
add_headers() {
  local changed=0
  while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    mark=$(comment_for "$file")
    [ -n "$mark" ] || continue
    head -n 5 -- "$file" | grep -q 'SPDX-License-Identifier:' && continue
    text=$(mktemp)
    with_header "$file" "$mark" >"$text"
    cat "$text" >"$file"  # in place, so the file keeps its mode
    rm -f "$text"
    changed=$((changed + 1))
  done < <(git ls-files -z)
  echo "added the licence header to $changed files"
}
add_headers; exit
