#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it under Wine, with
# any arguments passed on. Without a display it runs on a virtual one and
# saves a screenshot of the window (to $SCREENSHOT, default
# build/win64/screenshot.png) once it is up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target ScriptEditor
build="$root/build/win64"
if [ -n "${DISPLAY:-}" ]; then
  exec "$root/cmake/wine-run.sh" "$build/bin/ScriptEditor.exe" "$@"
fi
screenshot="${SCREENSHOT:-$build/screenshot.png}"
"$root/cmake/wine-run.sh" "$build/bin/ScriptEditor.exe" "$@" &
editor=$!
DISPLAY="$(cat "$build/.xvfb-display")"
export DISPLAY
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q "Velmora Script Editor"; then break; fi
  sleep 0.2
done
sleep 1
import -window root "$screenshot"
echo "The editor runs on the virtual display $DISPLAY; screenshot saved to $screenshot"
wait "$editor"
