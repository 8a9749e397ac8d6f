// The libraries a script's state gets: Lua's standard libraries without what
// reaches outside the script or past the engine's limits.
//
// Left out: os.execute and io.popen (programs), os.exit (it would end the
// editor), package.loadlib and the C-module searchers of require, with
// package.cpath empty (native code); newproxy (a userdata finaliser runs with
// hooks off, out of reach of the time limit); debug.sethook and
// debug.gethook (the time limit and the function trace are hooks);
// debug.getregistry (the engine's own values).
// Changed: load, loadstring, loadfile, dofile and require's Lua searcher load
// source text only, never a compiled chunk, which Lua 5.1 does not check and
// which can reach past every rule here; io.open takes only the modes C
// defines, os.date only C's conversions (the C library ends the process on
// others), and os.setlocale only reports the locale, which is the whole
// editor's.
// Kept: reading and writing files (io, os.remove, os.rename, os.tmpname),
// as scripts keep their own settings and data files.
#pragma once

#include <string_view>

struct lua_State;

// Opens the libraries; raises Lua errors (run it protected). `packagePath`
// becomes package.path, require's search path for Lua modules.
void OpenSandboxedLibraries(lua_State* L, std::string_view packagePath);

// Loads Lua source text as a function on the stack, like luaL_loadbuffer; a
// compiled chunk is refused with a message (LUA_ERRSYNTAX).
int LoadSourceText(lua_State* L, std::string_view text, const char* chunkName);
