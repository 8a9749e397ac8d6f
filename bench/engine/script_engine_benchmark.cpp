// A script function that calls a screen-reader stub 100,000 times, run through
// the test client's call path (the request to the worker thread, the library's
// ScriptingCall, the script thread, the wait for the completed event while
// messages are dispatched), against the same Lua code in a bare Lua state of
// this program whose Lib.Write is a C function that returns nil. Tracing off
// ("Function Trace" and "Call Trace" OFF) is the compared case; the figures
// with tracing on (every call a trace record the viewer takes and answers)
// follow. Prints times and ratios; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/engine_harness.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

namespace {
constexpr int kCalls = 100000;
constexpr int kRounds = 7;

const char kScript[] =
    "function Run()\n"
    "  for i = 1, 100000 do Lib.Write('hi', i) end\n"
    "end\n";

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

int ReturnNil(lua_State* L) {
  lua_pushnil(L);
  return 1;
}

double BareLuaSeconds() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_newtable(L);
  lua_pushcfunction(L, &ReturnNil);
  lua_setfield(L, -2, "Write");
  lua_setglobal(L, "Lib");
  luaL_dostring(L, kScript);
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    lua_getglobal(L, "Run");
    auto start = std::chrono::steady_clock::now();
    lua_pcall(L, 0, 0, 0);
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - start));
  }
  lua_close(L);
  return best;
}

struct EngineRun {
  double seconds = 0;
  size_t records = 0;
};

EngineRun EngineSeconds(const std::vector<std::wstring>& settings, int rounds) {
  EngineFolder folder;
  // No time limit: traced, the function runs longer than the default 10 s.
  std::vector<std::wstring> lines = settings;
  lines.push_back(L"Time Limit=0");
  folder.WriteSettings(lines);
  folder.WriteApiData({L"Lib.Write"});
  TraceViewer viewer;
  TestClient client;
  EngineRun run;
  if (!client.Open(folder.DllPath())) {
    std::printf("the engine did not open\n");
    return run;
  }
  std::wstring path = folder.WriteScript(L"bench.lua", kScript);
  if (!client.LoadScript(path)) {
    std::printf("the script did not load\n");
    return run;
  }
  run.seconds = 1e9;
  for (int round = 0; round < rounds; ++round) {
    viewer.Clear();
    auto start = std::chrono::steady_clock::now();
    client.CallFunction(path, L"Run");
    run.seconds = std::min(run.seconds, Seconds(std::chrono::steady_clock::now() - start));
    run.records = viewer.Records().size();
  }
  return run;
}
}  // namespace

int main() {
  double bare = BareLuaSeconds();
  EngineRun off = EngineSeconds({L"Function Trace=OFF", L"Call Trace=OFF"}, kRounds);
  EngineRun functions = EngineSeconds({L"Function Trace=ON", L"Call Trace=OFF"}, 3);
  EngineRun calls = EngineSeconds({L"Function Trace=ON", L"Call Trace=ON"}, 1);
  std::printf("%d stub calls in one script function, best of the rounds:\n", kCalls);
  std::printf("  bare Lua state:                                  %8.2f ms\n", bare * 1000);
  std::printf("  engine, test client's call path, tracing off:    %8.2f ms (%zu records)\n", off.seconds * 1000,
              off.records);
  std::printf("  engine, function trace on (stub calls untraced):  %8.2f ms (%zu records)\n", functions.seconds * 1000,
              functions.records);
  std::printf("  engine, function and call trace on:               %8.2f ms (%zu records, %.1f us each)\n",
              calls.seconds * 1000, calls.records, calls.records ? calls.seconds * 1e6 / calls.records : 0.0);
  std::printf("ratio tracing off / bare: %.2f\n", off.seconds / bare);
  std::printf("ratio tracing on / bare: %.2f\n", calls.seconds / bare);
  return 0;
}
