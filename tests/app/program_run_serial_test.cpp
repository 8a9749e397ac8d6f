// Runs the real program, copied into a fresh folder, as a user would start
// it, and checks what it leaves there and how two instances meet.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/handles.h"
#include "config/settings_store.h"
#include "support/temp_folder.h"

namespace {

constexpr wchar_t kMainClass[] = L"VelmoraScriptMainWClass";

std::wstring ProgramBesideTests() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.rfind(L'\\') + 1) + L"ScriptEditor.exe";
}

class RunningProgram {
 public:
  RunningProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                         &info)) {
      process_.reset(info.hProcess);
      UniqueKernelHandle thread(info.hThread);
    }
  }
  bool started() const { return static_cast<bool>(process_); }
  HANDLE process() const { return process_.get(); }

  // The exit code, or none when the program is still running after the wait.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs = 20000) {
    if (::WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(process_.get(), &code);
    return code;
  }

  ~RunningProgram() {
    if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.get(), 1);
  }

 private:
  UniqueKernelHandle process_;
};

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
    ASSERT_TRUE(::CopyFileW(ProgramBesideTests().c_str(), exe_.c_str(), FALSE));
  }

  void CloseEditor(HWND window, RunningProgram& program) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), std::optional<DWORD>(0));
  }

  TempFolder folder_;
  std::wstring exe_;
};

TEST_F(ProgramRun, FirstRunCreatesSettingsAndPromptsAndShowsOneUntitledPage) {
  RunningProgram editor(exe_, L"", folder_.path());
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
  RunningProgram editor(exe_, L"", folder_.path());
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
  RunningProgram editor(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WindowTitle(window), L"Skriptwerkstatt");
  CloseEditor(window, editor);
}

TEST_F(ProgramRun, SecondInstanceHandsItsScriptsOverAndEnds) {
  WriteFileBytes(folder_.File(L"a.lua"), std::string("print(1)\n"));
  WriteFileBytes(folder_.File(L"b.lux"), std::string("print(2)\n"));
  RunningProgram first(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);

  // Relative names, resolved in the second instance's own folder.
  RunningProgram second(exe_, L"a.lua b.lux SCRIPT.LUA", folder_.path());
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
  RunningProgram editor(exe_, L"a.lua", folder_.path());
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
  RunningProgram editor(exe_, L"\"" + folder_.File(L"pre-register.lua") + L"\" my-testclient.lua", folder_.path());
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
  RunningProgram first(exe_, L"", folder_.path());
  HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  ::ShowWindow(window, SW_MINIMIZE);

  RunningProgram second(exe_, L"", folder_.path());
  EXPECT_EQ(second.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_FALSE(::IsIconic(window));
  EXPECT_EQ(::SendMessageW(MainTabControl(window), TCM_GETITEMCOUNT, 0, 0), 1);
  CloseEditor(window, first);
}

TEST_F(ProgramRun, RegisterRunWritesTheRegistryAndNothingElse) {
  RunningProgram editor(exe_, L"C:\\x.lua -ReGiStEr", folder_.path());
  EXPECT_EQ(editor.WaitForExit(), std::optional<DWORD>(0));
  EXPECT_EQ(::GetFileAttributesW(folder_.File(L"ScriptEditor.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(::GetFileAttributesW(folder_.File(L"pro00044.ini").c_str()), INVALID_FILE_ATTRIBUTES);

  wchar_t value[MAX_PATH * 2] = {};
  LONG size = sizeof value;
  ASSERT_EQ(::RegQueryValueW(HKEY_CLASSES_ROOT, L"Velmora.ScriptEditor.1\\shell\\open\\command", value, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(value), L"\"" + exe_ + L"\" \"%1\"");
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
  RunningProgram second(exe_, L"a.lua", folder_.path());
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
