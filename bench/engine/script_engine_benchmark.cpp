// A script function that calls a screen-reader stub 100,000 times, run the
// way a script author runs it: in the editor's main window in test-client
// mode with the project's engine, the function chosen in the function list
// and Ctrl+R pressed (the accelerator, the command, the request to the test
// client's worker, the library's ScriptingCall, the engine's script thread,
// the wait for the completed event while messages are dispatched). Against
// it, the same Lua code in a bare Lua state of this program whose Lib.Write
// is a C function that returns nil.
//
// Tracing off ("Function Trace" and "Call Trace" OFF) is the compared case;
// the figures with tracing on (every stub call a trace record, taken and
// shown in the editor's Output pane through its own channel) follow. Prints
// times and ratios on its last lines; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "api/api_data_file.h"
#include "app/main_window.h"
#include "base/process_state.h"
#include "base/script_engine_interface.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
#include "scripting/test_client.h"
#include "support/figures.h"
#include "support/main_window_process.h"
#include "support/scratch_folder.h"
#include "support/shortcut_keys.h"

namespace {
constexpr int kCalls = 100000;
constexpr int kRounds = 25;

const char kScript[] =
    "function Run()\n"
    "  for i = 1, 100000 do Lib.Write('hi', i) end\n"
    "end\n"
    "function Empty()\n"
    "end\n";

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
    const auto start = Clock::now();
    lua_pcall(L, 0, 0, 0);
    best = std::min(best, SecondsSince(start));
  }
  lua_close(L);
  return best;
}

// A folder of its own: the editor's settings, script_engine.ini naming a copy
// of the built engine, the engine's keys and APIData.dat beside it, the
// script.
class BenchFolder {
 public:
  BenchFolder() {
    ::CreateDirectoryW(File(L"engine").c_str(), nullptr);
    ::CopyFileW(ProgramBeside(L"..\\engine\\script_engine.dll").c_str(), Engine().c_str(), FALSE);
    WriteWholeFile(File(L"script_engine.ini"), "[Engine]\r\nDll Path=" + Narrow(Engine()) + "\r\n");
    std::vector<uint8_t> payload;
    for (wchar_t unit : std::wstring(L"HD|Lib.Write\r\nDS|Writes a text.\r\n")) {
      payload.push_back(static_cast<uint8_t>(unit & 0xFF));
      payload.push_back(static_cast<uint8_t>(unit >> 8));
    }
    WriteWholeFile(File(L"engine\\APIData.dat"), PackApiData(payload));
    WriteWholeFile(File(L"bench.lua"), kScript);
  }
  std::wstring File(const wchar_t* name) const { return folder_.File(name); }
  std::wstring Engine() const { return File(L"engine\\script_engine.dll"); }
  const std::wstring& Path() const { return folder_.path(); }
  // The engine's own keys, with no time limit: traced, the function runs
  // longer than the default 10 s.
  void SetTracing(bool functions, bool calls) const {
    WriteWholeFile(File(L"engine\\script_engine.ini"), std::string("[Engine]\r\nTime Limit=0\r\nFunction Trace=") +
                                                           (functions ? "ON" : "OFF") +
                                                           "\r\nCall Trace=" + (calls ? "ON" : "OFF") + "\r\n");
  }

 private:
  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
  ScratchFolder folder_{L"engine-bench"};
};

struct EngineRun {
  double seconds = -1;
  double emptySeconds = -1;  // the same path for a function that does nothing
  size_t records = 0;        // lines the last round added to the Output pane
};

// One main window in test-client mode, "Run()" chosen, Ctrl+R pressed in the
// script's editor for each round.
EngineRun CtrlRSeconds(const BenchFolder& folder, bool functionTrace, bool callTrace, int rounds) {
  EngineRun run;
  folder.SetTracing(functionTrace, callTrace);
  HWND window = CreateMainWindow();
  if (!window) return run;
  PumpQueued();
  const std::wstring script = folder.File(L"bench.lua");
  if (TestClientOpen(window) && LoadDocument(script)) {
    // Ctrl and R held in this thread's keyboard state, as the system leaves
    // them when the keys are pressed; each round is then the message loop's
    // step for the key: the accelerator table with the main window as the
    // target, whose command has come back once the function has ended.
    BYTE saved[256] = {};
    ::GetKeyboardState(saved);
    BYTE held[256] = {};
    held[VK_CONTROL] = held['R'] = 0x80;
    ::SetKeyboardState(held);
    MSG key{CurrentPage()->editor,
            WM_KEYDOWN,
            'R',
            1 | static_cast<LPARAM>(::MapVirtualKeyW('R', MAPVK_VK_TO_VSC)) << 16,
            0,
            {}};
    // The best of the rounds of Ctrl+R on the entry; none when the key ran
    // nothing.
    auto best = [&](const wchar_t* entry, int count) -> double {
      const LRESULT index = ::SendMessageW(Main().functionList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(entry));
      ::SendMessageW(Main().functionList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      PumpQueued();
      double fastest = 1e9;
      for (int round = 0; round < count; ++round) {
        const LRESULT linesBefore = ::SendMessageW(Main().outputPane, EM_GETLINECOUNT, 0, 0);
        const auto start = Clock::now();
        const bool taken = ::TranslateAcceleratorW(window, ProgramAccelerators(), &key) != 0;
        const double seconds = SecondsSince(start);
        if (!taken) return -1;
        fastest = std::min(fastest, seconds);
        run.records = static_cast<size_t>(::SendMessageW(Main().outputPane, EM_GETLINECOUNT, 0, 0) - linesBefore);
        PumpQueued();
      }
      return fastest;
    };
    run.emptySeconds = best(L"Empty()", 20);
    run.seconds = best(L"Run()", rounds);
    ::SetKeyboardState(saved);
  }
  DestroyMainWindow(window);
  return run;
}
}  // namespace

int main() {
  BenchFolder folder;
  if (!PrepareMainWindowProcess(folder.File(L"ScriptEditor.ini"))) return 1;
  // The program's folder, where the editor looks for script_engine.ini.
  Process().exeFolder = folder.Path() + L"\\";

  const double bare = BareLuaSeconds();
  const EngineRun off = CtrlRSeconds(folder, false, false, kRounds);
  const EngineRun functions = CtrlRSeconds(folder, true, false, 3);
  const EngineRun calls = CtrlRSeconds(folder, true, true, 1);
  if (off.seconds < 0 || functions.seconds < 0 || calls.seconds < 0) {
    std::printf("the engine did not run the function through Ctrl+R\n");
    return 1;
  }
  std::printf("%d stub calls in one script function, best of the rounds; the trace shown in the Output pane:\n",
              kCalls);
  std::printf("  bare Lua state:                                   %9.2f ms\n", bare * 1000);
  std::printf("  Ctrl+R in the editor, tracing off:                %9.2f ms\n", off.seconds * 1000);
  std::printf("  of which the path itself (Ctrl+R of an empty function): %.2f ms\n", off.emptySeconds * 1000);
  std::printf("  Ctrl+R, function trace on (stub calls untraced):  %9.2f ms\n", functions.seconds * 1000);
  std::printf("  Ctrl+R, function and call trace on:               %9.2f ms", calls.seconds * 1000);
  if (calls.records) std::printf(" (%zu records, %.1f us each)", calls.records, calls.seconds * 1e6 / calls.records);
  std::printf("\n");
  std::printf("ratio tracing off / bare: %.2f\n", off.seconds / bare);
  std::printf("ratio tracing on / bare: %.2f\n", calls.seconds / bare);
  return 0;
}
