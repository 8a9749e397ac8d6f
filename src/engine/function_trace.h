// Entry and exit records for the functions of one script, fed by its state's
// call and return hooks. Every entry that was traced gets exactly one exit:
// a tail call's exits come with its caller's return, and frames that an
// error unwound (which return no hook) are closed when the stack is next
// seen shallower, or when the outermost call ends.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lua_State;
struct lua_Debug;

class FunctionTraceSink {
 public:
  virtual ~FunctionTraceSink() = default;
  virtual void FunctionEntered(std::wstring_view name) = 0;
  virtual void FunctionExited() = 0;
};

class FunctionTrace {
 public:
  explicit FunctionTrace(FunctionTraceSink& sink) : sink_(sink) {}

  // Functions of this source are traced (see FunctionSource).
  void SetSource(const void* source) { source_ = source; }
  // The name given to the outermost function, which its caller (the engine,
  // from C) cannot name.
  void SetOutermostName(std::string_view name) { outermostName_ = name; }

  void OnCallOrReturn(lua_State* L, lua_Debug* ar, lua_State* mainThread);
  // The outermost call ended, normally or by an error: what it left open on
  // the main thread is closed.
  void Finish(lua_State* mainThread);

 private:
  // The depth of each traced frame still open, innermost last.
  using Stack = std::vector<int>;
  Stack& StackOf(lua_State* L, lua_State* mainThread);
  void CloseDeeperThan(Stack& stack, int depth);

  FunctionTraceSink& sink_;
  const void* source_ = nullptr;
  std::string outermostName_;
  Stack mainStack_;
  std::unordered_map<lua_State*, Stack> coroutineStacks_;
};

// The name shown for an entered function.
std::wstring TracedFunctionName(const char* name, int lineDefined);
