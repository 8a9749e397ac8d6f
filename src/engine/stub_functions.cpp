#include "engine/stub_functions.h"

#include <cstdio>

#include "lua.h"

namespace {
bool IsIdentifier(std::string_view part) {
  if (part.empty()) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letter(part.front())) return false;
  for (char c : part) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

void AppendQuoted(std::string& text, std::string_view value) {
  text += '"';
  for (unsigned char c : value) {
    switch (c) {
      case '"':
        text += "\\\"";
        break;
      case '\\':
        text += "\\\\";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      case '\t':
        text += "\\t";
        break;
      default:
        if (c < 32 || c == 127) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\%d", c);
          text += escaped;
        } else {
          text += static_cast<char>(c);
        }
    }
  }
  text += '"';
}
}  // namespace

bool PlaceFunction(lua_State* L, std::string_view name, lua_CFunction function) {
  size_t colon = name.find(':');
  bool method = colon != std::string_view::npos;
  if (method && name.find_first_of(".:", colon + 1) != std::string_view::npos) return false;
  int top = lua_gettop(L);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  std::string_view rest = name;
  for (;;) {
    size_t end = rest.find_first_of(".:");
    std::string part(rest.substr(0, end));
    if (!IsIdentifier(part)) break;
    if (end == std::string_view::npos) {
      lua_getfield(L, -1, part.c_str());
      bool taken = !lua_isnil(L, -1);
      lua_pop(L, 1);
      if (taken) break;
      lua_pushlstring(L, name.data(), name.size());
      if (method) {
        lua_pushvalue(L, -2);
      } else {
        lua_pushboolean(L, 0);
      }
      lua_pushcclosure(L, function, 2);
      lua_setfield(L, -2, part.c_str());
      lua_settop(L, top);
      return true;
    }
    rest.remove_prefix(end + 1);
    lua_getfield(L, -1, part.c_str());
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -1);
      lua_setfield(L, -3, part.c_str());
    } else if (!lua_istable(L, -1)) {
      break;
    }
    lua_remove(L, -2);
  }
  lua_settop(L, top);
  return false;
}

std::string DescribeCall(lua_State* L, std::string_view name, int first, int last) {
  std::string text(name);
  text += '(';
  for (int i = first; i <= last; ++i) {
    if (i > first) text += ", ";
    switch (lua_type(L, i)) {
      case LUA_TNIL:
        text += "nil";
        break;
      case LUA_TBOOLEAN:
        text += lua_toboolean(L, i) ? "true" : "false";
        break;
      case LUA_TNUMBER: {
        lua_pushvalue(L, i);
        text += lua_tostring(L, -1);
        lua_pop(L, 1);
        break;
      }
      case LUA_TSTRING: {
        size_t length;
        const char* value = lua_tolstring(L, i, &length);
        AppendQuoted(text, std::string_view(value, length));
        break;
      }
      default:
        text += lua_typename(L, lua_type(L, i));
    }
  }
  text += ')';
  return text;
}
