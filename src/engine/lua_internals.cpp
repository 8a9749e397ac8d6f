#include "engine/lua_internals.h"

#include "lua.h"
// The state's own records.
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"

int CallDepth(lua_State* L) { return static_cast<int>(L->ci - L->base_ci); }

bool RunningLuaFunction(lua_State* L) { return L->ci != L->base_ci && isLua(L->ci); }

const void* RunningFunctionSource(lua_State* L) {
  return RunningLuaFunction(L) ? ci_func(L->ci)->l.p->source : nullptr;
}

bool EnteredByTailCall(lua_State* L) {
  // The call hook runs in the new frame; a tail call is made by the caller's
  // last instruction, which the caller's saved position points just past.
  CallInfo* caller = L->ci - 1;
  if (caller <= L->base_ci || !isLua(caller)) return false;
  return GET_OPCODE(caller->savedpc[-1]) == OP_TAILCALL;
}

const void* FunctionSource(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TFUNCTION || lua_iscfunction(L, index)) return nullptr;
  auto* closure = static_cast<const Closure*>(lua_topointer(L, index));
  return closure->l.p->source;
}

std::string ChunkId(const char* chunkName) {
  char id[LUA_IDSIZE];
  luaO_chunkid(id, chunkName, LUA_IDSIZE);
  return id;
}
