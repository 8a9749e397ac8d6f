#!/usr/bin/env bash
# The installer, end to end, in a Wine prefix and on a virtual display of its
# own (installing writes HKLM and Program Files, which the other tests' prefix
# must not see):
#   1. a silent install into the default folder puts every file in place and
#      writes what "ScriptEditor.exe -register" writes plus the Add/Remove
#      Programs entry;
#   2. the installed program starts and closes; an install or uninstall while
#      it runs fails, changing nothing, instead of reporting success;
#   3. a reinstall, with the development engine, keeps the user's changed
#      settings file, the prompts file and a foreign APIData.dat, and names
#      the engine in script_engine.ini; one more keeps the engine;
#   4. the silent uninstaller leaves none of its own files or keys, leaves the
#      user's files and a .lua association another program took meanwhile,
#      and gives .lux back to the handler it had before;
#   5. /D installs into a folder with spaces; its uninstall leaves nothing,
#      not even a .lua key, which had no handler before.
#
#   installer_test.sh --setup ScriptEditorSetup.exe --bin <build>/bin
#     --engine script_engine.dll --check installed_program_check.exe
#     --wine-run cmake/wine-run.sh --scratch <folder for the prefix>
set -euo pipefail

while [ $# -gt 0 ]; do
  case "$1" in
    --setup) setup="$2" ;;
    --bin) bin="$2" ;;
    --engine) engine="$2" ;;
    --check) check_program="$2" ;;
    --wine-run) wine_run="$2" ;;
    --scratch) scratch="$2" ;;
    *) echo "installer_test.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
for f in "$setup" "$bin/ScriptEditor.exe" "$engine" "$check_program" "$wine_run"; do
  [ -e "$f" ] || { echo "installer_test.sh: $f is missing" >&2; exit 2; }
done

# The prefix, its server and its display belong to this run alone.
rm -rf "$scratch"
mkdir -p "$scratch"
scratch="$(cd "$scratch" && pwd)"
prefix="$scratch/wine"
unset DISPLAY
export SCRIPT_EDITOR_BUILD_DIR="$scratch"

cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  # The virtual display wine-run.sh started for this scratch folder.
  if [ -f "$scratch/.xvfb-display" ]; then
    local n pid
    n="$(cut -c2- "$scratch/.xvfb-display")"
    pid="$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null || true)"
    if [ -n "$pid" ] && [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = Xvfb ]; then kill "$pid" 2>/dev/null || true; fi
  fi
  if [ "${INSTALLER_TEST_KEEP:-0}" != 1 ]; then rm -rf "$scratch"; fi
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
step() { echo "--- [${SECONDS}s] $*"; }

win() { "$wine_run" "$@"; }
# A Windows path on drive C: as a path of this machine.
unix_path() {
  local p="${1#C:\\}"
  echo "$prefix/drive_c/${p//\\//}"
}
# A path of this machine as Wine's drive Z: names it.
windows_path() {
  local p="Z:$1"
  echo "${p//\//\\}"
}

# Runs a command line as it is written, from a batch file: the installer
# takes /D=<folder> only as the last, unquoted part of its command line, and
# Wine would quote an argument with spaces. The batch file's exit code is the
# program's.
win_command_line() {
  printf '@echo off\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$1" >"$scratch/command.bat"
  win cmd /c "$(windows_path "$scratch/command.bat")"
}

setup_exe="$(windows_path "$setup")"
default_folder='C:\Program Files\Velmora Script Editor'
program_id='Velmora.ScriptEditor.1'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VelmoraScriptEditor'
start_menu_shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmora Script Editor.lnk"

# --- the registry, read with the 64-bit reg (the program and its keys are
# 64-bit). Every value of the keys below, as "key|name" (lower case; the
# default value has the name "(default)") -> data.
declare -A reg_values reg_keys
snapshot_keys=(
  "HKCR\\$program_id"
  'HKCR\.lua'
  'HKCR\.lux'
  'HKLM\SOFTWARE\Velmora'
  'HKLM\SOFTWARE\RegisteredApplications'
  "$uninstall_key"
)
long_root() {
  local k="$1"
  k="${k/#HKCR\\/HKEY_CLASSES_ROOT\\}"
  k="${k/#HKLM\\/HKEY_LOCAL_MACHINE\\}"
  echo "${k,,}"
}
read_registry() {
  reg_values=() reg_keys=()
  local commands="" k line key="" name type data
  for k in "${snapshot_keys[@]}"; do
    commands+="${commands:+ & }reg query $k /s /reg:64"
  done
  local output
  output="$(win cmd /c "$commands" 2>/dev/null | tr -d '\r')" || true
  local value_line='^    (.+)    (REG_[A-Z_]+)    ?(.*)$'
  while IFS= read -r line; do
    if [[ "$line" == HKEY_* ]]; then
      key="${line,,}"
      reg_keys["$key"]=1
    elif [[ -n "$key" && "$line" =~ $value_line ]]; then
      name="${BASH_REMATCH[1],,}"
      data="${BASH_REMATCH[3]}"
      reg_values["$key|$name"]="$data"
    fi
  done <<<"$output"
}
value_name() { if [ -z "$1" ]; then echo "(default)"; else echo "${1,,}"; fi; }
expect_value() {  # key, value name ("" for the default), data
  local id
  id="$(long_root "$1")|$(value_name "$2")"
  if [ -z "${reg_values[$id]+set}" ]; then
    fail "$1 [${2:-(default)}] is missing (expected \"$3\")"
  elif [ "${reg_values[$id]}" != "$3" ]; then
    fail "$1 [${2:-(default)}] is \"${reg_values[$id]}\", expected \"$3\""
  fi
}
expect_no_value() {
  local id
  id="$(long_root "$1")|$(value_name "$2")"
  if [ -n "${reg_values[$id]+set}" ]; then fail "$1 [${2:-(default)}] is still there: \"${reg_values[$id]}\""; fi
}
expect_key() { [ -n "${reg_keys[$(long_root "$1")]+set}" ] || fail "key $1 is missing"; }
expect_no_key() { [ -z "${reg_keys[$(long_root "$1")]+set}" ] || fail "key $1 is still there"; }
# Each line of the table: key|value name|data ("" names the default value).
expect_values() {
  local key name data
  while IFS='|' read -r key name data; do
    [ -n "$key" ] || continue
    expect_value "$key" "$name" "$data"
  done
}

# What "ScriptEditor.exe -register" writes for an editor installed in $1.
expect_registration() {
  local folder="$1" exe="$1\\ScriptEditor.exe"
  expect_values <<EOF
HKCR\\$program_id||Velmora Script Editor
HKCR\\$program_id\\DefaultIcon||$exe,-107
HKCR\\$program_id\\shell\\open\\command||"$exe" "%1"
HKCR\\.lua||$program_id
HKCR\\.lua|PerceivedType|text
HKCR\\.lux||$program_id
HKCR\\.lux|PerceivedType|text
HKLM\\SOFTWARE\\Velmora\\ScriptEditor\\Capabilities|ApplicationDescription|Velmora Script
HKLM\\SOFTWARE\\Velmora\\ScriptEditor\\Capabilities|ApplicationName|Velmora Script Editor
HKLM\\SOFTWARE\\Velmora\\ScriptEditor\\Capabilities|ApplicationIcon|$exe,-107
HKLM\\SOFTWARE\\Velmora\\ScriptEditor\\Capabilities\\FileAssociations|.lua|$program_id
HKLM\\SOFTWARE\\Velmora\\ScriptEditor\\Capabilities\\FileAssociations|.lux|$program_id
HKLM\\SOFTWARE\\RegisteredApplications|VelmoraScriptEditor|SOFTWARE\\Velmora\\ScriptEditor\\Capabilities
EOF
  expect_values <<EOF
$uninstall_key|DisplayName|Velmora Script Editor
$uninstall_key|DisplayVersion|1.07.125
$uninstall_key|DisplayIcon|$exe,0
$uninstall_key|InstallLocation|$folder
$uninstall_key|UninstallString|"$folder\\Uninstall.exe"
$uninstall_key|QuietUninstallString|"$folder\\Uninstall.exe" /S
$uninstall_key|NoModify|0x1
$uninstall_key|NoRepair|0x1
EOF
}

# EstimatedSize is in KiB and covers the installed files ($2...) in $1.
expect_estimated_size() {
  local dir="$1" bytes=0 f
  shift
  for f in "$@"; do bytes=$((bytes + $(stat -c %s "$dir/$f"))); done
  local id stated
  id="$(long_root "$uninstall_key")|estimatedsize"
  stated="${reg_values[$id]:-}"
  if [[ ! "$stated" =~ ^0x[0-9a-f]+$ ]]; then
    fail "EstimatedSize is \"$stated\""
    return
  fi
  stated=$((stated))
  local kib=$((bytes / 1024))
  if [ "$stated" -lt "$kib" ] || [ "$stated" -gt $((kib + kib / 10 + 64)) ]; then
    fail "EstimatedSize is $stated KiB for $kib KiB of files"
  fi
}

# --- files
the_same() {  # installed file, build file
  if [ ! -f "$1" ]; then fail "$1 is missing"; elif ! cmp -s "$1" "$2"; then fail "$1 is not $2"; fi
}
expect_file() { [ -f "$1" ] || fail "$1 is missing"; }
expect_no_file() { [ ! -e "$1" ] || fail "$1 is still there"; }
unchanged() {  # file, its earlier checksum
  if [ ! -f "$1" ]; then fail "$1 is gone"; elif [ "$(sha256sum <"$1")" != "$2" ]; then fail "$1 was changed"; fi
}
checksum() { sha256sum <"$1"; }
# The text of a UTF-16LE file with a byte-order mark, as UTF-8.
utf16_text() {
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" != fffe ]; then
    echo "(no UTF-16 byte-order mark)"
    return
  fi
  tail -c +3 "$1" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r'
}

run_setup() {  # expected exit code, command line after the installer's path
  local expected="$1" status=0
  win_command_line "$setup_exe $2" || status=$?
  [ "$status" -eq "$expected" ] || fail "ScriptEditorSetup.exe $2 ended with $status, expected $expected"
  return 0
}

# The silent uninstaller copies itself away and returns at once; it is done
# when its own file and its entry are gone.
run_quiet_uninstall() {
  read_registry
  local command="${reg_values[$(long_root "$uninstall_key")|quietuninstallstring]:-}"
  if [ -z "$command" ]; then
    fail "no QuietUninstallString to run"
    return
  fi
  win_command_line "$command" || fail "$command failed to start"
  local uninstaller
  uninstaller="$(unix_path "$(sed -E 's/^"([^"]*)".*/\1/' <<<"$command")")"
  # The entry goes last of all.
  for _ in $(seq 1 60); do
    if [ ! -e "$uninstaller" ]; then
      read_registry
      [ -n "${reg_keys[$(long_root "$uninstall_key")]+set}" ] || return 0
    fi
    sleep 0.5
  done
  fail "the uninstaller did not finish within 30 seconds"
}

step "A new prefix"
win cmd /c exit 0 >/dev/null
# Windows has the list of registered applications; a new prefix does not.
win reg add 'HKLM\SOFTWARE\RegisteredApplications' /f /reg:64 >/dev/null
# .lux had a handler before the editor came; .lua had none.
win reg add 'HKCR\.lux' /ve /d Earlier.Lux.Handler /f /reg:64 >/dev/null

folder="$(unix_path "$default_folder")"
own_files=(ScriptEditor.exe apidata.exe APIData.dat scr_00044.chm)

step "1. A silent install into the default folder"
run_setup 0 "/S"
for f in "${own_files[@]}"; do the_same "$folder/$f" "$bin/$f"; done
expect_file "$folder/Uninstall.exe"
expect_no_file "$folder/Engine"
expect_no_file "$folder/script_engine.ini"
expect_file "$start_menu_shortcut"
if [ -f "$start_menu_shortcut" ] && ! grep -aqF "$default_folder\\ScriptEditor.exe" "$start_menu_shortcut"; then
  fail "the Start menu shortcut does not name $default_folder\\ScriptEditor.exe"
fi
read_registry
expect_registration "$default_folder"
expect_estimated_size "$folder" "${own_files[@]}" Uninstall.exe

step "2. The installed program starts; an install over it while it runs fails"
ready="$scratch/ready" stop="$scratch/stop"
win "$check_program" "$default_folder\\ScriptEditor.exe" "$(windows_path "$ready")" "$(windows_path "$stop")" \
  >"$scratch/check.log" 2>&1 &
check_pid=$!
for _ in $(seq 1 300); do
  [ -f "$ready" ] || ! kill -0 "$check_pid" 2>/dev/null && break
  sleep 0.1
done
if [ -f "$ready" ]; then
  [[ "$(cat "$ready")" == *"Velmora Script Editor"* ]] || fail "the main window's title is \"$(cat "$ready")\""
  run_setup 2 "/S"
  the_same "$folder/ScriptEditor.exe" "$bin/ScriptEditor.exe"
  # The uninstaller run in place (_?=) reports how it ended; it must leave a
  # running installation whole rather than take away all but the program.
  status=0
  win_command_line "\"$default_folder\\Uninstall.exe\" /S _?=$default_folder" || status=$?
  [ "$status" -eq 2 ] || fail "the uninstaller ended with $status while the program ran, expected 2"
  for f in "${own_files[@]}"; do the_same "$folder/$f" "$bin/$f"; done
  expect_file "$start_menu_shortcut"
  read_registry
  expect_registration "$default_folder"
else
  fail "the installed program showed no window"
fi
touch "$stop"
check_status=0
wait "$check_pid" || check_status=$?
cat "$scratch/check.log"
[ "$check_status" -eq 0 ] || fail "the installed program did not start and close cleanly"
# Written at the first start, and the user's from then on.
expect_file "$folder/ScriptEditor.ini"
expect_file "$folder/pro00044.ini"

step "3. A reinstall with the engine keeps the user's files"
printf '[Tested]\r\nChangedByUser=1\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$folder/ScriptEditor.ini"
printf 'the screen reader'"'"'s own database' >"$folder/APIData.dat"
printf 'print("mine")\r\n' >"$folder/my_script.lua"
settings_sum="$(checksum "$folder/ScriptEditor.ini")"
prompts_sum="$(checksum "$folder/pro00044.ini")"
database_sum="$(checksum "$folder/APIData.dat")"
script_sum="$(checksum "$folder/my_script.lua")"
run_setup 0 "/S /Engine=1"
unchanged "$folder/ScriptEditor.ini" "$settings_sum"
unchanged "$folder/pro00044.ini" "$prompts_sum"
unchanged "$folder/APIData.dat" "$database_sum"
unchanged "$folder/my_script.lua" "$script_sum"
the_same "$folder/ScriptEditor.exe" "$bin/ScriptEditor.exe"
the_same "$folder/Engine/script_engine.dll" "$engine"
engine_ini="$(utf16_text "$folder/script_engine.ini" 2>/dev/null || true)"
expected_ini="$(printf '[Engine]\nDll Path=%s\n' "$default_folder\\Engine\\script_engine.dll")"
if [ "$(grep -v '^;' <<<"$engine_ini")" != "$expected_ini" ]; then
  fail "script_engine.ini reads:"$'\n'"$engine_ini"$'\n'"expected:"$'\n'"$expected_ini"
fi
read_registry
expect_registration "$default_folder"
expect_estimated_size "$folder" ScriptEditor.exe apidata.exe scr_00044.chm Uninstall.exe Engine/script_engine.dll

step "3b. Another reinstall keeps the engine chosen before"
run_setup 0 "/S"
the_same "$folder/Engine/script_engine.dll" "$engine"
expect_file "$folder/script_engine.ini"
unchanged "$folder/APIData.dat" "$database_sum"

step "4. The silent uninstall, after another program took .lua"
win reg add 'HKCR\.lua' /ve /d Other.Lua.Editor /f /reg:64 >/dev/null
run_quiet_uninstall
for f in ScriptEditor.exe apidata.exe scr_00044.chm Uninstall.exe script_engine.ini Engine; do
  expect_no_file "$folder/$f"
done
unchanged "$folder/ScriptEditor.ini" "$settings_sum"
unchanged "$folder/pro00044.ini" "$prompts_sum"
unchanged "$folder/APIData.dat" "$database_sum"
unchanged "$folder/my_script.lua" "$script_sum"
expect_no_file "$start_menu_shortcut"
read_registry
expect_no_key "HKCR\\$program_id"
expect_no_key 'HKLM\SOFTWARE\Velmora'
expect_no_key "$uninstall_key"
expect_key 'HKLM\SOFTWARE\RegisteredApplications'
expect_no_value 'HKLM\SOFTWARE\RegisteredApplications' VelmoraScriptEditor
expect_value 'HKCR\.lua' '' Other.Lua.Editor
expect_value 'HKCR\.lux' '' Earlier.Lux.Handler
expect_no_value 'HKCR\.lux' PerceivedType

step "5. /D installs into a folder with spaces; its uninstall leaves nothing"
# The other program has gone again: .lua has no handler before this install.
win reg delete 'HKCR\.lua' /f /reg:64 >/dev/null
other_folder='C:\Tools\Velmora Editor'
other="$(unix_path "$other_folder")"
run_setup 0 "/S /D=$other_folder"
for f in "${own_files[@]}"; do the_same "$other/$f" "$bin/$f"; done
read_registry
expect_registration "$other_folder"
run_quiet_uninstall
expect_no_file "$other"
read_registry
expect_no_key "HKCR\\$program_id"
expect_no_key "$uninstall_key"
# .lua had no handler before and is gone with the registration; .lux has its
# earlier handler back again.
expect_no_key 'HKCR\.lua'
expect_value 'HKCR\.lux' '' Earlier.Lux.Handler

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every installer check passed (${SECONDS}s)"
