#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under Wine.
set -euo pipefail

# The whole run is one function, read before any of it runs: bash would
# otherwise go on reading this file at its old offset after a pull or an edit
# changed it during the minutes the build and tests take.
main() {
  root="$(cd "$(dirname "$0")/.." && pwd)"
  cd "$root"
  bash scripts/setup.sh
  source scripts/paths.sh
  jobs="$(nproc)"
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 -j "$jobs"
  # The 32-bit build must keep compiling: the script engine library the editor
  # hosts may be 32-bit. The project's own 32-bit engine is tested too, with
  # 32-bit test programs, in the 32-bit tree's own Wine prefix: on its own and
  # hosted by the 32-bit editor in test-client mode.
  if [ "${SKIP_WIN32_BUILD:-0}" != "1" ]; then
    cmake --preset win32 >/dev/null
    cmake --build --preset win32 -j "$jobs" --target ScriptEditor script_engine engine_tests engine_serial_tests \
      engine_editor_serial_tests
  fi
  # Make the Wine prefix and the display once, before the tests start in parallel.
  SCRIPT_EDITOR_BUILD_DIR="$root/build/win64" "$root/cmake/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 || true
  ctest --preset win64 -j "$jobs"
  if [ "${SKIP_WIN32_BUILD:-0}" != "1" ]; then
    SCRIPT_EDITOR_BUILD_DIR="$root/build/win32" "$root/cmake/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 || true
    ctest --preset win32 -j "$jobs"
  fi
}

main "$@"; exit
