// script_engine.dll loaded and driven as the editor drives it: the test
// client's events, worker and result word, the debug-trace viewer, the timer
// message, encrypting and signing.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/engine_harness.h"
#include "support/temp_folder.h"

namespace {
using Lines = std::vector<std::wstring>;

bool Contains(const Lines& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class EngineSerialTest : public ::testing::Test {
 protected:
  void Open(const std::vector<std::wstring>& settings = {}) {
    folder.WriteSettings(settings);
    ASSERT_TRUE(client.Open(folder.DllPath()));
  }

  EngineFolder folder;
  TraceViewer viewer;
  TestClient client;
};
}  // namespace

TEST_F(EngineSerialTest, OpenCreatesTheEngineEventsAndCloseReleasesThem) {
  Open();
  client.Close();
  // Nobody holds them any more: a new one is a new object.
  UniqueKernelHandle event(CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCompletedEvent));
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST_F(EngineSerialTest, AScriptsStartupRunsAndItsOutputAndTraceReachTheViewer) {
  Open();
  std::wstring path = folder.WriteScript(L"startup.lua",
                                         "local function greet(name) print('hello ' .. name) end\n"
                                         "function EventScriptStartup() greet('world') end\n");
  ASSERT_TRUE(client.LoadScript(path));
  ASSERT_TRUE(viewer.WaitFor([](auto& records) { return records.size() >= 5; }));
  EXPECT_EQ(viewer.Records(), (std::vector<TraceRecord>{{kTraceFunctionEntered, L"EventScriptStartup"},
                                                        {kTraceFunctionEntered, L"greet"},
                                                        {kTraceText, L"hello world"},
                                                        {kTraceFunctionExited, L""},
                                                        {kTraceFunctionExited, L""}}));
}

TEST_F(EngineSerialTest, SyntaxAndRunTimeErrorsGiveTheirPathAndLine) {
  Open();
  std::wstring broken = folder.WriteScript(L"broken.lua", "print('a')\nlocal = 1\n");
  EXPECT_FALSE(client.LoadScript(broken));
  std::wstring failing =
      folder.WriteScript(L"failing.lua", "function EventScriptStartup()\n  local t\n  t.x = 1\nend\n");
  EXPECT_TRUE(client.LoadScript(failing));
  ASSERT_TRUE(viewer.WaitFor([](auto& records) { return records.size() >= 2; }));
  Lines lines = viewer.Lines();
  EXPECT_EQ(lines, (Lines{broken + L"(2): '<name>' expected near '='",
                          failing + L"(3): attempt to index local 't' (a nil value)"}));
  EXPECT_EQ(client.Request(TestClient::kAdd, folder.File(L"missing.lua").c_str()), 0);
  EXPECT_TRUE(viewer.WaitForLine(folder.File(L"missing.lua") + L"(1): the script file cannot be opened"));
}

TEST_F(EngineSerialTest, AListedFunctionRunsAndAMissingOneRunsNothing) {
  Open({L"Function Trace=OFF"});
  std::wstring path = folder.WriteScript(L"calls.lua", "function Hello() print('hello from Hello') end\n");
  ASSERT_TRUE(client.LoadScript(path));
  EXPECT_TRUE(client.HasFunction(path, "Hello"));
  EXPECT_FALSE(client.HasFunction(path, "EventScriptStartup"));
  EXPECT_TRUE(client.CallFunction(path, L"Hello"));
  EXPECT_FALSE(client.CallFunction(path, L"Missing"));
  EXPECT_FALSE(client.CallFunction(folder.File(L"not_added.lua"), L"Hello"));
  EXPECT_EQ(viewer.Lines(), Lines{L"hello from Hello"});
  // Removed, the script is gone.
  EXPECT_TRUE(client.RemoveScript(path));
  EXPECT_FALSE(client.RemoveScript(path));
  EXPECT_FALSE(client.HasFunction(path, "Hello"));
}

TEST_F(EngineSerialTest, ArgumentsArriveConverted) {
  Open({L"Function Trace=OFF"});
  std::wstring path = folder.WriteScript(L"args.lua", "function Show(v) print(type(v), tostring(v)) end\n");
  ASSERT_TRUE(client.LoadScript(path));
  VARIANT number{}, text{}, flag{};
  number.vt = VT_I4;
  number.lVal = 1234;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"typed text");
  flag.vt = VT_BOOL;
  flag.boolVal = VARIANT_TRUE;
  for (const VARIANT* argument : {&number, &text, &flag}) EXPECT_TRUE(client.CallFunction(path, L"Show", argument));
  SysFreeString(text.bstrVal);
  EXPECT_EQ(viewer.Lines(), (Lines{L"number\t1234", L"string\ttyped text", L"boolean\ttrue"}));
}

TEST_F(EngineSerialTest, TheScreenReadersFunctionsAreStubsThatShowTheirCalls) {
  folder.WriteApiData({L"Lib.Write", L"Lib.Speak", L"Braille"});
  Open({L"Function Trace=OFF"});
  std::wstring path = folder.WriteScript(
      L"stubs.lua", "function EventScriptStartup()\n  print(Lib.Write(\"hi\", 1))\n  Braille(true)\nend\n");
  ASSERT_TRUE(client.LoadScript(path));
  EXPECT_EQ(viewer.Lines(), (Lines{L"Lib.Write(\"hi\", 1)", L"nil", L"Braille(true)"}));
}

TEST_F(EngineSerialTest, ATimerRunsEventApplicationTimerWithItsValue) {
  Open({L"Function Trace=OFF"});
  std::wstring path = folder.WriteScript(L"timer.lua",
                                         "function EventScriptStartup() StartTimer(50, 9) end\n"
                                         "function EventApplicationTimer(value) print('timer ' .. value)\n"
                                         "  if value == 9 then StartTimer(10) end end\n");
  ASSERT_TRUE(client.LoadScript(path));
  ASSERT_TRUE(viewer.WaitForLine(L"timer 1"));
  EXPECT_EQ(viewer.Lines(), (Lines{L"StartTimer(50, 9)", L"timer 9", L"StartTimer(10)", L"timer 1"}));
  EXPECT_EQ(client.TimerValues(), (std::vector<int>{9, 1}));
}

TEST_F(EngineSerialTest, ARemovedScriptsTimersDoNotFire) {
  Open({L"Function Trace=OFF", L"Call Trace=OFF"});
  std::wstring path = folder.WriteScript(L"timer.lua",
                                         "function EventScriptStartup() StartTimer(300, 1) end\n"
                                         "function EventApplicationTimer(value) print('fired') end\n");
  ASSERT_TRUE(client.LoadScript(path));
  ASSERT_TRUE(client.RemoveScript(path));
  EXPECT_FALSE(viewer.WaitForLine(L"fired", 800));
  EXPECT_TRUE(client.TimerValues().empty());
}

TEST_F(EngineSerialTest, AnEndlessLoopIsStoppedAndTheCallerKeepsServingMessages) {
  Open({L"Time Limit=1", L"Function Trace=OFF"});
  std::wstring path = folder.WriteScript(L"loop.lua", "function Spin()\n  while true do end\nend\n");
  ASSERT_TRUE(client.LoadScript(path));
  // Another thread keeps sending to the caller's window while the loop runs.
  struct Sender {
    HWND window;
    std::atomic<bool> done{false};
    static DWORD WINAPI Main(void* self) {
      auto* sender = static_cast<Sender*>(self);
      while (!sender->done) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(sender->window, kHarnessCountMessage, 0, 0, SMTO_NORMAL, 5000, &result);
        Sleep(50);
      }
      return 0;
    }
  } sender{client.Window()};
  UniqueKernelHandle thread(CreateThread(nullptr, 0, &Sender::Main, &sender, 0, nullptr));
  EXPECT_TRUE(client.CallFunction(path, L"Spin"));
  int servedDuringCall = client.SentMessagesServed();
  sender.done = true;
  WaitForSingleObject(thread.get(), INFINITE);
  EXPECT_GT(servedDuringCall, 3);
  EXPECT_EQ(viewer.Lines(), Lines{path + L"(2): the script ran longer than its time limit of 1 s and was stopped"});
}

TEST_F(EngineSerialTest, ClosingTheEngineStopsARunningScript) {
  Open({L"Time Limit=60", L"Function Trace=OFF"});
  std::wstring path = folder.WriteScript(L"loop.lua", "function Spin()\n  while true do end\nend\n");
  ASSERT_TRUE(client.LoadScript(path));
  ASSERT_EQ(client.Request(TestClient::kCall, path.c_str(), L"Spin"), 1);
  client.Close();
  EXPECT_TRUE(viewer.WaitForLine(path + L"(2): the script was stopped: the script engine is closing"));
}

TEST_F(EngineSerialTest, WithoutAViewerScriptsRunAndNothingIsWritten) {
  Open();
  viewer.Detach();
  std::wstring path = folder.WriteScript(L"quiet.lua", "for i = 1, 100 do print(i) end\nfunction F() end\nF()\n");
  EXPECT_TRUE(client.LoadScript(path));
  EXPECT_TRUE(viewer.Records().empty());
}

TEST_F(EngineSerialTest, TheSearchPathsFindModulesBesideTheScriptAndInTheExtensionsFolder) {
  folder.WriteSettings({L"Function Trace=OFF"});
  TempFolder extensions;
  WriteFileBytes(extensions.File(L"extra.lux"), std::string("return 'from the extensions folder'"));
  ASSERT_TRUE(client.Open(folder.DllPath(), L"", extensions.path()));
  folder.WriteScript(L"beside.lua", "return 'from beside the script'");
  std::wstring path = folder.WriteScript(L"main.lua", "print(require('beside'))\nprint(require('extra'))\n");
  ASSERT_TRUE(client.LoadScript(path));
  EXPECT_EQ(viewer.Lines(), (Lines{L"from beside the script", L"from the extensions folder"}));
}

TEST_F(EngineSerialTest, EncryptedCopiesLoadAgainAndEachFailureHasItsResult) {
  Open({L"Function Trace=OFF"});
  std::wstring source = folder.WriteScript(
      L"plain.lua", "function EventScriptStartup()\n  print('encrypted runs')\n  error('and fails')\nend\n");
  std::wstring encrypted = folder.File(L"encrypted.lux");
  EXPECT_EQ(client.Library().encrypt(source.c_str(), encrypted.c_str()), kEncryptOk);
  std::string bytes = ReadFileString(encrypted);
  EXPECT_TRUE(bytes.starts_with(std::string("DES!\x1bLua")));
  // No folder of the author's machine in the copy.
  std::wstring folderPath = folder.File(L"");
  std::string folderName(folderPath.begin(), folderPath.end());
  EXPECT_EQ(bytes.find(folderName), std::string::npos);
  ASSERT_TRUE(client.LoadScript(encrypted));
  EXPECT_EQ(viewer.Lines(), (Lines{L"encrypted runs", encrypted + L"(3): and fails"}));
  viewer.Clear();

  std::wstring broken = folder.WriteScript(L"broken.lua", "\nif then\n");
  struct Case {
    std::wstring source, destination;
    int result;
  } cases[] = {
      {folder.File(L"missing.lua"), folder.File(L"out.lux"), kEncryptOpenFailed},
      {broken, folder.File(L"out.lux"), kEncryptReadFailed},
      {encrypted, folder.File(L"out.lux"), kEncryptAlreadyEncrypted},
      {source, folder.File(L"no such folder\\out.lux"), kEncryptWriteFailed},
  };
  for (const Case& c : cases) EXPECT_EQ(client.Library().encrypt(c.source.c_str(), c.destination.c_str()), c.result);
  EXPECT_TRUE(viewer.WaitForLine(broken + L"(2): unexpected symbol near 'then'"));
  EXPECT_EQ(GetFileAttributesW(folder.File(L"out.lux").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(EngineSerialTest, ASignedCopyGivesItsVersionsBack) {
  std::wstring source = folder.WriteScript(L"script.lua", "print('signed')\r\n");
  std::wstring signedCopy = folder.File(L"signed.lua");
  EngineEntryPoints library;
  // Encrypting and signing work without the test client's ScriptingOpen.
  ASSERT_TRUE(library.Load(folder.DllPath()));
  SignParameters parameters{signedCopy.c_str(), 2, 7};
  EXPECT_EQ(
      library.message(source.c_str(), kScriptMessageWriteSigned, 0, 0, reinterpret_cast<intptr_t>(&parameters), 0), 1);
  SignParameters read{};
  library.message(signedCopy.c_str(), kScriptMessageReadSignature, 0, 0, reinterpret_cast<intptr_t>(&read), 0);
  EXPECT_EQ(read.majorVersion, 2u);
  EXPECT_EQ(read.minorVersion, 7u);
  // A plain script has none; nothing is changed.
  SignParameters none{};
  EXPECT_EQ(library.message(source.c_str(), kScriptMessageReadSignature, 0, 0, reinterpret_cast<intptr_t>(&none), 0),
            0);
  EXPECT_EQ(none.majorVersion, 0u);
  // Signing over its own file replaces the signature.
  SignParameters resign{signedCopy.c_str(), 3, 0};
  EXPECT_EQ(
      library.message(signedCopy.c_str(), kScriptMessageWriteSigned, 0, 0, reinterpret_cast<intptr_t>(&resign), 0), 1);
  std::string text = ReadFileString(signedCopy);
  EXPECT_TRUE(text.starts_with("print('signed')\r\n-- signature: version 3.0, SHA-256 ")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  // Null records and destinations are refused.
  EXPECT_EQ(library.message(source.c_str(), kScriptMessageWriteSigned, 0, 0, 0, 0), 0);
  SignParameters noDestination{nullptr, 1, 1};
  EXPECT_EQ(
      library.message(source.c_str(), kScriptMessageWriteSigned, 0, 0, reinterpret_cast<intptr_t>(&noDestination), 0),
      0);
}

TEST_F(EngineSerialTest, EntryPointsRefuseWhatTheyCannotUse) {
  EngineEntryPoints library;
  ASSERT_TRUE(library.Load(folder.DllPath()));
  // Not open: nothing to add to or call.
  EXPECT_EQ(library.add(L"C:\\x.lua", 0), 0);
  EXPECT_EQ(library.call(L"C:\\x.lua", L"F", 0, 0, nullptr), 0);
  Open();
  std::wstring path = folder.WriteScript(L"f.lua", "function F() end\n");
  ASSERT_TRUE(client.LoadScript(path));
  auto& api = client.Library();
  EXPECT_EQ(api.add(nullptr, 0), 0);
  EXPECT_EQ(api.remove(nullptr, 0), 0);
  EXPECT_EQ(api.call(path.c_str(), nullptr, 0, 0, nullptr), 0);
  EXPECT_EQ(api.call(path.c_str(), L"F", 0, 1, nullptr), 0);
  EXPECT_EQ(api.call(path.c_str(), L"F", 0, -1, nullptr), 0);
  EXPECT_EQ(api.message(path.c_str(), kScriptMessageHasFunction, 0, 0, 0, 0), 0);
  EXPECT_EQ(api.message(path.c_str(), 99, 0, 0, 0, 0), 0);
  EXPECT_EQ(api.encrypt(nullptr, path.c_str()), kEncryptOpenFailed);
}
