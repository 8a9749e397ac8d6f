#include "support/process_timing.h"

#include <commctrl.h>

StartedProgram::StartedProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
  std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
    return;
  ::CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;
}

StartedProgram::~StartedProgram() {
  if (!process_) return;
  if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_, 1);
  ::CloseHandle(process_);
}

std::optional<DWORD> StartedProgram::WaitForExit(DWORD timeoutMs) {
  if (!process_ || ::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(process_, &code);
  return code;
}

HWND StartedProgram::WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs) const {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < deadline) {
    for (HWND window = ::FindWindowExW(nullptr, nullptr, windowClass, nullptr); window;
         window = ::FindWindowExW(nullptr, window, windowClass, nullptr)) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner == id_) return window;
    }
    if (::WaitForSingleObject(process_, 1) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

void Settle() { ::Sleep(150); }

bool WaitUntilIdle(HWND window, DWORD timeoutMs) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

void CloseAndWait(StartedProgram& program, HWND window) {
  if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
  program.WaitForExit(30000);
}

HWND PageTabs(HWND mainWindow) {
  HWND best = nullptr;
  LONG bestTop = 0;
  for (HWND child = ::FindWindowExW(mainWindow, nullptr, WC_TABCONTROLW, nullptr); child;
       child = ::FindWindowExW(mainWindow, child, WC_TABCONTROLW, nullptr)) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    if (!best || rect.top < bestTop) {
      best = child;
      bestTop = rect.top;
    }
  }
  return best;
}
