// Programs the tests start: test doubles of outside components beside the
// tests, and the real program copied into a folder of its own, with waits that
// keep this thread's windows answering where the program needs them to.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "base/handles.h"

// The full path of a program or library in the folder of the running test.
std::wstring BesideTests(const std::wstring& name);

// Starts the program with the arguments (already quoted as needed) in the
// folder (this process's own when empty); false when it did not start. The
// caller owns both handles of `info`.
bool StartProcess(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder, DWORD flags,
                  PROCESS_INFORMATION& info);

class ChildProcess {
 public:
  // Starts the program with the arguments (already quoted as needed), in the
  // folder when one is given.
  ChildProcess(const std::wstring& program, const std::wstring& arguments, const std::wstring& folder = {});
  ~ChildProcess();  // ends the program if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  bool running() const;
  HANDLE process() const { return process_.get(); }
  // Its exit code, or none when it still runs after the time.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs = 20000) const;
  // The same, while the messages of this thread are dispatched, so that a
  // program that waits on a window of this thread (directly or through a
  // thread of this process that sends to it) gets its answers.
  std::optional<DWORD> WaitPumping(DWORD timeoutMs = 60000) const;

 private:
  UniqueKernelHandle process_;
};
