#include "engine/script_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/engine_text.h"
#include "engine/error_line.h"
#include "engine/lua_internals.h"
#include "engine/sandbox.h"
#include "base/script_engine_interface.h"
#include "engine/stub_functions.h"
#include "lauxlib.h"
#include "lua.h"

namespace {
// Instructions between two looks at the clock and the engine's stop request.
constexpr int kInstructionsPerCheck = 1000;

// Lua's errors outside any protected call would end the process; the state
// is abandoned instead.
struct UnprotectedLuaError : std::runtime_error {
  UnprotectedLuaError() : std::runtime_error("Lua error outside a protected call") {}
};
}  // namespace

ScriptState::ScriptState(ScriptHost& host, ScriptOptions options, std::wstring path)
    : host_(host), options_(std::move(options)), path_(std::move(path)) {
  chunkName_ = "@";
  chunkName_ += AnsiFromWide(path_);
  chunkId_ = ChunkId(chunkName_.c_str());
}

std::unique_ptr<ScriptState> ScriptState::Create(ScriptHost& host, ScriptOptions options, std::wstring path) {
  std::unique_ptr<ScriptState> script(new ScriptState(host, std::move(options), std::move(path)));
  script->L_ = lua_newstate(&ScriptState::Allocate, script.get());
  if (!script->L_) return nullptr;
  lua_atpanic(script->L_, &ScriptState::Panic);
  if (!script->SetUp()) return nullptr;
  return script;
}

ScriptState::~ScriptState() {
  if (!L_) return;
  try {
    lua_close(L_);
  } catch (...) {
    // A finaliser failed on the way; what it held is given up.
  }
}

void* ScriptState::Allocate(void* self, void* block, size_t oldSize, size_t newSize) {
  auto& script = *static_cast<ScriptState*>(self);
  if (newSize == 0) {
    std::free(block);
    script.memoryInUse_ -= oldSize;
    return nullptr;
  }
  size_t limit = script.options_.memoryLimitBytes;
  if (newSize > oldSize && newSize - oldSize > limit - std::min(script.memoryInUse_, limit)) {
    script.memoryRefused_ = true;
    return nullptr;
  }
  void* moved = std::realloc(block, newSize);
  if (!moved) return nullptr;
  script.memoryInUse_ = script.memoryInUse_ - oldSize + newSize;
  return moved;
}

int ScriptState::Panic(lua_State*) { throw UnprotectedLuaError(); }

ScriptState& ScriptState::Of(lua_State* L) {
  void* self = nullptr;
  lua_getallocf(L, &self);
  return *static_cast<ScriptState*>(self);
}

int ScriptState::ProtectedSetUp(lua_State* L) {
  ScriptState& script = *static_cast<ScriptState*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  OpenSandboxedLibraries(L, script.options_.packagePath);
  lua_register(L, "print", &ScriptState::Print);
  // The timer first, so that an interface function of the same name is it.
  PlaceFunction(L, script.options_.timerFunction, &ScriptState::Timer);
  for (const std::wstring& name : script.options_.stubNames) PlaceFunction(L, AnsiFromWide(name), &ScriptState::Stub);
  int mask = LUA_MASKCOUNT | (script.options_.functionTrace ? LUA_MASKCALL | LUA_MASKRET : 0);
  lua_sethook(L, &ScriptState::Hook, mask, kInstructionsPerCheck);
  return 0;
}

bool ScriptState::SetUp() {
  try {
    return lua_cpcall(L_, &ScriptState::ProtectedSetUp, this) == 0;
  } catch (...) {
    return false;
  }
}

void ScriptState::WriteError(int line, std::string_view message) {
  host_.TraceText(FormatErrorLine(path_, line > 0 ? line : 1, WideFromAnsi(message)));
}

int ScriptState::LineOfInnermostScriptFrame(lua_State* L, int firstLevel) {
  lua_Debug ar;
  for (int level = firstLevel; lua_getstack(L, level, &ar); ++level) {
    if (!lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0) continue;
    if (ChunkId(ar.source) == chunkId_) return ar.currentline;
  }
  return 0;
}

void ScriptState::CheckLimits(lua_State* L) {
  if (stop_ == Stop::kNone) {
    if (host_.StopRequested()) {
      stop_ = Stop::kClosing;
    } else if (deadline_ != 0 && GetTickCount64() >= deadline_) {
      stop_ = Stop::kTimeLimit;
    } else {
      return;
    }
    stopLine_ = LineOfInnermostScriptFrame(L, 0);
    // From now on every instruction is checked: a loop around a pcall would
    // otherwise meet the check inside the pcall each time, in step.
    lua_sethook(L_, &ScriptState::Hook, lua_gethookmask(L_), 1);
    if (L != L_) lua_sethook(L, &ScriptState::Hook, lua_gethookmask(L), 1);
  }
  // Raised again at every check until the outermost call has ended, so a
  // script's own pcall cannot keep it running.
  lua_pushliteral(L, "the script was stopped");
  lua_error(L);
}

void ScriptState::Hook(lua_State* L, lua_Debug* ar) {
  ScriptState& script = Of(L);
  if (ar->event == LUA_HOOKCOUNT) {
    script.CheckLimits(L);
  } else {
    script.trace_.OnCallOrReturn(L, ar, script.L_);
  }
}

int ScriptState::ErrorHandler(lua_State* L) {
  ScriptState& script = Of(L);
  std::string message;
  if (lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER) {
    size_t length;
    const char* text = lua_tolstring(L, 1, &length);
    message.assign(text, length);
  } else if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
    message = lua_tostring(L, -1);
  } else {
    message = std::string("(error object is a ") + luaL_typename(L, 1) + " value)";
  }
  if (auto position = SplitChunkPosition(message, script.chunkId_)) {
    script.errorLine_ = position->line;
    script.errorMessage_ = position->message;
  } else {
    script.errorLine_ = script.LineOfInnermostScriptFrame(L, 1);
    script.errorMessage_ = message;
  }
  script.errorSeen_ = true;
  lua_settop(L, 1);
  return 1;
}

void ScriptState::ReportError(int status) {
  if (stop_ == Stop::kTimeLimit) {
    DWORD limit = options_.timeLimitMilliseconds;
    std::string amount = limit % 1000 == 0 ? std::to_string(limit / 1000) + " s" : std::to_string(limit) + " ms";
    WriteError(stopLine_, "the script ran longer than its time limit of " + amount + " and was stopped");
  } else if (stop_ == Stop::kClosing) {
    WriteError(stopLine_, "the script was stopped: the script engine is closing");
  } else if (status == LUA_ERRMEM) {
    WriteError(0, memoryRefused_ ? "not enough memory: the script reached its limit of " +
                                       std::to_string(options_.memoryLimitBytes / (1024 * 1024)) + " MB"
                                 : std::string("not enough memory"));
  } else if (errorSeen_ && status == LUA_ERRRUN) {
    WriteError(errorLine_, errorMessage_);
  } else {
    ReportLoadError(status);
  }
}

void ScriptState::ReportLoadError(int status) {
  if (status == LUA_ERRMEM) {
    WriteError(0, "not enough memory");
    return;
  }
  size_t length = 0;
  const char* text = lua_tolstring(L_, -1, &length);
  std::string message = text ? std::string(text, length) : std::string("(error object is not a string)");
  if (auto position = SplitChunkPosition(message, chunkId_)) {
    WriteError(position->line, position->message);
  } else {
    WriteError(0, message);
  }
}

bool ScriptState::RunProtected(int count, std::string_view outermostName) {
  int function = lua_gettop(L_) - count;
  lua_pushcfunction(L_, &ScriptState::ErrorHandler);
  lua_insert(L_, function);
  deadline_ = options_.timeLimitMilliseconds ? GetTickCount64() + options_.timeLimitMilliseconds : 0;
  stop_ = Stop::kNone;
  stopLine_ = errorLine_ = 0;
  errorSeen_ = memoryRefused_ = false;
  errorMessage_.clear();
  trace_.SetOutermostName(outermostName);
  int status = lua_pcall(L_, count, 0, function);
  trace_.Finish(L_);
  if (status != 0) ReportError(status);
  lua_settop(L_, function - 1);
  if (stop_ != Stop::kNone) lua_sethook(L_, &ScriptState::Hook, lua_gethookmask(L_), kInstructionsPerCheck);
  deadline_ = 0;
  stop_ = Stop::kNone;
  return status == 0;
}

bool ScriptState::LoadAndRun(std::string_view fileBytes) {
  try {
    lua_settop(L_, 0);
    std::string_view text = fileBytes;
    int status;
    if (text.starts_with(kEncryptedMark)) {
      text.remove_prefix(4);
      if (!text.starts_with(LUA_SIGNATURE)) {
        WriteError(0, "the file is not an encrypted script of this script engine");
        return false;
      }
      status = luaL_loadbuffer(L_, text.data(), text.size(), chunkName_.c_str());
    } else {
      if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
      status = LoadSourceText(L_, text, chunkName_.c_str());
    }
    if (status != 0) {
      ReportLoadError(status);
      lua_settop(L_, 0);
      return false;
    }
    // Messages and traced functions are those of the chunk as loaded (an
    // encrypted chunk keeps the name it was compiled under).
    lua_Debug ar;
    lua_pushvalue(L_, -1);
    lua_getinfo(L_, ">S", &ar);
    chunkId_ = ar.short_src;
    trace_.SetSource(FunctionSource(L_, -1));
    // The chunk stays referenced, so its source's identity is never reused.
    lua_pushvalue(L_, -1);
    luaL_ref(L_, LUA_REGISTRYINDEX);
    return RunProtected(0, {});
  } catch (...) {
    WriteError(0, "the script's state failed");
    return false;
  }
}

bool ScriptState::PushFunction(std::string_view name, int& self) {
  int top = lua_gettop(L_);
  size_t colon = name.find(':');
  if (colon != std::string_view::npos && name.find_first_of(".:", colon + 1) != std::string_view::npos) return false;
  lua_pushvalue(L_, LUA_GLOBALSINDEX);
  std::string_view rest = name;
  for (;;) {
    size_t end = rest.find_first_of(".:");
    std::string_view part = rest.substr(0, end);
    if (!lua_istable(L_, -1) || part.empty()) break;
    lua_pushlstring(L_, part.data(), part.size());
    lua_rawget(L_, -2);
    if (end == std::string_view::npos) {
      if (!lua_isfunction(L_, -1)) break;
      if (colon != std::string_view::npos) {
        lua_insert(L_, -2);  // the function, then its table
        self = 1;
      } else {
        lua_remove(L_, -2);
        self = 0;
      }
      return true;
    }
    lua_remove(L_, -2);
    rest.remove_prefix(end + 1);
  }
  lua_settop(L_, top);
  return false;
}

bool ScriptState::HasFunction(std::string_view name) {
  try {
    int top = lua_gettop(L_);
    int self = 0;
    bool found = PushFunction(name, self);
    lua_settop(L_, top);
    return found;
  } catch (...) {
    return false;
  }
}

bool ScriptState::Call(std::string_view name, std::span<const ScriptValue> arguments) {
  try {
    lua_settop(L_, 0);
    if (arguments.size() > 1000 || !lua_checkstack(L_, static_cast<int>(arguments.size()) + 8)) return false;
    int self = 0;
    if (!PushFunction(name, self)) return false;
    for (const ScriptValue& value : arguments) {
      if (auto* number = std::get_if<double>(&value)) {
        lua_pushnumber(L_, *number);
      } else if (auto* flag = std::get_if<bool>(&value)) {
        lua_pushboolean(L_, *flag);
      } else if (auto* text = std::get_if<std::string>(&value)) {
        lua_pushlstring(L_, text->data(), text->size());
      } else {
        lua_pushnil(L_);
      }
    }
    return RunProtected(self + static_cast<int>(arguments.size()), name);
  } catch (...) {
    WriteError(0, "the script's state failed");
    return false;
  }
}

namespace {
void TraceCall(lua_State* L, ScriptHost& host) {
  size_t length = 0;
  const char* name = lua_tolstring(L, lua_upvalueindex(1), &length);
  if (!name) return;
  int first = 1;
  if (lua_istable(L, lua_upvalueindex(2)) && lua_rawequal(L, 1, lua_upvalueindex(2))) first = 2;
  host.TraceText(WideFromAnsi(DescribeCall(L, std::string_view(name, length), first, lua_gettop(L))));
}
}  // namespace

int ScriptState::Print(lua_State* L) {
  ScriptState& script = Of(L);
  int count = lua_gettop(L);
  lua_getglobal(L, "tostring");
  std::string line;
  for (int i = 1; i <= count; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    size_t length;
    const char* text = lua_tolstring(L, -1, &length);
    if (!text) return luaL_error(L, "'tostring' must return a string to 'print'");
    if (i > 1) line += '\t';
    line.append(text, length);
    lua_pop(L, 1);
  }
  script.host_.TraceText(WideFromAnsi(line));
  return 0;
}

int ScriptState::Stub(lua_State* L) {
  ScriptState& script = Of(L);
  if (script.options_.callTrace && script.host_.TraceAttached()) TraceCall(L, script.host_);
  lua_pushnil(L);
  return 1;
}

int ScriptState::Timer(lua_State* L) {
  ScriptState& script = Of(L);
  lua_Number milliseconds = luaL_checknumber(L, 1);
  int value;
  if (lua_isnoneornil(L, 2)) {
    value = script.nextTimerValue_++;
  } else {
    lua_Number given = luaL_checknumber(L, 2);
    if (!(given >= INT32_MIN && given <= INT32_MAX)) return luaL_argerror(L, 2, "timer value out of range");
    value = static_cast<int>(given);
  }
  if (script.options_.callTrace && script.host_.TraceAttached()) TraceCall(L, script.host_);
  DWORD delay = 0;
  if (milliseconds > 0) delay = milliseconds >= 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(milliseconds);
  if (!script.host_.StartTimer(script, delay, value)) return luaL_error(L, "too many timers are waiting");
  lua_pushinteger(L, value);
  return 1;
}
