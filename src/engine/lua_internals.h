// The few facts about a running Lua 5.1 state that its public interface does
// not give and the engine needs on every call hook: how deep the call stack
// is, whether the function just entered took its caller's place (a tail
// call), and which chunk a function comes from. They read the state's own
// records, so they fit only the Lua version the engine is built with.
#pragma once

struct lua_State;

// Frames on the thread's call stack; the outermost function called from C is 1.
int CallDepth(lua_State* L);
// The running function is a Lua function (not a C one).
bool RunningLuaFunction(lua_State* L);
// The source (chunk) of the running Lua function, an identity to compare.
const void* RunningFunctionSource(lua_State* L);
// Inside a call hook: the function just entered replaces its caller.
bool EnteredByTailCall(lua_State* L);
// The source identity of the Lua function at a stack index; null for others.
const void* FunctionSource(lua_State* L, int index);
// The id Lua writes before the messages of a chunk of that name.
#include <string>
std::string ChunkId(const char* chunkName);
