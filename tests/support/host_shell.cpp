#include "support/host_shell.h"

#include <windows.h>

#include "base/handles.h"
#include "support/message_pump.h"

namespace {

bool HostPathExists(const std::string& hostPath) {
  return ::GetFileAttributesW(WindowsPathOfHost(hostPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::wstring WindowsPathOfHost(const std::string& hostPath) {
  std::wstring path = L"Z:";
  for (char c : hostPath) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
  return path;
}

std::optional<std::string> HostPathOf(const std::wstring& windowsPath) {
  using UnixNameOf = char*(__cdecl*)(const wchar_t*);
  auto unixNameOf = reinterpret_cast<UnixNameOf>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
  if (!unixNameOf) return std::nullopt;
  char* name = unixNameOf(windowsPath.c_str());
  if (!name) return std::nullopt;
  std::string hostPath = name;
  ::HeapFree(::GetProcessHeap(), 0, name);
  return hostPath;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool RunHostShell(const std::string& script) {
  // A Unix program started from Wine gives no process handle that can be
  // waited on or asked for its exit status: it leaves markers instead.
  static unsigned counter = 0;
  const std::string marker =
      "/tmp/se-host-shell-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter);
  const std::string done = marker + ".done", succeeded = marker + ".ok";
  std::wstring command = L"Z:\\bin\\sh -c \"";
  for (char c : "(" + script + ") && touch " + succeeded + "; touch " + done)
    command.push_back(static_cast<wchar_t>(c));
  command += L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
    return false;
  UniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
  PumpMessagesUntil([&] { return HostPathExists(done); }, 15000);
  const bool ok = HostPathExists(succeeded);
  ::DeleteFileW(WindowsPathOfHost(done).c_str());
  ::DeleteFileW(WindowsPathOfHost(succeeded).c_str());
  return ok;
}
