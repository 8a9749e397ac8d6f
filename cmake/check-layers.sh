#!/usr/bin/env bash
# Checks that no source folder includes a header of a folder above it: the
# layers of docs/ARCHITECTURE.md, lowest first. Folders of one layer may use
# each other.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/../src" && pwd)}"
declare -A layer=(
  [base]=1 [config]=2 [documents]=3
  [api]=4 [tools]=4 [scripting]=4 [packaging]=4 [desktop]=4
  [app]=5 [resources]=0
)
status=0
for folder in "${!layer[@]}"; do
  [ -d "$src/$folder" ] || continue
  while IFS= read -r line; do
    file="${line%%:*}"
    included="$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")"
    [ -n "${layer[$included]:-}" ] || continue
    if [ "${layer[$included]}" -gt "${layer[$folder]}" ]; then
      echo "${file#"$src"/} reaches up into $included/"
      status=1
    fi
  done < <(grep -H '#include "[a-z_]*/' "$src/$folder"/*.{h,cpp} 2>/dev/null || true)
done
exit $status
