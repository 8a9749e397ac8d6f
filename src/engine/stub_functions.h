// The screen reader's functions as stubs: each name of the interface becomes a
// function at its table path ("Lib.Write" is the field Write of the global
// table Lib), which shows its call and does nothing else.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

// Puts `function` at the path of `name`: dotted Lua names, the last part
// after "." or, for a method, ":". Tables on the way are made where missing.
// A name that is not such a path, or whose place (or a table on its way)
// already holds another value, is left out: the standard libraries and the
// first of two equal names win. The function gets two upvalues: the name, and
// for a method the table it belongs to (else false). Raises Lua errors.
bool PlaceFunction(lua_State* L, std::string_view name, lua_CFunction function);

// "Lib.Write(\"hi\", 1)": the name and the values at stack indices first to
// last: strings quoted with Lua's escapes, numbers and booleans as Lua writes
// them, nil, and other values by their type's name.
std::string DescribeCall(lua_State* L, std::string_view name, int first, int last);
