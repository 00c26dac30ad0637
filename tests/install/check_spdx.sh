#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# tools/add-spdx.sh on a copy of the tracked tree: every C++, Python, CMake and shell file
# then opens with the licence header (after its "#!" line), a second run changes nothing,
# and the copy still passes reuse lint. Usage: check_spdx.sh SOURCE SCRATCH
set -euo pipefail
source=$1 copy=$2
rm -rf "$copy" && mkdir -p "$copy"
(cd "$source" && git ls-files -z | xargs -0 cp -P --parents -t "$copy")
git -C "$copy" init -q && git -C "$copy" add -A

"$source/tools/add-spdx.sh" "$copy"
git -C "$copy" add -A
again=$("$source/tools/add-spdx.sh" "$copy")
git -C "$copy" diff --quiet || { echo "a second run changed files: $again"; exit 1; }

missing=0
while IFS= read -r -d '' file; do
  case "$file" in *.cpp | *.h | *.py | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh) ;; *) continue ;; esac
  first=$(sed -n '1{/^#!/d};/SPDX-License-Identifier: MIT/{=;q}' "$copy/$file")
  if [ -z "$first" ] || [ "$first" -gt 2 ]; then
    echo "no licence header at the top of $file"
    missing=$((missing + 1))
  fi
done < <(git -C "$copy" ls-files -z)
[ "$missing" -eq 0 ] || exit 1
reuse --root "$copy" lint >/dev/null || { reuse --root "$copy" lint | tail -20; exit 1; }
echo "every source file has its header; a second run: $again; reuse lint passes"
