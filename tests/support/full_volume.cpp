#include "support/full_volume.h"

#include <windows.h>

#include "base/handles.h"
#include "support/message_pump.h"

namespace {

std::wstring WindowsPathOf(const std::string& unixPath) {
  std::wstring path = L"Z:";
  for (char c : unixPath) path.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
  return path;
}

bool Exists(const std::string& unixPath) {
  return ::GetFileAttributesW(WindowsPathOf(unixPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs a shell command line and waits until it has touched doneMarker (a Unix
// program started from Wine gives no process handle that can be waited on).
bool RunShell(const std::string& script, const std::string& doneMarker) {
  std::wstring command = L"Z:\\bin\\sh -c \"";
  for (char c : script + "; touch " + doneMarker) command.push_back(static_cast<wchar_t>(c));
  command += L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
    return false;
  UniqueKernelHandle processHandle(process.hProcess), threadHandle(process.hThread);
  bool done = PumpMessagesUntil([&] { return Exists(doneMarker); }, 15000);
  ::DeleteFileW(WindowsPathOf(doneMarker).c_str());
  return done;
}

}  // namespace

FullVolume::FullVolume() {
  static unsigned counter = 0;
  unixPath_ = "/tmp/se-full-volume-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter);
  windowsPath_ = WindowsPathOf(unixPath_);
  const std::string marker = unixPath_ + "/.mounted";
  RunShell("mkdir -p " + unixPath_ + " && mount -t tmpfs -o size=1m tmpfs " + unixPath_ + " && touch " + marker,
           unixPath_ + ".done");
  mounted_ = Exists(marker);
}

FullVolume::~FullVolume() {
  if (mounted_) RunShell("umount " + unixPath_, unixPath_ + ".done");
  RunShell("rmdir " + unixPath_, unixPath_ + ".done");
}
