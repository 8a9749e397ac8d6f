// A script's state driven directly: output, error lines, the function trace,
// the limits, the sandbox, the stubs and calls.
#include "engine/script_state.h"

#include <gtest/gtest.h>

#include "engine/recording_host.h"
#include "support/temp_folder.h"

namespace {
const std::wstring kPath = L"C:\\scripts\\sample.lua";

struct ScriptRun {
  RecordingHost host;
  std::unique_ptr<ScriptState> script;
  bool loaded = false;
};

std::unique_ptr<ScriptRun> Load(const std::string& source, ScriptOptions options = {},
                                const std::wstring& path = kPath) {
  auto run = std::make_unique<ScriptRun>();
  run->script = ScriptState::Create(run->host, std::move(options), path);
  if (run->script) run->loaded = run->script->LoadAndRun(source);
  return run;
}

std::vector<std::wstring> Events(const std::string& source, ScriptOptions options = {}) {
  return Load(source, std::move(options))->host.events;
}

using Lines = std::vector<std::wstring>;
}  // namespace

ScriptOptions Untraced() {
  ScriptOptions options;
  options.functionTrace = false;
  return options;
}

TEST(ScriptStateTest, PrintWritesOneLineOfItsValuesSeparatedByTabs) {
  auto run = Load(
      "print('a', 1, true, nil, 2.5)\nprint()\nprint(setmetatable({}, {__tostring = function() "
      "return 'shown' end}))",
      Untraced());
  EXPECT_TRUE(run->loaded);
  EXPECT_EQ(run->host.events, (Lines{L"a\t1\ttrue\tnil\t2.5", L"", L"shown"}));
}

TEST(ScriptStateTest, ErrorsBecomeOneLineWithThePathAndTheLineNumber) {
  struct Case {
    const char* source;
    std::wstring line;
  } cases[] = {
      {"x = = 1", kPath + L"(1): unexpected symbol near '='"},
      {"local a = 1\n\nfunction", kPath + L"(3): '<name>' expected near '<eof>'"},
      {"local t\n\nt.x = 1", kPath + L"(3): attempt to index local 't' (a nil value)"},
      {"\nerror('boom')", kPath + L"(2): boom"},
      // No position in the message: the line of the script where it came from.
      {"\n\nerror('bare', 0)", kPath + L"(3): bare"},
      {"error({})", kPath + L"(1): (error object is a table value)"},
      {"error(setmetatable({}, {__tostring = function() return 'told' end}))", kPath + L"(1): told"},
      // An error of another chunk, called from line 2 of the script.
      {"local f = loadstring('error(\"inner\")', 'piece')\nf()", kPath + L"(2): [string \"piece\"]:1: inner"},
      {"error('two\\nlines')", kPath + L"(1): two lines"},
  };
  for (const Case& c : cases) {
    auto run = Load(c.source, Untraced());
    EXPECT_FALSE(run->loaded) << c.source;
    EXPECT_EQ(run->host.events, Lines{c.line}) << c.source;
  }
}

TEST(ScriptStateTest, ALongPathStillGivesTheWholePathAndTheLine) {
  std::wstring path = L"C:\\a folder with a long name\\and another folder below it\\and one more\\script.lua";
  auto run = Load("\nlocal x = nil + 1", {}, path);
  EXPECT_EQ(run->host.events, Lines{path + L"(2): attempt to perform arithmetic on a nil value"});
}

TEST(ScriptStateTest, FunctionTraceShowsEachEntryWithOneExit) {
  struct Case {
    const char* name;
    const char* source;
    const char* call;
    Lines events;
  } cases[] = {
      {"nested", "function Inner() end\nfunction Outer() Inner() end", "Outer", {L"> Outer", L"> Inner", L"<", L"<"}},
      {"tail call", "function B() return 1 end\nfunction A() return B() end", "A", {L"> A", L"> B", L"<", L"<"}},
      {"tail-called function that calls another",
       "function C() end\nfunction B() C() return 1 end\nfunction A() return B() end",
       "A",
       {L"> A", L"> B", L"> C", L"<", L"<", L"<"}},
      {"tail call to a C function", "function A() return tostring(1) end", "A", {L"> A", L"<"}},
      {"local and method",
       "local function helper() end\nM = {}\nfunction M:run() helper() end\n"
       "function Go() M:run() end",
       "Go",
       {L"> Go", L"> run", L"> helper", L"<", L"<", L"<"}},
      {"error caught by pcall",
       "function F() error('x') end\nfunction H() end\nfunction G() pcall(F) H() end",
       "G",
       {L"> G", L"> F", L"<", L"> H", L"<", L"<"}},
      {"C functions and stubs are not the script's",
       "function G() print('p') string.rep('x', 2) end",
       "G",
       {L"> G", L"p", L"<"}},
      {"coroutine",
       "local function body() coroutine.yield() end\nfunction M() local c = coroutine.create(body)\n"
       "coroutine.resume(c) coroutine.resume(c) end",
       "M",
       {L"> M", L"> anonymous function at line 1", L"<", L"<"}},
  };
  for (const Case& c : cases) {
    auto run = Load(c.source);
    ASSERT_TRUE(run->loaded) << c.name;
    run->host.events.clear();
    EXPECT_TRUE(run->script->Call(c.call, {})) << c.name;
    EXPECT_EQ(run->host.events, c.events) << c.name;
  }
}

TEST(ScriptStateTest, AnErrorClosesTheUnwoundFunctionsBeforeItsLine) {
  auto run = Load("function Inner() error('failed') end\nfunction Outer() Inner() end");
  run->script->Call("Outer", {});
  EXPECT_EQ(run->host.events, (Lines{L"> Outer", L"> Inner", L"<", L"<", kPath + L"(1): failed"}));
}

TEST(ScriptStateTest, TheMainChunkIsNotTracedAndTracingCanBeOff) {
  EXPECT_EQ(Events("local function f() end\nf()"), (Lines{L"> f", L"<"}));
  ScriptOptions off;
  off.functionTrace = false;
  EXPECT_EQ(Events("local function f() end\nf() print('done')", off), Lines{L"done"});
}

TEST(ScriptStateTest, ARunawayScriptIsStoppedAfterItsTimeLimit) {
  ScriptOptions options;
  options.timeLimitMilliseconds = 200;
  options.functionTrace = false;
  struct Case {
    const char* source;
    int line;
  } cases[] = {
      {"while true do end", 1},
      // Its own pcall does not keep it running.
      {"local n = 0\nwhile true do\n  pcall(function() while true do n = n + 1 end end)\nend", 3},
      {"local co = coroutine.wrap(function() while true do end end)\nco()", 1},
  };
  for (const Case& c : cases) {
    auto run = Load(c.source, options);
    EXPECT_FALSE(run->loaded) << c.source;
    EXPECT_EQ(run->host.events, Lines{kPath + L"(" + std::to_wstring(c.line) +
                                      L"): the script ran longer than its time limit of 200 ms and was stopped"})
        << c.source;
  }
  // The state stays usable afterwards.
  auto run = Load("function Spin() while true do end end\nfunction Hello() print('still here') end", options);
  ASSERT_TRUE(run->loaded);
  EXPECT_FALSE(run->script->Call("Spin", {}));
  run->host.events.clear();
  EXPECT_TRUE(run->script->Call("Hello", {}));
  EXPECT_EQ(run->host.events, Lines{L"still here"});
}

TEST(ScriptStateTest, TheEngineClosingStopsARunningScript) {
  auto run = Load("function Spin() while true do end end");
  ASSERT_TRUE(run->loaded);
  run->host.stop = true;
  EXPECT_FALSE(run->script->Call("Spin", {}));
  EXPECT_EQ(run->host.events,
            (Lines{L"> Spin", L"<", kPath + L"(1): the script was stopped: the script engine is closing"}));
}

TEST(ScriptStateTest, AScriptThatTakesTooMuchMemoryGetsAnErrorLine) {
  ScriptOptions options;
  options.memoryLimitBytes = 4u * 1024 * 1024;
  auto run = Load("local t = {}\nfor i = 1, 1e7 do t[i] = string.rep('x', 64) .. i end", options);
  EXPECT_FALSE(run->loaded);
  EXPECT_EQ(run->host.events, Lines{kPath + L"(1): not enough memory: the script reached its limit of 4 MB"});
  EXPECT_LE(run->script->MemoryInUse(), options.memoryLimitBytes);
}

TEST(ScriptStateTest, TheLibrariesLeaveOutWhatReachesOutside) {
  struct Case {
    const char* source;
    const wchar_t* printed;
  } cases[] = {
      {"print(os.execute, io.popen, os.exit, package.loadlib)", L"nil\tnil\tnil\tnil"},
      {"print(newproxy, debug.sethook, debug.gethook, debug.getregistry)", L"nil\tnil\tnil\tnil"},
      {"print(package.cpath, #package.loaders)", L"\t2"},
      {"print((select(2, loadstring(string.dump(function() end)))))",
       L"compiled chunks are not loaded by this script engine"},
      {"print(load(function() return nil end) ~= nil, loadstring('return 1 + 1')())", L"true\t2"},
      {"local done = false\nprint(load(function() if done then return nil end done = true return 'return 7' end)())",
       L"7"},
      {"print(pcall(os.date, '%Q'))", L"false\tbad argument #1 to 'date' (invalid conversion specifier '%Q')"},
      {"print(pcall(os.date, '%#c'))", L"false\tbad argument #1 to 'date' (invalid conversion specifier '%#')"},
      {"print(type(os.date('%Y-%m-%d %H:%M')), type(os.date('*t')), type(os.date('!%c', 0)))",
       L"string\ttable\tstring"},
      {"print(pcall(io.open, 'x.txt', 'rz'))", L"false\tbad argument #2 to '?' (invalid mode)"},
      {"print(os.setlocale('C'), type(os.setlocale()))", L"nil\tstring"},
      {"print(pcall(require, 'some_native_module'))", nullptr},
      {"print(type(io.open), type(io.lines), type(os.remove), type(debug.traceback))",
       L"function\tfunction\tfunction\tfunction"},
  };
  for (const Case& c : cases) {
    auto run = Load(c.source, Untraced());
    EXPECT_TRUE(run->loaded) << c.source;
    ASSERT_EQ(run->host.events.size(), 1u) << c.source;
    if (c.printed) {
      EXPECT_EQ(run->host.events[0], c.printed) << c.source;
    } else {
      EXPECT_TRUE(run->host.events[0].starts_with(L"false\t")) << c.source;
    }
  }
}

TEST(ScriptStateTest, RequireLoadsLuaSourceModulesButNoCompiledChunks) {
  TempFolder folder;
  WriteFileBytes(folder.File(L"helper.lua"), std::string("return { answer = 42 }"));
  std::string dumped;
  {
    auto run = Load("io.open([[" + std::string(folder.path().begin(), folder.path().end()) +
                    "\\compiled.lua]], 'wb'):write(string.dump(function() return 1 end))");
    ASSERT_TRUE(run->loaded);
  }
  ScriptOptions options;
  options.packagePath = std::string(folder.path().begin(), folder.path().end()) + "\\?.lua";
  auto run = Load(
      "print(require('helper').answer)\n"
      "print((select(2, pcall(require, 'compiled'))):find('compiled chunks are not loaded', 1, true) ~= nil)\n"
      "print((select(2, loadfile(package.path:gsub('?', 'compiled')))):find('compiled chunks', 1, true) ~= nil)\n"
      "print(pcall(dofile, (package.path:gsub('?', 'compiled'))))",
      options);
  ASSERT_TRUE(run->loaded);
  ASSERT_EQ(run->host.events.size(), 4u);
  EXPECT_EQ(run->host.events[0], L"42");
  EXPECT_EQ(run->host.events[1], L"true");
  EXPECT_EQ(run->host.events[2], L"true");
  EXPECT_TRUE(run->host.events[3].starts_with(L"false\t")) << run->host.events[3];
}

TEST(ScriptStateTest, StubsShowTheirCallAndReturnNothing) {
  std::vector<std::wstring> names = {L"Lib.Write", L"Speak",        L"Obj:Say",   L"print",
                                     L"Bad Name",  L"Lib.Sub.Deep", L"Speak.Sub", L"Lib.Write"};
  ScriptOptions options;
  options.stubNames = names;
  options.functionTrace = false;
  auto run = Load(
      "print(Lib.Write('hi', 1))\nSpeak()\nObj:Say(true, nil)\nObj.Say(1)\nLib.Sub.Deep('a\"b\\n\\\\', 0.5, {}, "
      "print)\n"
      "print('plain')\nprint(type(Speak), rawget(_G, 'Bad Name'))",
      options);
  ASSERT_TRUE(run->loaded) << (run->host.events.empty() ? L"" : run->host.events.back());
  EXPECT_EQ(run->host.events,
            (Lines{L"Lib.Write(\"hi\", 1)", L"nil", L"Speak()", L"Obj:Say(true, nil)", L"Obj:Say(1)",
                   L"Lib.Sub.Deep(\"a\\\"b\\n\\\\\", 0.5, table, function)", L"plain", L"function\tnil"}));
}

TEST(ScriptStateTest, StubsAreQuietWithCallTraceOffOrNoViewer) {
  std::vector<std::wstring> names = {L"Lib.Write"};
  ScriptOptions options;
  options.stubNames = names;
  options.callTrace = false;
  EXPECT_EQ(Events("Lib.Write('x') print('after')", options), Lines{L"after"});
  options.callTrace = true;
  auto run = std::make_unique<ScriptRun>();
  run->host.attached = false;
  run->script = ScriptState::Create(run->host, options, kPath);
  EXPECT_TRUE(run->script->LoadAndRun("Lib.Write('x')"));
  EXPECT_TRUE(run->host.events.empty());
}

TEST(ScriptStateTest, TheTimerStubAsksForTheTimerAndReturnsItsValue) {
  ScriptOptions options;
  options.functionTrace = false;
  std::vector<std::wstring> names = {L"StartTimer"};
  options.stubNames = names;
  auto run = Load("print(StartTimer(500, 7))\nprint(StartTimer(20))\nprint(StartTimer(-5))", options);
  ASSERT_TRUE(run->loaded);
  EXPECT_EQ(run->host.events, (Lines{L"StartTimer(500, 7)", L"7", L"StartTimer(20)", L"1", L"StartTimer(-5)", L"2"}));
  EXPECT_EQ(run->host.timers, (std::vector<std::pair<DWORD, int>>{{500, 7}, {20, 1}, {0, 2}}));

  options.timerFunction = "Timers.After";
  auto refused = std::make_unique<ScriptRun>();
  refused->host.timerRoom = 0;
  refused->script = ScriptState::Create(refused->host, options, kPath);
  EXPECT_FALSE(refused->script->LoadAndRun("\nTimers.After(1)"));
  EXPECT_EQ(refused->host.events.back(), kPath + L"(2): too many timers are waiting");
}

TEST(ScriptStateTest, CallsFindGlobalDottedAndMethodFunctionsAndTakeTheValues) {
  auto run = Load(
      "function Show(...) local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) .. ':' .. "
      "type((select(i, ...))) end print(table.concat(t, ' ')) end\n"
      "M = { name = 'm' }\nfunction M.f() print('M.f') end\nfunction M:g() print(self.name) end\nValue = 5");
  ASSERT_TRUE(run->loaded);
  for (const char* name : {"Show", "M.f", "M:g"}) EXPECT_TRUE(run->script->HasFunction(name)) << name;
  for (const char* name : {"Missing", "Value", "M.missing", "M.name", "M:g:h", "", "Show.x"}) {
    EXPECT_FALSE(run->script->HasFunction(name)) << name;
  }
  std::vector<ScriptValue> values = {3.0, true, std::string("text"), std::monostate{}};
  EXPECT_TRUE(run->script->Call("Show", values));
  EXPECT_TRUE(run->script->Call("M.f", {}));
  EXPECT_TRUE(run->script->Call("M:g", {}));
  EXPECT_FALSE(run->script->Call("Missing", {}));
  // The outermost function is shown by the name it was called by.
  EXPECT_EQ(run->host.events, (Lines{L"> Show", L"3:number true:boolean text:string nil:nil", L"<", L"> M.f", L"M.f",
                                     L"<", L"> M:g", L"m", L"<"}));
}

TEST(ScriptStateTest, EncryptedFilesMustHoldACompiledChunk) {
  auto run = Load("DES!print('not compiled')");
  EXPECT_FALSE(run->loaded);
  EXPECT_EQ(run->host.events, Lines{kPath + L"(1): the file is not an encrypted script of this script engine"});
  // A plain file is source text, never a compiled chunk.
  auto compiled = Load("\x1bLua\x51");
  EXPECT_FALSE(compiled->loaded);
  ASSERT_EQ(compiled->host.events.size(), 1u);
  EXPECT_NE(compiled->host.events[0].find(L"compiled chunks are not loaded"), std::wstring::npos);
  // A byte order mark is not part of the script.
  EXPECT_EQ(Events("\xEF\xBB\xBFprint('after the mark')"), Lines{L"after the mark"});
}
