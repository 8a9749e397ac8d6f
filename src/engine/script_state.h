// One script in the engine: a Lua state of its own with the sandboxed
// libraries, the screen reader's functions as stubs, print and every error
// going to the trace, the function trace, and the time and memory limits.
// A state is used by one thread at a time (the engine's script thread).
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/function_trace.h"

struct lua_State;
class ScriptState;

// What a script's state needs from the engine around it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // One line of text (print's output, an error line, a stub's call).
  virtual void TraceText(std::wstring_view line) = 0;
  virtual void TraceFunctionEntered(std::wstring_view name) = 0;
  virtual void TraceFunctionExited() = 0;
  // Whether anyone reads the trace now; calls are described only then.
  virtual bool TraceAttached() = 0;
  // The engine is closing: running scripts stop at once.
  virtual bool StopRequested() = 0;
  // Asks for "EventApplicationTimer" of the script with `value` after the
  // given time; false when no more timers can be started.
  virtual bool StartTimer(ScriptState& script, DWORD milliseconds, int value) = 0;
};

struct ScriptOptions {
  DWORD timeLimitMilliseconds = 10000;  // 0: no limit
  size_t memoryLimitBytes = 256u * 1024 * 1024;
  bool functionTrace = true;
  bool callTrace = true;
  std::string timerFunction = "StartTimer";
  std::span<const std::wstring> stubNames;
  std::string packagePath;  // require's search path
};

// A value handed to a script function by the editor.
using ScriptValue = std::variant<std::monostate, double, bool, std::string>;

class ScriptState : private FunctionTraceSink {
 public:
  // None when the state cannot be made (no memory).
  static std::unique_ptr<ScriptState> Create(ScriptHost& host, ScriptOptions options, std::wstring path);
  ~ScriptState() override;
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;

  // Compiles the script file's bytes (an encrypted file: its compiled chunk)
  // and runs the main chunk. On failure the error line is in the trace.
  bool LoadAndRun(std::string_view fileBytes);
  // A function at that name (dotted or with a method's ":") in the globals.
  bool HasFunction(std::string_view name);
  // Calls it with the values; false when it failed (its error line is in
  // the trace) or is not there.
  bool Call(std::string_view name, std::span<const ScriptValue> arguments);

  const std::wstring& Path() const { return path_; }
  size_t MemoryInUse() const { return memoryInUse_; }

 private:
  enum class Stop { kNone, kTimeLimit, kClosing };

  ScriptState(ScriptHost& host, ScriptOptions options, std::wstring path);
  static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);
  static int Panic(lua_State* L);
  static int ProtectedSetUp(lua_State* L);
  static int ErrorHandler(lua_State* L);
  static void Hook(lua_State* L, struct lua_Debug* ar);
  static int Print(lua_State* L);
  static int Stub(lua_State* L);
  static int Timer(lua_State* L);
  static ScriptState& Of(lua_State* L);

  bool SetUp();
  void CheckLimits(lua_State* L);
  int LineOfInnermostScriptFrame(lua_State* L, int firstLevel);
  // Pushes the function at `name` (and the table of a method, counted in
  // `self`), or returns false with the stack as it was.
  bool PushFunction(std::string_view name, int& self);
  // Calls the function below `count` arguments at the top, protected, with
  // the limits running; reports an error.
  bool RunProtected(int count, std::string_view outermostName);
  void ReportError(int status);
  void ReportLoadError(int status);
  void WriteError(int line, std::string_view message);

  void FunctionEntered(std::wstring_view name) override { host_.TraceFunctionEntered(name); }
  void FunctionExited() override { host_.TraceFunctionExited(); }

  ScriptHost& host_;
  ScriptOptions options_;
  std::wstring path_;
  std::string chunkName_;
  lua_State* L_ = nullptr;
  size_t memoryInUse_ = 0;
  bool memoryRefused_ = false;
  FunctionTrace trace_{*this};
  // The running outermost call.
  ULONGLONG deadline_ = 0;
  Stop stop_ = Stop::kNone;
  int stopLine_ = 0;
  bool errorSeen_ = false;
  int errorLine_ = 0;
  std::string errorMessage_;
  // The chunk's id as Lua writes it before its messages.
  std::string chunkId_;
  int nextTimerValue_ = 1;
};
