#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest and the run script.
# Every build tree gets its own Wine prefix (created once, without the Mono
# and Gecko prompts that cannot be answered offline), and a virtual X display
# is started when there is none.
set -euo pipefail

program="$1"; shift
build_dir="${SCRIPT_EDITOR_BUILD_DIR:-}"
if [ -z "$build_dir" ]; then
  # The programs live in <build>/bin, or in a folder below it; the prefix
  # sits beside bin, in the tree that holds CMakeCache.txt.
  build_dir="$(cd "$(dirname "$program")" && pwd)"
  while [ "$build_dir" != / ] && [ ! -f "$build_dir/CMakeCache.txt" ]; do build_dir="$(dirname "$build_dir")"; done
  if [ "$build_dir" = / ]; then build_dir="$(cd "$(dirname "$program")/.." && pwd)"; fi
fi

export WINEPREFIX="$build_dir/wine"
# A test double of the help library beside a test program comes before
# Wine's own (which is used wherever there is none).
export WINEDLLOVERRIDES="mscoree,mshtml=;hhctrl.ocx=n,b"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# Wine names files in the Unix locale's character set: under the plain C
# locale (a minimal system, or a session without LANG) a file name outside
# ASCII cannot be created or opened at all. Every Debian system has C.UTF-8.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then export LC_ALL=C.UTF-8; fi

# Long-lived helpers (the X server, the Wine server and Wine's own services)
# must hold none of our open files: CTest waits for every holder of a test's
# output pipe, so a helper that kept one would make that test hang.
close_inherited_files() {
  for fd in /proc/$BASHPID/fd/*; do
    fd="${fd##*/}"
    if [ "$fd" -gt 2 ] 2>/dev/null; then eval "exec $fd>&-"; fi
  done
}
start_detached() {
  ( close_inherited_files; exec setsid "$@" </dev/null >/dev/null 2>&1 ) &
}
run_detached() {
  ( close_inherited_files; exec setsid "$@" </dev/null >/dev/null 2>&1 )
}

# Whether the desktop process of this prefix is running.
desktop_running() {
  local pid
  for pid in $(pgrep -f 'explorer.exe /desktop' || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then return 0; fi
  done
  return 1
}

lock="$build_dir/.wine-setup.lock"
display_file="$build_dir/.xvfb-display"  # the virtual display's name, once it runs
mkdir -p "$build_dir"
# The prefix belongs to the Wine it was made with: one made before the 32-bit
# part of Wine was installed cannot run 32-bit programs (or, through the
# 32-bit loader, anything at all), so it is made again when Wine changes.
wine_installation="$(wine --version 2>/dev/null) $(ls /usr/lib/wine 2>/dev/null | tr '\n' ' ')"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.ready" ] || [ "$(cat "$WINEPREFIX/.ready")" != "$wine_installation" ]; then
    wineserver -k 9>&- 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 9>&-
    wineserver -w 9>&-
    echo "$wine_installation" > "$WINEPREFIX/.ready"
  fi
  if [ -z "${DISPLAY:-}" ]; then
    # One virtual display per build tree, kept running between tests.
    # The display of the file is ours only while its socket is in our /tmp:
    # another X server may have taken the number since (see below).
    if [ -f "$display_file" ] && [ -e "/tmp/.X11-unix/X$(cut -c2- "$display_file")" ] &&
      xdpyinfo -display "$(cat "$display_file")" >/dev/null 2>&1; then :; else
      rm -f "$display_file"
      first="${SCRIPT_EDITOR_FIRST_DISPLAY:-90}"
      for n in $(seq "$first" $((first + 50))); do
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
        # X servers also listen on an abstract socket, which belongs to the
        # network and not to /tmp: one in a chroot or another /tmp of this
        # machine holds the number too, and clients would reach it first.
        if grep -qE "@/tmp/\.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; then continue; fi
        start_detached Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp
        for _ in $(seq 1 50); do
          [ -e "/tmp/.X11-unix/X$n" ] && break
          sleep 0.1
        done
        # A server that could not listen (another took the number first)
        # leaves no socket; the next number is tried then.
        if [ -e "/tmp/.X11-unix/X$n" ]; then
          echo ":$n" > "$display_file"
          break
        fi
      done
      if [ ! -f "$display_file" ]; then
        echo "wine-run.sh: no virtual display could be started (tried :$first to :$((first + 50)))" >&2
        exit 1
      fi
    fi
    DISPLAY="$(cat "$display_file")"
    export DISPLAY
  fi
  # A persistent server, started here rather than by the program under test.
  # It answers 0 only when it is a new one (it returns once it accepts
  # clients); Wine's services (and its desktop, which needs the display) are then
  # brought up by a process of our own.
  if run_detached wineserver -p600; then
    run_detached wine cmd /c exit 0 || true
  fi
  # On the virtual display there is no window manager, and a window left to
  # one waits two seconds for it each time it is hidden or destroyed; on a
  # desktop of the user's, the windows are its window manager's as usual.
  # Our virtual display may already be in DISPLAY (run-editor.sh exports it).
  # The persistent server above takes the change, so nothing waits for a
  # server to end (which, persistent, it would not for ten minutes).
  if [ "$DISPLAY" = "$(cat "$display_file" 2>/dev/null)" ]; then managed=N; else managed=Y; fi
  if [ "$(cat "$WINEPREFIX/.managed-windows" 2>/dev/null)" != "$managed" ]; then
    # The mark goes first: a run cut short between the two must not leave a
    # mark that the registry does not match.
    rm -f "$WINEPREFIX/.managed-windows"
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d "$managed" /f </dev/null >/dev/null 2>&1 9>&-
    echo "$managed" > "$WINEPREFIX/.managed-windows"
  fi
  # Wine's desktop process is started by the first program that needs a
  # window and keeps that program's open files, CTest's output pipe among
  # them, so that test would wait for it to its time-out. It is started here
  # instead, holding none, whenever this prefix has none running.
  if ! desktop_running; then
    start_detached wine explorer /desktop
    for _ in $(seq 1 50); do
      desktop_running && break
      sleep 0.1
    done
  fi
) 9>"$lock"

if [ -z "${DISPLAY:-}" ]; then
  DISPLAY="$(cat "$display_file")"
  export DISPLAY
fi

# Wine starts helpers of its own on demand (the desktop process comes with
# the first window), and they inherit the standard handles of the program
# that needed them. Were those CTest's pipes, CTest would wait for the
# helpers, which live on, and time the test out; so the program writes into
# files, which are passed on once it has ended.
if [ -t 1 ]; then
  exec wine "$program" "$@"
fi
output="$(mktemp)"
errors="$(mktemp)"
trap 'rm -f "$output" "$errors"' EXIT
trap 'kill -TERM "$child" 2>/dev/null' TERM INT
run_once() {
  wine "$program" "$@" >"$output" 2>"$errors" &
  child=$!
  status=0
  wait "$child" || status=$?
  # A signal ends the first wait; the program's own end is what counts.
  while kill -0 "$child" 2>/dev/null; do wait "$child" || status=$?; done
}
# Now and then, with many programs starting at once, Wine's loader cannot
# map a program it ran a moment before and hands it to the shell, which
# fails with "Internal error": the program never ran, so it is started again
# (a program that ran and failed is never run twice).
never_started() {
  [ "$status" -ne 0 ] && [ ! -s "$output" ] && grep -q 'ShellExecuteEx failed' "$errors"
}
for attempt in 1 2 3; do
  run_once "$@"
  never_started || break
  if [ "$attempt" -lt 3 ]; then
    echo "wine-run.sh: $program did not start (attempt $attempt); starting it again" >&2
    sleep 1
  fi
done
cat "$output"
cat "$errors" >&2
exit "$status"
