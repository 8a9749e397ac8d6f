#!/usr/bin/env bash
# Installs everything the build needs on a Debian 12 machine, and fetches the
# Debian source packages whose code the build uses (Scintilla and Lexilla, Lua).
# Safe to run again: each step is skipped when its result is already there, so
# on a machine that has everything it only reads a few files.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/paths.sh
source "$here/paths.sh"
# shellcheck source=scripts/debian-source.sh
source "$here/debian-source.sh"

# Binary packages, one line per purpose; recommended packages are left out,
# so every package the scripts call a program of is named here.
packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools # the cross compilers, windres
  cmake ninja-build googletest                  # the build; googletest puts its source in /usr/src/googletest
  g++                                           # the packer built for the build machine, which packs the default API database
  wine wine64                                   # running the programs and tests
  wine32:i386                                   # running the 32-bit programs (the 32-bit script engine's tests)
  xvfb xauth x11-utils                          # the virtual display; xdpyinfo and xwininfo
  imagemagick                                   # run-editor.sh's screenshot (import)
  dpkg-dev                                      # apt-get source
  fp-utils                                      # chmcmd, which compiles the help file
  nsis                                          # makensis, which builds the Windows installer
)

# Debian source packages, one line each: name, version, the folder it is
# unpacked into, and a file that is there once it is unpacked. The folder is
# made in one rename, so a folder with that file is complete.
source_names=() source_versions=() source_dirs=() source_proofs=()
source_package() {
  source_names+=("$1") source_versions+=("$2") source_dirs+=("$3") source_proofs+=("$4")
}
source_package scite "$SCITE_VERSION" "$SCITE_SOURCE_DIR" scintilla/include/Scintilla.h
source_package lua5.1 "$LUA_VERSION" "$LUA_SOURCE_DIR" src/lua.h

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "setup.sh: '$*' needs root: run this as root, or install sudo" >&2
    exit 1
  fi
}

# The 32-bit Wine needs the i386 architecture beside the machine's own.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for the 32-bit Wine)"
  sudo_if_needed dpkg --add-architecture i386
fi

# One dpkg-query for every package keeps a run with nothing to do fast; a
# package of another architecture is named with it ("wine32:i386").
missing=()
installed="$(dpkg-query -W -f='${binary:Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)"
for p in "${packages[@]}"; do
  grep -qxF "$p install ok installed" <<<"$installed" || missing+=("$p")
done

missing_sources=()
for i in "${!source_names[@]}"; do
  [ -f "${source_dirs[$i]}/${source_proofs[$i]}" ] || missing_sources+=("$i")
done

# The source packages come from the same archive as the binary ones: the
# entry names the URIs, release and key of the machine's own Debian source,
# so a mirror or proxy configured there is used for them too.
src_list=/etc/apt/sources.list.d/script-editor-src.sources
need_update=0
if [ "${#missing_sources[@]}" -gt 0 ] || [ -f "$src_list" ]; then
  if ! read_debian_source; then
    echo "setup.sh: no Debian package source found in /etc/apt/sources.list.d/debian.sources or /etc/apt/sources.list" >&2
    exit 1
  fi
  if [ "$debian_has_src" -eq 1 ]; then
    # The machine knows the source packages already; a second entry for
    # the same archive would only make apt warn about it.
    if [ -f "$src_list" ]; then
      echo "Removing $src_list: the machine's own source entry covers it"
      sudo_if_needed rm -f "$src_list"
    fi
  else
    entry="Types: deb-src"$'\n'"URIs: $debian_uris"$'\n'"Suites: $debian_suite"$'\n'"Components: main"
    if [ -n "$debian_signed_by" ]; then
      # A key written out in place starts on the line after the field name.
      if [[ "$debian_signed_by" == $'\n'* ]]; then entry+=$'\n'"Signed-By:$debian_signed_by"; else entry+=$'\n'"Signed-By: $debian_signed_by"; fi
    fi
    if [ -n "$debian_trusted" ]; then entry+=$'\n'"Trusted: $debian_trusted"; fi
    if [ ! -f "$src_list" ] || [ "$(<"$src_list")" != "$entry" ]; then
      echo "Writing $src_list (deb-src $debian_uris $debian_suite)"
      sudo_if_needed tee "$src_list" >/dev/null <<<"$entry"
      need_update=1
    fi
  fi
fi

if [ "${#missing[@]}" -gt 0 ] || [ "$need_update" -eq 1 ] || [ "${#missing_sources[@]}" -gt 0 ]; then
  sudo_if_needed apt-get update -qq
fi

if [ "${#missing[@]}" -gt 0 ]; then
  # dpkg's hundreds of lines go to a log, shown when something fails.
  log="$(mktemp)"
  echo "Installing (a few minutes on a new machine): ${missing[*]}"
  if ! sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "setup.sh: installing failed; the whole output is in $log" >&2
    exit 1
  fi
  rm -f "$log"
fi

# Downloads one source package (apt checks it against the signed index) and
# unpacks its upstream tarball into its folder. A tarball that holds a single
# folder is unpacked without it, so the folder's files sit at the top.
fetch_source() {
  local name="$1" version="$2" dir="$3" work orig top f
  local -a entries origs
  echo "Fetching the $name $version source package"
  work="$(mktemp -d)"
  # As root, apt downloads as its own user, which must be able to write here.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$work"; fi
  (cd "$work" && apt-get source -qq --download-only "$name=$version" >/dev/null)
  shopt -s nullglob
  origs=("$work/${name}_"*.orig.tar.*)
  shopt -u nullglob
  orig=""
  for f in "${origs[@]}"; do
    case "$f" in *.asc) ;; *) orig="$f"; break ;; esac
  done
  if [ -z "$orig" ]; then
    echo "setup.sh: no upstream tarball in the $name $version source package" >&2
    rm -rf "$work"
    exit 1
  fi
  local parent
  parent="$(dirname "$dir")"
  if [ ! -d "$parent" ]; then sudo_if_needed install -d -o "$(id -u)" -g "$(id -g)" "$parent"; fi
  rm -rf "$dir.tmp"
  mkdir -p "$dir.tmp"
  tar -xf "$orig" -C "$dir.tmp" --no-same-owner
  shopt -s nullglob dotglob
  entries=("$dir.tmp"/*)
  shopt -u nullglob dotglob
  top="$dir.tmp"
  if [ "${#entries[@]}" -eq 1 ] && [ -d "${entries[0]}" ]; then top="${entries[0]}"; fi
  rm -rf "$dir"
  mv "$top" "$dir"
  rm -rf "$dir.tmp" "$work"
}

for i in ${missing_sources[@]+"${missing_sources[@]}"}; do
  fetch_source "${source_names[$i]}" "${source_versions[$i]}" "${source_dirs[$i]}"
  if [ ! -f "${source_dirs[$i]}/${source_proofs[$i]}" ]; then
    echo "setup.sh: ${source_dirs[$i]}/${source_proofs[$i]} is missing after unpacking ${source_names[$i]}" >&2
    exit 1
  fi
done
