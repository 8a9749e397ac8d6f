# Where the fetched dependency sources live: outside the work tree, shared by
# every checkout on the machine.
SCITE_VERSION="${SCITE_VERSION:-5.3.3-1}"
SCRIPT_EDITOR_CACHE="${SCRIPT_EDITOR_CACHE:-/var/cache/script-editor}"
SCITE_SOURCE_DIR="${SCITE_SOURCE_DIR:-$SCRIPT_EDITOR_CACHE/scite-$SCITE_VERSION}"
# Lua for the project's own script engine library, from Debian's lua5.1.
LUA_VERSION="${LUA_VERSION:-5.1.5-9}"
LUA_SOURCE_DIR="${LUA_SOURCE_DIR:-$SCRIPT_EDITOR_CACHE/lua5.1-$LUA_VERSION}"
export SCITE_VERSION SCRIPT_EDITOR_CACHE SCITE_SOURCE_DIR LUA_VERSION LUA_SOURCE_DIR
