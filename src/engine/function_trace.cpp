#include "engine/function_trace.h"

#include "engine/engine_text.h"
#include "engine/lua_internals.h"
#include "lua.h"

std::wstring TracedFunctionName(const char* name, int lineDefined) {
  if (name && *name) return WideFromAnsi(name);
  return L"anonymous function at line " + std::to_wstring(lineDefined);
}

namespace {
std::string GlobalNameOfRunningFunction(lua_State* L) {
  std::string name;
  lua_Debug here;
  if (!lua_checkstack(L, 4) || !lua_getstack(L, 0, &here) || !lua_getinfo(L, "f", &here)) return name;
  int function = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX)) {
    if (lua_rawequal(L, -1, function) && lua_type(L, -2) == LUA_TSTRING) {
      name = lua_tostring(L, -2);
      lua_pop(L, 2);
      break;
    }
    lua_pop(L, 1);
  }
  lua_settop(L, function - 1);
  return name;
}
}  // namespace

FunctionTrace::Stack& FunctionTrace::StackOf(lua_State* L, lua_State* mainThread) {
  if (L == mainThread) return mainStack_;
  // Coroutines that ended leave their records behind; a script that makes
  // very many of them does not make this grow without end.
  constexpr size_t kMostCoroutines = 64;
  if (coroutineStacks_.size() >= kMostCoroutines && !coroutineStacks_.contains(L)) coroutineStacks_.clear();
  return coroutineStacks_[L];
}

void FunctionTrace::CloseDeeperThan(Stack& stack, int depth) {
  while (!stack.empty() && stack.back() > depth) {
    stack.pop_back();
    sink_.FunctionExited();
  }
}

void FunctionTrace::OnCallOrReturn(lua_State* L, lua_Debug* ar, lua_State* mainThread) {
  int depth = CallDepth(L);
  if (ar->event == LUA_HOOKCALL) {
    if (!RunningLuaFunction(L)) return;
    // A tail-called function takes its caller's frame, one level up.
    int frame = EnteredByTailCall(L) ? depth - 1 : depth;
    Stack& stack = StackOf(L, mainThread);
    // Whatever is open at the new frame's depth or deeper was unwound by an
    // error; a tail caller, one level up, is still open.
    CloseDeeperThan(stack, depth - 1);
    if (RunningFunctionSource(L) != source_ || !source_) return;
    lua_getinfo(L, "nS", ar);
    if (ar->what && ar->what[0] == 'm') return;  // the main chunk is no function of the script
    stack.push_back(frame);
    if (L == mainThread && depth == 1 && !ar->name && !outermostName_.empty()) {
      sink_.FunctionEntered(WideFromAnsi(outermostName_));
    } else if (!ar->name) {
      // Called from C (pcall, table.sort, a coroutine's start), the call
      // gives no name: a global that holds the function still does.
      std::string global = GlobalNameOfRunningFunction(L);
      sink_.FunctionEntered(TracedFunctionName(global.empty() ? nullptr : global.c_str(), ar->linedefined));
    } else {
      sink_.FunctionEntered(TracedFunctionName(ar->name, ar->linedefined));
    }
    return;
  }
  // LUA_HOOKRET comes first for the returning function, then one
  // LUA_HOOKTAILRET for each caller it replaced; all at the same depth.
  Stack& stack = StackOf(L, mainThread);
  if (ar->event == LUA_HOOKRET) CloseDeeperThan(stack, depth);
  if (!stack.empty() && stack.back() == depth) {
    stack.pop_back();
    sink_.FunctionExited();
  }
}

void FunctionTrace::Finish(lua_State*) { CloseDeeperThan(mainStack_, 0); }
