#include "support/child_process.h"

std::wstring BesideTests(const std::wstring& name) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.rfind(L'\\') + 1) + name;
}

bool StartProcess(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder, DWORD flags,
                  PROCESS_INFORMATION& info) {
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  info = {};
  return ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &info) != FALSE;
}

ChildProcess::ChildProcess(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder) {
  PROCESS_INFORMATION info;
  if (StartProcess(program, arguments, folder, CREATE_NO_WINDOW, info)) {
    process_.reset(info.hProcess);
    ::CloseHandle(info.hThread);
  }
}

ChildProcess::~ChildProcess() {
  if (running()) {
    ::TerminateProcess(process_.get(), 1);
    ::WaitForSingleObject(process_.get(), 5000);
  }
}

bool ChildProcess::running() const { return process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

std::optional<DWORD> ChildProcess::WaitForExit(DWORD timeoutMs) const {
  if (!process_ || ::WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(process_.get(), &code);
  return code;
}

std::optional<DWORD> ChildProcess::WaitPumping(DWORD timeoutMs) const {
  if (!process_) return std::nullopt;
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  HANDLE process = process_.get();
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) break;
    const DWORD woken =
        ::MsgWaitForMultipleObjects(1, &process, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) break;
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE) return std::nullopt;
  return code;
}
