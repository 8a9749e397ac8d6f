#!/usr/bin/env bash
# Installs everything the build needs on a Debian 12 machine, and fetches the
# Scintilla and Lexilla sources. Safe to run again: each step is skipped when
# its result is already there.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/paths.sh
source "$here/paths.sh"

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
  wine wine64 xvfb xauth x11-utils cmake ninja-build dpkg-dev imagemagick
)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

src_list=/etc/apt/sources.list.d/script-editor-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  # Scintilla's source comes from Debian's own source package, so the
  # source index has to be known to apt.
  sudo_if_needed tee "$src_list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  need_update=1
fi

if [ "${#missing[@]}" -gt 0 ] || [ "$need_update" -eq 1 ] || [ ! -d "$SCITE_SOURCE_DIR/scintilla" ]; then
  sudo_if_needed apt-get update -qq
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f "$SCITE_SOURCE_DIR/scintilla/include/Scintilla.h" ] || [ ! -f "$SCITE_SOURCE_DIR/lexilla/include/Lexilla.h" ]; then
  echo "Fetching the scite $SCITE_VERSION source package"
  work="$(mktemp -d)"
  (cd "$work" && apt-get source --download-only "scite=$SCITE_VERSION" >/dev/null)
  orig="$(ls "$work"/scite_*.orig.tar.* | head -n 1)"
  rm -rf "$SCITE_SOURCE_DIR.tmp"
  mkdir -p "$SCITE_SOURCE_DIR.tmp"
  tar -xf "$orig" -C "$SCITE_SOURCE_DIR.tmp"
  # The tarball holds scintilla/, lexilla/ and scite/ at its top level,
  # possibly below one folder of its own.
  top="$SCITE_SOURCE_DIR.tmp"
  if [ ! -d "$top/scintilla" ]; then top="$(dirname "$(find "$SCITE_SOURCE_DIR.tmp" -maxdepth 3 -type d -name scintilla | head -n 1)")"; fi
  rm -rf "$SCITE_SOURCE_DIR"
  mkdir -p "$(dirname "$SCITE_SOURCE_DIR")"
  mv "$top" "$SCITE_SOURCE_DIR"
  rm -rf "$SCITE_SOURCE_DIR.tmp" "$work"
fi
