#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it under Wine, with
# any arguments passed on. The script ends when the editor ends, with its
# exit code.
#
# With a display (DISPLAY set) the window appears there. Without one the
# editor runs on a virtual display, and once its window is up the script saves
# a screenshot of that display (to $SCREENSHOT, default
# build/win64/screenshot.png) and waits; Ctrl+C (or SIGTERM/SIGHUP) closes the
# editor the way its window's close button would: the editor's windows are
# sent WM_CLOSE (Wine's taskkill without /f), and only an editor that is
# still there 15 s later (a question nobody can answer on that display) is
# stopped by force.
#
# With -testclient among the arguments the project's own script engine is
# built too, and a "script_engine.ini" beside the program points the editor at
# it (only when there is none yet, so one of your own is kept).
#
# SCRIPT_EDITOR_EXIT_AFTER_SCREENSHOT=1 closes the editor the same way right
# after the screenshot, so a check without a display starts the editor, takes
# the picture and ends; the exit code is then 0 only when the window appeared
# and the editor ended cleanly on being closed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/win64"
run="$root/cmake/wine-run.sh"
exe="$build/bin/ScriptEditor.exe"
editor="" before="" status=0
export SCRIPT_EDITOR_BUILD_DIR="$build"

# Windows process ids of the editors running in this prefix (the tests start
# editors there too); the one that is new after the start is ours.
editor_ids() {
  "$run" winedbg --command "info process" </dev/null 2>/dev/null |
    awk -v q="'" 'tolower($NF) == q "scripteditor.exe" q { id = $1; sub(/^[^0-9a-fA-F]+/, "", id); print id }' | sort
}

editor_alive() { [ -n "$editor" ] && kill -0 "$editor" 2>/dev/null; }

# Waits up to $1 seconds for the editor to end; 0 when it has.
wait_for_end() {
  local tries=$(($1 * 5))
  while editor_alive && [ "$tries" -gt 0 ]; do
    sleep 0.2
    tries=$((tries - 1))
  done
  ! editor_alive
}

# Closes the editor as its close button would, and sets status to its exit code.
close_editor() {
  editor_alive || return 0
  local ids
  ids="$(comm -13 <(echo "$before") <(editor_ids) || true)"
  if [ -n "$ids" ] && [ "$(wc -l <<<"$ids")" -eq 1 ]; then
    echo "Closing the editor (WM_CLOSE to its windows, Windows process $((16#$ids)))"
    "$run" taskkill /pid "$((16#$ids))" </dev/null >/dev/null 2>&1 || true
    if ! wait_for_end 15; then
      echo "The editor did not end on being closed; stopping it (unsaved changes are lost)" >&2
    fi
  else
    echo "Could not tell this editor from others in the Wine prefix; stopping it (unsaved changes are lost)" >&2
  fi
  if editor_alive; then
    kill -TERM "$editor" 2>/dev/null || true
    wait_for_end 5 || kill -KILL "$editor" 2>/dev/null || true
  fi
  status=0
  wait "$editor" 2>/dev/null || status=$?
}

on_signal() {
  trap - INT TERM HUP
  echo
  close_editor
  exit "$status"
}

# Our editor's window: a mapped top-level window that Wine marks with the
# process id of a process in the session the editor was started in (Wine
# starts the program itself as a process of its own, which is not a child of
# the one we started; tests may show editors on the same display).
editor_window() {
  local w pid
  for w in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ && /"scripteditor.exe"/ { print $1 }'); do
    pid="$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/^_NET_WM_PID(CARDINAL) = //p')"
    [ -n "$pid" ] && [ "$(ps -o sid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$editor" ] || continue
    if xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable"; then return 0; fi
  done
  return 1
}

# Writes script_engine.ini beside the program, naming the built engine, when
# the editor is started in test-client mode and no such file exists.
prepare_test_client() {
  local arg wants=0 ini="$build/bin/script_engine.ini" dll
  for arg in "$@"; do
    if [ "${arg,,}" = "-testclient" ]; then wants=1; fi
  done
  [ "$wants" -eq 1 ] || return 0
  cmake --build --preset win64 -j "$(nproc)" --target script_engine
  [ -e "$ini" ] && return 0
  # Wine's drive Z: is the root of this machine's file system.
  dll="Z:$build/engine/script_engine.dll"
  dll="${dll//\//\\}"
  printf '[Engine]\r\nDll Path=%s\r\n' "$dll" >"$ini"
  echo "Wrote $ini (the editor's test client uses the project's own script engine)"
}

# The whole run is one function, read before any of it runs: the script waits
# as long as the editor runs, and bash would otherwise go on reading this file
# at its old offset after a pull or an edit changed it.
main() {
  local display_file screenshot window=0 exit_after="${SCRIPT_EDITOR_EXIT_AFTER_SCREENSHOT:-0}"
  cd "$root"
  bash scripts/setup.sh
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 -j "$(nproc)" --target ScriptEditor
  prepare_test_client "$@"
  if [ -n "${DISPLAY:-}" ]; then
    exec "$run" "$exe" "$@"
  fi

  # The Wine prefix and the virtual display are made before the editor
  # starts (the first time takes about 10 s), so the display is known.
  if [ ! -f "$build/wine/.ready" ]; then echo "Preparing the Wine prefix (the first time takes about 10 s)"; fi
  "$run" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
  display_file="$build/.xvfb-display"
  if [ ! -s "$display_file" ] || ! xdpyinfo -display "$(cat "$display_file")" >/dev/null 2>&1; then
    echo "run-editor.sh: the virtual display did not start (see $display_file)" >&2
    exit 1
  fi
  DISPLAY="$(cat "$display_file")"
  export DISPLAY

  before="$(editor_ids)"
  trap on_signal INT TERM HUP
  # A session of its own keeps the terminal's Ctrl+C away from the editor,
  # so that it is closed by the handler above and not cut off.
  setsid "$run" "$exe" "$@" </dev/null &
  editor=$!

  # The first start of the editor in a new prefix takes a few seconds.
  for _ in $(seq 1 300); do
    editor_alive || break
    if editor_window; then window=1; break; fi
    sleep 0.2
  done

  if [ "$window" -eq 0 ]; then
    if ! editor_alive; then
      wait "$editor" || status=$?
      echo "The editor ended (exit code $status) without showing its window"
      exit "$status"
    fi
    echo "run-editor.sh: the editor's window did not appear within 60 s" >&2
    if [ "$exit_after" = "1" ]; then
      close_editor
      exit 1
    fi
  else
    # A moment for the first paint.
    sleep 1
    screenshot="${SCREENSHOT:-$build/screenshot.png}"
    if import -display "$DISPLAY" -window root "$screenshot"; then
      echo "Screenshot of the virtual display $DISPLAY saved to $screenshot"
    else
      echo "run-editor.sh: the screenshot could not be saved to $screenshot" >&2
      if [ "$exit_after" = "1" ]; then
        close_editor
        exit 1
      fi
    fi
  fi

  if [ "$exit_after" = "1" ]; then
    close_editor
    echo "The editor ended with exit code $status"
    exit "$status"
  fi
  echo "The editor runs on the virtual display $DISPLAY; press Ctrl+C to close it."
  wait "$editor" || status=$?
  exit "$status"
}

main "$@"; exit
