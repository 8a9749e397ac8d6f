#!/usr/bin/env bash
# Runs a command in a brand-new Debian 12 system, the way a newcomer would
# after cloning the project, and prints how long it took:
#
#   sudo bash scripts/check-on-fresh-debian.sh [options] [command...]
#
# The command (default: bash scripts/run-tests.sh) runs as root in a fresh
# clone of the checkout, in a chroot made from a `debootstrap --variant=minbase
# bookworm` system with nothing added: no package lists, no package cache, no
# display. The first run makes that system and keeps it as a tarball
# ($SCRIPT_EDITOR_CACHE/fresh-bookworm.tar, default
# /var/cache/script-editor/fresh-bookworm.tar; FRESH_DEBIAN_TARBALL overrides
# it; delete it to make a new one); every run unpacks a new copy of it, so
# nothing a run installs or downloads is seen by the next one. The copy lives
# under $FRESH_DEBIAN_WORK (default /var/tmp) and is removed at the end, after
# every process left in it is stopped and every mount in it is undone, also
# when the command fails or the check is interrupted. The exit code is the
# command's.
#
# Options:
#   --source DIR   the repository to clone (default: the one holding this
#                  script); its committed state is cloned, uncommitted
#                  changes are not part of the check
#   --ref REF      the commit or branch to check out (default: HEAD; a branch
#                  checked out in DIR is cloned as that branch)
#   --save PATH    after the command, copy PATH (relative to the clone) into
#                  the current folder; may be given more than once
#   --keep         leave the unpacked system in place (unmounted) and print
#                  where it is
#
# The system is made from the machine's own Debian mirror (the one in its
# apt sources; FRESH_DEBIAN_MIRROR overrides it), which the chroot then names
# in its /etc/apt/sources.list as debootstrap writes it. The chroot gets
# /proc, /sys, /dev, /dev/pts, and fresh tmpfs on /tmp and /dev/shm, the
# machine's /etc/resolv.conf, and a clean environment (HOME=/root, no
# DISPLAY; http_proxy and friends are passed on when set) with one addition:
# SCRIPT_EDITOR_FIRST_DISPLAY=400 (see below).
#
# Examples:
#   bash scripts/check-on-fresh-debian.sh                        # the tests
#   taskset -c 0,1 bash scripts/check-on-fresh-debian.sh         # on 2 cores
#   bash scripts/check-on-fresh-debian.sh --save build/win64/screenshot.png \
#     env SCRIPT_EDITOR_EXIT_AFTER_SCREENSHOT=1 bash scripts/run-editor.sh
# run-editor.sh without a display and with SCRIPT_EDITOR_EXIT_AFTER_SCREENSHOT=1
# starts the editor, saves the screenshot, closes the editor with WM_CLOSE
# and ends; its exit code is 0 only when all of that worked.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/paths.sh
source "$here/paths.sh"
# shellcheck source=scripts/debian-source.sh
source "$here/debian-source.sh"

tarball="${FRESH_DEBIAN_TARBALL:-$SCRIPT_EDITOR_CACHE/fresh-bookworm.tar}"
work_parent="${FRESH_DEBIAN_WORK:-/var/tmp}"
clone_dir=/root/script-editor
work="" system="" keep=0
mounts=()

elapsed_since() {
  local start="$1" now
  now="$(date +%s.%N)"
  awk -v a="$start" -v b="$now" 'BEGIN { s = b - a; printf "%dm %04.1fs (%.1f s)", int(s / 60), s - 60 * int(s / 60), s }'
}

# The cached pristine system, made from the machine's own Debian mirror.
make_tarball() {
  local mirror="${FRESH_DEBIAN_MIRROR:-}" tmp
  if [ -z "$mirror" ]; then
    if read_debian_source; then mirror="${debian_uris%% *}"; else mirror=http://deb.debian.org/debian; fi
  fi
  if ! command -v debootstrap >/dev/null; then
    echo "Installing debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  fi
  echo "Making a minimal Debian 12 system from $mirror (once; kept in $tarball)"
  tmp="$(mktemp -d "$work_parent/fresh-bookworm-make.XXXXXX")"
  # Nothing is mounted in it while debootstrap runs, so removing it on failure is safe.
  trap 'rm -rf --one-file-system "$tmp"' EXIT
  if ! debootstrap --variant=minbase bookworm "$tmp/root" "$mirror" >"$tmp/debootstrap.log" 2>&1; then
    tail -n 20 "$tmp/debootstrap.log" >&2
    exit 1
  fi
  # What debootstrap downloaded is no part of a fresh machine: every run must
  # fetch its packages and package lists itself.
  find "$tmp/root/var/cache/apt/archives" -maxdepth 1 -type f -name '*.deb' -delete
  find "$tmp/root/var/lib/apt/lists" -maxdepth 1 -type f ! -name lock -delete
  tar --numeric-owner -C "$tmp/root" -cf "$tarball.tmp" .
  mv "$tarball.tmp" "$tarball"
  rm -rf --one-file-system "$tmp"
  trap - EXIT
}

# Processes still running in the copy (the virtual display, the Wine server
# and its services outlive the command) would keep its mounts busy.
stop_processes_inside() {
  local signal dir pid link left
  for signal in TERM KILL; do
    left=0
    for dir in /proc/[0-9]*; do
      pid="${dir#/proc/}"
      link="$(readlink "$dir/root" 2>/dev/null || true)"
      if [ "$link" = "$system" ]; then
        kill "-$signal" "$pid" 2>/dev/null || true
        left=1
      fi
    done
    [ "$left" -eq 1 ] || return 0
    sleep 2
  done
}

cleanup() {
  local rc=$? i still
  trap - EXIT INT TERM HUP
  [ -n "$system" ] && stop_processes_inside
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}" 2>/dev/null || true
  done
  # Removing the copy with anything still mounted in it would remove what
  # that mount shows (a bound /dev is the machine's own).
  still="$(awk -v p="$system/" 'index($2 "/", p) == 1 { print $2 }' /proc/self/mounts)"
  if [ -z "$work" ]; then
    :
  elif [ -n "$still" ]; then
    echo "check-on-fresh-debian.sh: still mounted, $work left in place:" >&2
    echo "$still" >&2
  elif [ "$keep" -eq 1 ]; then
    echo "The system is kept in $system"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$rc"
}

mount_in() {
  local target="$system$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounts+=("$target")
}

# The whole run is one function, read before any of it runs: a check takes
# minutes, and bash would otherwise go on reading this file at its old offset
# after a pull or an edit changed it.
main() {
  local source_repo ref=HEAD commit branch="" start rc=0 name path
  local -a saves=() environment
  source_repo="$(cd "$here/.." && pwd)"
  while [ "$#" -gt 0 ]; do
    case "$1" in
      --source) source_repo="$2"; shift 2 ;;
      --ref) ref="$2"; shift 2 ;;
      --save) saves+=("$2"); shift 2 ;;
      --keep) keep=1; shift ;;
      --) shift; break ;;
      -*) echo "check-on-fresh-debian.sh: unknown option $1" >&2; exit 2 ;;
      *) break ;;
    esac
  done
  if [ "$#" -eq 0 ]; then set -- bash scripts/run-tests.sh; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "check-on-fresh-debian.sh: needs root (it mounts file systems and uses chroot)" >&2
    exit 2
  fi

  # One run at a time makes the tarball; the others wait for it.
  mkdir -p "$(dirname "$tarball")" "$work_parent"
  exec 8>"$tarball.lock"
  flock 8
  if [ ! -f "$tarball" ]; then make_tarball; fi
  exec 8>&-

  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM HUP
  start="$(date +%s.%N)"
  work="$(mktemp -d "$work_parent/fresh-bookworm.XXXXXX")"
  # The real path: the kernel reports it as the root of the processes inside.
  work="$(cd "$work" && pwd -P)"
  system="$work/root"
  mkdir "$system"
  tar --numeric-owner -C "$system" -xpf "$tarball"
  cat /etc/resolv.conf >"$system/etc/resolv.conf"
  mount_in /proc -t proc proc
  mount_in /sys -t sysfs sysfs
  mount_in /dev --bind /dev
  mount_in /dev/pts --bind /dev/pts
  mount_in /dev/shm -t tmpfs -o mode=1777 tmpfs
  mount_in /tmp -t tmpfs -o mode=1777 tmpfs

  # A branch checked out in the source is cloned as that branch, as a
  # newcomer would clone it; any other ref is checked out after cloning.
  commit="$(git -C "$source_repo" rev-parse --verify "$ref^{commit}")"
  if [ "$ref" = HEAD ]; then
    branch="$(git -C "$source_repo" symbolic-ref -q --short HEAD || true)"
  elif git -C "$source_repo" show-ref -q --verify "refs/heads/$ref"; then
    branch="$ref"
  fi
  if [ -n "$(git -C "$source_repo" status --porcelain --untracked-files=no)" ]; then
    echo "Note: uncommitted changes in $source_repo are not part of the check"
  fi
  git clone -q --no-local ${branch:+--branch "$branch"} "$source_repo" "$system$clone_dir"
  if [ "$(git -C "$system$clone_dir" rev-parse HEAD)" != "$commit" ]; then
    git -C "$system$clone_dir" checkout -q --detach "$commit"
  fi
  echo "Fresh system ready in $(elapsed_since "$start"): $system, clone of ${branch:-$ref} at ${commit:0:12}"

  # The chroot shares the machine's network, and with it the abstract
  # sockets X servers listen on: its virtual displays are numbered from 400,
  # far from the ones the machine's own test runs take (from 90), so neither
  # side can take a display of the other for its own.
  environment=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM="${TERM:-dumb}"
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin SCRIPT_EDITOR_FIRST_DISPLAY=400)
  for name in http_proxy https_proxy ftp_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    if [ -n "${!name:-}" ]; then environment+=("$name=${!name}"); fi
  done

  echo "Running in the fresh system: $*"
  start="$(date +%s.%N)"
  chroot "$system" /usr/bin/env -i "${environment[@]}" /bin/bash -c 'cd "$0" && exec "$@"' "$clone_dir" "$@" || rc=$?
  echo "Elapsed: $(elapsed_since "$start") for: $* (exit code $rc)"

  for path in ${saves[@]+"${saves[@]}"}; do
    if [ -e "$system$clone_dir/$path" ]; then
      cp -a "$system$clone_dir/$path" .
      echo "Saved $path to $PWD/$(basename "$path")"
    else
      echo "check-on-fresh-debian.sh: $path was not made" >&2
    fi
  done
  exit "$rc"
}

main "$@"; exit
