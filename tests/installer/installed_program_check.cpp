// Starts an installed editor as a user would, waits for its main window, and
// closes it again as its close button would, for the installer's test:
//
//   installed_program_check <ScriptEditor.exe> [<ready file> <stop file>]
//
// With the two files it writes the window's title into the ready file once
// the window is up and keeps the editor running until the stop file exists,
// so that the test can do something while the program runs. It prints what it
// saw and exits with 0 when the window came up and the editor then ended with
// exit code 0.
#include <windows.h>

#include <cstdio>
#include <string>

#include "base/handles.h"

namespace {

constexpr wchar_t kMainClass[] = L"VelmoraScriptMainWClass";
constexpr ULONGLONG kWindowTimeoutMs = 30000;
constexpr ULONGLONG kStopTimeoutMs = 180000;
constexpr DWORD kExitTimeoutMs = 30000;

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindProcessMainWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  if (owner == search->processId && ::lstrcmpW(className, kMainClass) == 0 && ::IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The started program's own visible main window, or none after the time-out
// or once the program has ended.
HWND WaitForMainWindow(HANDLE process, DWORD processId) {
  const ULONGLONG deadline = ::GetTickCount64() + kWindowTimeoutMs;
  while (::GetTickCount64() < deadline) {
    WindowSearch search{processId, nullptr};
    ::EnumWindows(FindProcessMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    if (::WaitForSingleObject(process, 100) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

bool WriteWholeFile(const std::wstring& path, const std::string& text) {
  UniqueFile file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  return ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

bool WaitForFile(const std::wstring& path) {
  const ULONGLONG deadline = ::GetTickCount64() + kStopTimeoutMs;
  while (::GetTickCount64() < deadline) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    ::Sleep(100);
  }
  return false;
}

std::string Utf8(const std::wstring& text) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string result(bytes > 0 ? bytes - 1 : 0, '\0');
  if (bytes > 1) ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), bytes, nullptr, nullptr);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 4) {
    std::fputs("usage: installed_program_check <ScriptEditor.exe> [<ready file> <stop file>]\n", stderr);
    return 2;
  }
  const std::wstring exe = argv[1];
  const std::wstring folder = exe.substr(0, exe.rfind(L'\\') + 1);
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info)) {
    std::printf("could not start %s: error %lu\n", Utf8(exe).c_str(), ::GetLastError());
    return 1;
  }
  UniqueKernelHandle process(info.hProcess);
  UniqueKernelHandle thread(info.hThread);

  HWND window = WaitForMainWindow(process.get(), info.dwProcessId);
  if (!window) {
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process.get(), &code);
    std::printf("no main window of %s appeared (%s %lu)\n", Utf8(exe).c_str(),
                code == STILL_ACTIVE ? "still running," : "it ended with exit code", code);
    ::TerminateProcess(process.get(), 1);
    return 1;
  }
  wchar_t title[256] = {};
  ::GetWindowTextW(window, title, 256);
  std::printf("main window: %s\n", Utf8(title).c_str());

  if (argc == 4) {
    if (!WriteWholeFile(argv[2], Utf8(title))) {
      std::printf("could not write the ready file\n");
      ::TerminateProcess(process.get(), 1);
      return 1;
    }
    if (!WaitForFile(argv[3])) {
      std::printf("the stop file never came\n");
      ::TerminateProcess(process.get(), 1);
      return 1;
    }
  }

  ::PostMessageW(window, WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(process.get(), kExitTimeoutMs) != WAIT_OBJECT_0) {
    std::printf("the editor did not end after WM_CLOSE\n");
    ::TerminateProcess(process.get(), 1);
    return 1;
  }
  DWORD code = 1;
  ::GetExitCodeProcess(process.get(), &code);
  std::printf("the editor ended with exit code %lu\n", code);
  return code == 0 ? 0 : 1;
}
