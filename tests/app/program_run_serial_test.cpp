// Runs the real program, copied into a fresh folder, as a user would start
// it, and checks what it leaves there and how two instances meet.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <SciLexer.h>
#include <Scintilla.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/settings_store.h"
#include "support/child_process.h"
#include "support/engine_double_control.h"
#include "support/declared_settings.h"
#include "support/temp_folder.h"
#include "support/watched_program.h"

namespace {

constexpr wchar_t kMainClass[] = L"VelmoraScriptMainWClass";

HWND VisibleMainWindow() {
  HWND window = ::FindWindowW(kMainClass, nullptr);
  return window && ::IsWindowVisible(window) ? window : nullptr;
}

HWND WaitForMainWindow(DWORD timeoutMs = 20000) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < deadline) {
    HWND window = ::FindWindowW(kMainClass, nullptr);
    if (window && ::IsWindowVisible(window)) return window;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return nullptr;
}

// The main tab control: of the two tab controls it is the upper one (the
// Output header is the other).
HWND MainTabControl(HWND mainWindow) {
  HWND best = nullptr;
  LONG bestTop = 0;
  for (HWND child = ::FindWindowExW(mainWindow, nullptr, L"SysTabControl32", nullptr); child;
       child = ::FindWindowExW(mainWindow, child, L"SysTabControl32", nullptr)) {
    RECT rect;
    ::GetWindowRect(child, &rect);
    if (!best || rect.top < bestTop) {
      best = child;
      bestTop = rect.top;
    }
  }
  return best;
}

std::wstring WindowTitle(HWND window) {
  wchar_t title[256] = {};
  ::GetWindowTextW(window, title, 256);
  return title;
}

// The full path of the module of that file name loaded into the process, or
// empty when it has none.
std::wstring LoadedModulePath(HANDLE process, const wchar_t* fileName) {
  HMODULE modules[512];
  DWORD bytes = 0;
  if (!::EnumProcessModules(process, modules, sizeof modules, &bytes)) return {};
  for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
    wchar_t path[MAX_PATH] = {};
    if (!::GetModuleFileNameExW(process, modules[i], path, MAX_PATH)) continue;
    const wchar_t* name = std::wcsrchr(path, L'\\');
    if (::lstrcmpiW(name ? name + 1 : path, fileName) == 0) return path;
  }
  return {};
}

std::wstring IniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
  return ReadSettingText(file, section, key);
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::FindWindowW(kMainClass, nullptr), nullptr) << "another editor window is open";
    exe_ = folder_.File(L"ScriptEditor.exe");
    ASSERT_TRUE(::CopyFileW(BesideTests(L"ScriptEditor.exe").c_str(), exe_.c_str(), FALSE));
  }

  void CloseEditor(HWND window, ChildProcess& program) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
  }

  TempFolder folder_;
  std::wstring exe_;
};

TEST_F(ProgramRun, FirstRunCreatesSettingsAndPromptsAndShowsOneUntitledPage) {
  ChildProcess editor(exe_, L"", folder_.path());
  ASSERT_TRUE(editor.started());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WindowTitle(window), L"Velmora Script Editor");
  EXPECT_EQ(::SendMessageW(MainTabControl(window), TCM_GETITEMCOUNT, 0, 0), 1);

  const std::wstring ini = folder_.File(L"ScriptEditor.ini");
  for (const SettingDef& setting : SettingsTable()) {
    wchar_t probe[8] = {};
    // A key that is missing reads as the probe default; a present one, even
    // empty, does not.
    ::GetPrivateProfileStringW(setting.section, setting.key, L"<none>", probe, 8, ini.c_str());
    EXPECT_STRNE(probe, L"<none>") << setting.key;
  }
  EXPECT_EQ(IniValue(ini, L"Editor", L"TabSize"), L"2");
  for (const SettingDef& setting : kDeclaredSettings) {
    if (std::wstring_view(setting.key) == L"SearchPath") continue;
    EXPECT_EQ(IniValue(ini, setting.section, setting.key), setting.defaultValue) << setting.key;
  }
  std::wstring searchPath = IniValue(ini, L"Editor", L"SearchPath");
  EXPECT_NE(searchPath.find(L'|'), std::wstring::npos) << searchPath;

  std::vector<unsigned char> prompts = ReadFileBytes(folder_.File(L"pro00044.ini"));
  ASSERT_GE(prompts.size(), 24u);
  EXPECT_EQ(prompts[0], 0xFF);
  EXPECT_EQ(prompts[1], 0xFE);

  CloseEditor(window, editor);
}

// The manifest in the program asks for version 6 of the common controls,
// which live apart from the system folder's library.
TEST_F(ProgramRun, TheProgramRunsOnTheCommonControlsItsManifestAsksFor) {
  ChildProcess editor(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  const std::wstring loaded = LoadedModulePath(editor.process(), L"comctl32.dll");
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_FALSE(loaded.empty());
  EXPECT_NE(::lstrcmpiW(loaded.c_str(), (std::wstring(system) + L"\\comctl32.dll").c_str()), 0) << loaded;
  // The tests carry the same manifest, so this process uses the same library.
  EXPECT_EQ(::lstrcmpiW(loaded.c_str(), LoadedModulePath(::GetCurrentProcess(), L"comctl32.dll").c_str()), 0) << loaded;
  CloseEditor(window, editor);
}

TEST_F(ProgramRun, TranslatedPromptsFileRenamesTheWindow) {
  WriteFileBytes(folder_.File(L"pro00044.ini"), std::string("[prompts]\r\nAPP_NAME=\"Skriptwerkstatt\"\r\n"));
  ChildProcess editor(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WindowTitle(window), L"Skriptwerkstatt");
  CloseEditor(window, editor);
}

TEST_F(ProgramRun, SecondInstanceHandsItsScriptsOverAndEnds) {
  WriteFileBytes(folder_.File(L"a.lua"), std::string("print(1)\n"));
  WriteFileBytes(folder_.File(L"b.lux"), std::string("print(2)\n"));
  ChildProcess first(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);

  // Relative names, resolved in the second instance's own folder.
  ChildProcess second(exe_, L"a.lua b.lux SCRIPT.LUA", folder_.path());
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(::SendMessageW(MainTabControl(window), TCM_GETITEMCOUNT, 0, 0), 3);

  // Opened in order: the last one opened is the most recent file.
  const std::wstring ini = folder_.File(L"ScriptEditor.ini");
  EXPECT_EQ(IniValue(ini, L"RecentDocs", L"File1"), folder_.File(L"b.lux"));
  EXPECT_EQ(IniValue(ini, L"RecentDocs", L"File2"), folder_.File(L"a.lua"));

  CloseEditor(window, first);
}

TEST_F(ProgramRun, ScriptNamedRelativeToTheStartFolderIsRememberedInFull) {
  WriteFileBytes(folder_.File(L"a.lua"), std::string("print(1)\n"));
  ChildProcess editor(exe_, L"a.lua", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::SendMessageW(MainTabControl(window), TCM_GETITEMCOUNT, 0, 0), 1);
  EXPECT_EQ(IniValue(folder_.File(L"ScriptEditor.ini"), L"RecentDocs", L"File1"), folder_.File(L"a.lua"));
  CloseEditor(window, editor);
}

// Double-clicking such scripts passes their names alone: no switch may act.
TEST_F(ProgramRun, ScriptsWhoseNamesHoldASwitchAreOpened) {
  WriteFileBytes(folder_.File(L"pre-register.lua"), std::string("print(1)\n"));
  WriteFileBytes(folder_.File(L"my-testclient.lua"), std::string("print(2)\n"));
  ChildProcess editor(exe_, L"\"" + folder_.File(L"pre-register.lua") + L"\" my-testclient.lua", folder_.path());
  ASSERT_TRUE(editor.started());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::SendMessageW(MainTabControl(window), TCM_GETITEMCOUNT, 0, 0), 2);
  const std::wstring ini = folder_.File(L"ScriptEditor.ini");
  EXPECT_EQ(IniValue(ini, L"RecentDocs", L"File1"), folder_.File(L"my-testclient.lua"));
  EXPECT_EQ(IniValue(ini, L"RecentDocs", L"File2"), folder_.File(L"pre-register.lua"));
  CloseEditor(window, editor);
}

TEST_F(ProgramRun, SecondInstanceWithoutScriptsRestoresTheFirst) {
  ChildProcess first(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ::ShowWindow(window, SW_MINIMIZE);

  ChildProcess second(exe_, L"", folder_.path());
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_FALSE(::IsIconic(window));
  EXPECT_EQ(::SendMessageW(MainTabControl(window), TCM_GETITEMCOUNT, 0, 0), 1);
  CloseEditor(window, first);
}

// The message loop offers every key to the accelerator table with the main
// window as its target, whatever window the key is for: F8 and F9 pressed in
// the editor turn its colouring off and on.
TEST_F(ProgramRun, KeysForAnyWindowReachTheAcceleratorTable) {
  ChildProcess editor(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  HWND page = ::FindWindowExW(window, nullptr, L"Scintilla", nullptr);
  ASSERT_NE(page, nullptr);
  const auto lexer = [&] { return ::SendMessageW(page, SCI_GETLEXER, 0, 0); };
  ASSERT_EQ(lexer(), SCLEX_LUA);
  const auto press = [&](WORD key) {
    const LPARAM lParam = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
    ::PostMessageW(page, WM_KEYDOWN, key, lParam);
    ::PostMessageW(page, WM_KEYUP, key, lParam | (3u << 30));
  };
  const auto waitForLexer = [&](LRESULT expected) {
    const ULONGLONG deadline = ::GetTickCount64() + 5000;
    while (lexer() != expected && ::GetTickCount64() < deadline) ::Sleep(20);
    return lexer();
  };
  press(VK_F8);
  EXPECT_EQ(waitForLexer(SCLEX_NULL), SCLEX_NULL);
  press(VK_F9);
  EXPECT_EQ(waitForLexer(SCLEX_LUA), SCLEX_LUA);
  CloseEditor(window, editor);
}

// Lower-integrity programs (a second instance started without elevation, the
// desktop dropping files) may hand the main window a script and drop files on
// it, and send it nothing else: start-up opens WM_COPYDATA, WM_DROPFILES and
// WM_COPYGLOBALDATA (0x49) to them, for the main window alone. Wine keeps no
// such filter, so the calls the program makes are watched instead.
TEST_F(ProgramRun, StartUpOpensTheMainWindowToTheHandOverAndToDroppedFilesOnly) {
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const bool perWindow = ::GetProcAddress(user32, "ChangeWindowMessageFilterEx") != nullptr;
  WatchedProgram editor(exe_, L"", folder_.path(),
                        {{"user32.dll", "ChangeWindowMessageFilterEx"}, {"user32.dll", "ChangeWindowMessageFilter"}});
  ASSERT_TRUE(editor.started());
  ASSERT_FALSE(editor.watched().empty());
  HWND window = nullptr;
  EXPECT_TRUE(editor.RunUntil(
      [&] {
        window = VisibleMainWindow();
        return window && editor.calls().size() >= 3;
      },
      20000));
  ASSERT_NE(window, nullptr);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(editor.RunUntilExit(20000), std::optional<DWORD>(0));

  std::vector<std::pair<uint64_t, uint64_t>> opened;  // message, action
  for (const WatchedCall& call : editor.calls()) {
    SCOPED_TRACE(call.function);
    if (perWindow) {
      // The filter of the main window, not of the whole process.
      EXPECT_EQ(call.function, "ChangeWindowMessageFilterEx");
      EXPECT_EQ(call.arguments[0], reinterpret_cast<uintptr_t>(window));
      opened.emplace_back(static_cast<UINT>(call.arguments[1]), static_cast<DWORD>(call.arguments[2]));
    } else {
      opened.emplace_back(static_cast<UINT>(call.arguments[0]), static_cast<DWORD>(call.arguments[1]));
    }
  }
  std::sort(opened.begin(), opened.end());
  const uint64_t allow = perWindow ? MSGFLT_ALLOW : MSGFLT_ADD;
  const std::vector<std::pair<uint64_t, uint64_t>> expected = {
      {0x49, allow}, {WM_COPYDATA, allow}, {WM_DROPFILES, allow}};
  EXPECT_EQ(opened, expected);
}

TEST_F(ProgramRun, RegisterRunWritesTheRegistryAndNothingElse) {
  ChildProcess editor(exe_, L"C:\\x.lua -ReGiStEr", folder_.path());
  EXPECT_EQ(editor.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(::GetFileAttributesW(folder_.File(L"ScriptEditor.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(::GetFileAttributesW(folder_.File(L"pro00044.ini").c_str()), INVALID_FILE_ATTRIBUTES);

  wchar_t value[MAX_PATH * 2] = {};
  LONG size = sizeof value;
  ASSERT_EQ(::RegQueryValueW(HKEY_CLASSES_ROOT, L"Velmora.ScriptEditor.1\\shell\\open\\command", value, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(value), L"\"" + exe_ + L"\" \"%1\"");
}

// "-testclient" opens the engine where it stands among the arguments: a
// script named before it is opened before the mode is on and is not added.
// The engine is the library's stand-in, named in the program folder's
// script_engine.ini.
TEST_F(ProgramRun, TestClientSwitchOpensTheEngineAtItsPlaceAmongTheArguments) {
  EngineDouble engine;  // the program inherits its settings
  engine.Set(L"DEFINED", L"EventScriptStartup");
  WriteEngineIni(folder_.path(), EngineDoublePath(), L"", L"");
  const std::wstring before = folder_.File(L"before.lua");
  const std::wstring after = folder_.File(L"after.lua");
  WriteFileBytes(before, std::string("function Main()\nend\n"));
  WriteFileBytes(after, std::string("function Main()\nend\n"));

  ChildProcess editor(exe_, L"before.lua -TestClient after.lua", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(engine.Lines(L"Open").size(), 1u);
  EXPECT_EQ(engine.Lines(L"Add"), std::vector<std::wstring>{L"Add|" + after + L"|0|worker"});
  EXPECT_EQ(engine.Lines(L"Call"), std::vector<std::wstring>{L"Call|" + after + L"|EventScriptStartup|0|0|worker"});
  HWND outputPane = ::FindWindowExW(window, nullptr, L"Edit", nullptr);
  wchar_t output[512] = {};
  ::SendMessageW(outputPane, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(output));
  EXPECT_EQ(std::wstring(output), L"Script engine loaded " + after + L".\r\n");

  // Closing removes each page's script, the last tab first, then closes the
  // engine.
  CloseEditor(window, editor);
  const std::vector<std::wstring> log = engine.Log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::wstring>(log.end() - 3, log.end()),
            (std::vector<std::wstring>{L"Remove|" + after + L"|0|worker", L"Remove|" + before + L"|0|worker",
                                       L"Close|ui"}));
}

// A second instance hands its scripts over and ends: it opens no engine of
// its own, which would share the hand-over events with a first instance in
// test-client mode.
TEST_F(ProgramRun, SecondInstanceWithTheTestClientSwitchOpensNoEngine) {
  EngineDouble engine;
  WriteEngineIni(folder_.path(), EngineDoublePath(), L"", L"");
  WriteFileBytes(folder_.File(L"handed.lua"), std::string("print(1)\n"));
  ChildProcess first(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ChildProcess second(exe_, L"-testclient handed.lua", folder_.path());
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(::SendMessageW(MainTabControl(window), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_TRUE(engine.Log().empty());
  CloseEditor(window, first);
}

// A stand-in for the running editor in this process, which notes what a
// second instance hands it and, at that moment, whether that instance has a
// window of the editor's class: one would be taken for the running editor by
// a third instance started meanwhile, and go with everything handed to it.
class StandInEditor {
 public:
  struct Request {
    ULONG_PTR kind = 0;
    std::wstring path;
    bool senderHadMainWindow = false;
  };

  StandInEditor() {
    // Registered for another module than this program's, so that it does not
    // meet the real main window class the other tests of this program use.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = ::GetModuleHandleW(L"kernel32.dll");
    windowClass.lpszClassName = kMainClass;
    ::RegisterClassW(&windowClass);
    window_ = ::CreateWindowExW(0, kMainClass, L"stand-in", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
    Requests().clear();
  }
  ~StandInEditor() {
    if (window_) ::DestroyWindow(window_);
    ::UnregisterClassW(kMainClass, ::GetModuleHandleW(L"kernel32.dll"));
  }
  HWND window() const { return window_; }
  static std::vector<Request>& Requests() {
    static std::vector<Request> requests;
    return requests;
  }

 private:
  static bool OtherProcessHasMainWindow() {
    for (HWND window = ::FindWindowExW(nullptr, nullptr, kMainClass, nullptr); window;
         window = ::FindWindowExW(nullptr, window, kMainClass, nullptr)) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner != ::GetCurrentProcessId()) return true;
    }
    return false;
  }
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA && lParam) {
      const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      Request request;
      request.kind = data.dwData;
      if (data.lpData && data.cbData >= sizeof(wchar_t))
        request.path.assign(static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t) - 1);
      request.senderHadMainWindow = OtherProcessHasMainWindow();
      Requests().push_back(request);
      return TRUE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
};

TEST_F(ProgramRun, SecondInstanceHandsOverWithoutAWindowOfItsOwn) {
  WriteFileBytes(folder_.File(L"a.lua"), std::string("print(1)\n"));
  StandInEditor first;
  ASSERT_NE(first.window(), nullptr);
  ChildProcess second(exe_, L"a.lua", folder_.path());
  ASSERT_TRUE(second.started());
  // The hand-over waits for the stand-in to answer, so this process keeps
  // taking messages until the second instance ends.
  const HANDLE process = second.process();
  const ULONGLONG deadline = ::GetTickCount64() + 20000;
  while (::GetTickCount64() < deadline &&
         ::MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
  EXPECT_EQ(second.WaitForExit(0), std::optional<DWORD>(0));
  const std::vector<StandInEditor::Request>& requests = StandInEditor::Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, 4404u);
  EXPECT_EQ(requests[0].path, folder_.File(L"a.lua"));
  EXPECT_FALSE(requests[0].senderHadMainWindow);
}

}  // namespace
