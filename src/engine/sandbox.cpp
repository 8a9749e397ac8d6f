#include "engine/sandbox.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine_files.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {
// Registry keys of the original functions the checked ones hand on to; the
// registry is out of the scripts' reach.
const char kOriginalIoOpen = 0;
const char kOriginalOsDate = 0;
const char kOriginalOsSetLocale = 0;

void PushOriginal(lua_State* L, const char* key) {
  lua_pushlightuserdata(L, const_cast<char*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Replaces table[field] (the table at the top) with `replacement`, keeping
// the original under `key` when one is given.
void Replace(lua_State* L, const char* field, lua_CFunction replacement, const char* key = nullptr) {
  if (key) {
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_getfield(L, -2, field);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  if (replacement) {
    lua_pushcfunction(L, replacement);
  } else {
    lua_pushnil(L);
  }
  lua_setfield(L, -2, field);
}

// Reads a file whole, for loadfile and the module searcher. Skips a first
// line that starts with "#", keeping its line end so that line numbers hold.
bool ReadChunkFile(const char* fileName, std::string& text, std::string& error) {
  FILE* file = std::fopen(fileName, "rb");
  if (!file) {
    error = std::string("cannot open ") + fileName;
    return false;
  }
  char block[16384];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    text.append(block, got);
    if (text.size() > kLargestScriptFile) {
      std::fclose(file);
      error = std::string("cannot read ") + fileName + ": the file is too large";
      return false;
    }
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = std::string("cannot read ") + fileName;
    return false;
  }
  if (!text.empty() && text[0] == '#') {
    size_t end = text.find('\n');
    text.erase(0, end == std::string::npos ? text.size() : end);
  }
  return true;
}

int LoadFileChunk(lua_State* L, const char* fileName) {
  std::string text, error;
  if (!ReadChunkFile(fileName, text, error)) {
    lua_pushstring(L, error.c_str());
    return LUA_ERRFILE;
  }
  std::string chunkName = std::string("@") + fileName;
  return LoadSourceText(L, text, chunkName.c_str());
}

int ResultOfLoad(lua_State* L, int status) {
  if (status == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int SourceLoadString(lua_State* L) {
  size_t length;
  const char* text = luaL_checklstring(L, 1, &length);
  const char* chunkName = luaL_optstring(L, 2, text);
  return ResultOfLoad(L, LoadSourceText(L, std::string_view(text, length), chunkName));
}

int SourceLoad(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const char* chunkName = luaL_optstring(L, 2, "=(load)");
  luaL_Buffer pieces;
  luaL_buffinit(L, &pieces);
  for (;;) {
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    if (lua_objlen(L, -1) == 0) {
      lua_pop(L, 1);
      break;
    }
    luaL_addvalue(&pieces);
  }
  luaL_pushresult(&pieces);
  size_t length;
  const char* text = lua_tolstring(L, -1, &length);
  return ResultOfLoad(L, LoadSourceText(L, std::string_view(text, length), chunkName));
}

int SourceLoadFile(lua_State* L) {
  const char* fileName = luaL_checkstring(L, 1);
  return ResultOfLoad(L, LoadFileChunk(L, fileName));
}

int SourceDoFile(lua_State* L) {
  const char* fileName = luaL_checkstring(L, 1);
  int top = lua_gettop(L);
  if (LoadFileChunk(L, fileName) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - top;
}

// require's searcher for Lua modules along package.path (its environment is
// the package table).
int SearchLuaModule(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  for (char& c : name) {
    if (c == '.') c = '\\';
  }
  lua_getfield(L, LUA_ENVIRONINDEX, "path");
  const char* path = lua_tostring(L, -1);
  if (!path) luaL_error(L, "'package.path' must be a string");
  std::string tried;
  std::string_view templates(path);
  while (!templates.empty()) {
    size_t end = templates.find(';');
    std::string candidate(templates.substr(0, end));
    templates.remove_prefix(end == std::string_view::npos ? templates.size() : end + 1);
    if (candidate.empty()) continue;
    for (size_t at; (at = candidate.find('?')) != std::string::npos;) candidate.replace(at, 1, name);
    FILE* probe = std::fopen(candidate.c_str(), "rb");
    if (!probe) {
      tried += "\n\tno file '" + candidate + "'";
      continue;
    }
    std::fclose(probe);
    if (LoadFileChunk(L, candidate.c_str()) != 0) {
      luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), candidate.c_str(),
                 lua_tostring(L, -1));
    }
    return 1;
  }
  lua_pushstring(L, tried.c_str());
  return 1;
}

// The modes C's fopen defines; the C library ends the process on others.
bool IsFileMode(const char* mode) {
  if (*mode == '\0' || !std::strchr("rwa", *mode)) return false;
  ++mode;
  if (*mode == '+') ++mode;
  while (*mode == 'b') ++mode;
  return *mode == '\0';
}

int CheckedIoOpen(lua_State* L) {
  luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  if (!IsFileMode(mode)) return luaL_argerror(L, 2, "invalid mode");
  int arguments = lua_gettop(L);
  PushOriginal(L, &kOriginalIoOpen);
  lua_insert(L, 1);
  lua_call(L, arguments, LUA_MULTRET);
  return lua_gettop(L);
}

int CheckedOsDate(lua_State* L) {
  const char* format = luaL_optstring(L, 1, "%c");
  const char* s = format;
  if (*s == '!') ++s;
  if (std::strcmp(s, "*t") != 0) {
    for (; *s; ++s) {
      if (*s != '%' || s[1] == '\0') continue;
      ++s;
      if (!std::strchr("aAbBcdHIjmMpSUwWxXyYzZ%", *s)) {
        return luaL_error(L, "bad argument #1 to 'date' (invalid conversion specifier '%%%c')", *s);
      }
    }
  }
  int arguments = lua_gettop(L);
  PushOriginal(L, &kOriginalOsDate);
  lua_insert(L, 1);
  lua_call(L, arguments, LUA_MULTRET);
  return lua_gettop(L);
}

int ReportingOsSetLocale(lua_State* L) {
  if (!lua_isnoneornil(L, 1)) {
    // The locale belongs to the whole editor: a change cannot be honoured.
    lua_pushnil(L);
    return 1;
  }
  int arguments = lua_gettop(L);
  PushOriginal(L, &kOriginalOsSetLocale);
  lua_insert(L, 1);
  lua_call(L, arguments, LUA_MULTRET);
  return lua_gettop(L);
}
}  // namespace

int LoadSourceText(lua_State* L, std::string_view text, const char* chunkName) {
  if (!text.empty() && text.front() == LUA_SIGNATURE[0]) {
    // A file's name goes before the message; a loaded string's name is
    // the string itself, which says nothing here.
    if (*chunkName == '@' || *chunkName == '=') {
      lua_pushfstring(L, "%s: compiled chunks are not loaded by this script engine", chunkName + 1);
    } else {
      lua_pushliteral(L, "compiled chunks are not loaded by this script engine");
    }
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(L, text.data(), text.size(), chunkName);
}

void OpenSandboxedLibraries(lua_State* L, std::string_view packagePath) {
  luaL_openlibs(L);

  lua_pushvalue(L, LUA_GLOBALSINDEX);
  Replace(L, "newproxy", nullptr);
  Replace(L, "load", SourceLoad);
  Replace(L, "loadstring", SourceLoadString);
  Replace(L, "loadfile", SourceLoadFile);
  Replace(L, "dofile", SourceDoFile);
  lua_pop(L, 1);

  lua_getglobal(L, LUA_OSLIBNAME);
  Replace(L, "execute", nullptr);
  Replace(L, "exit", nullptr);
  Replace(L, "date", CheckedOsDate, &kOriginalOsDate);
  Replace(L, "setlocale", ReportingOsSetLocale, &kOriginalOsSetLocale);
  lua_pop(L, 1);

  lua_getglobal(L, LUA_IOLIBNAME);
  Replace(L, "popen", nullptr);
  Replace(L, "open", CheckedIoOpen, &kOriginalIoOpen);
  lua_pop(L, 1);

  lua_getglobal(L, LUA_DBLIBNAME);
  Replace(L, "sethook", nullptr);
  Replace(L, "gethook", nullptr);
  Replace(L, "getregistry", nullptr);
  lua_pop(L, 1);

  lua_getglobal(L, LUA_LOADLIBNAME);
  int package = lua_gettop(L);
  Replace(L, "loadlib", nullptr);
  lua_pushlstring(L, packagePath.data(), packagePath.size());
  lua_setfield(L, package, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, package, "cpath");
  // The searchers: package.preload's, then Lua source along package.path.
  lua_getfield(L, package, "loaders");
  int loaders = lua_gettop(L);
  for (int i = static_cast<int>(lua_objlen(L, loaders)); i >= 2; --i) {
    lua_pushnil(L);
    lua_rawseti(L, loaders, i);
  }
  lua_pushcfunction(L, SearchLuaModule);
  lua_pushvalue(L, package);
  lua_setfenv(L, -2);
  lua_rawseti(L, loaders, 2);
  lua_settop(L, package - 1);
}
