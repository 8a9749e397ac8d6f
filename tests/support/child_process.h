// Programs the tests start beside themselves (test doubles of outside
// components), and waits for them that keep this thread's windows answering.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "base/handles.h"

// The full path of a program or library in the folder of the running test.
std::wstring BesideTests(const std::wstring& name);

class ChildProcess {
 public:
  // Starts the program with the arguments (already quoted as needed).
  ChildProcess(const std::wstring& program, const std::wstring& arguments);
  ~ChildProcess();  // ends the program if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  bool running() const;
  // Its exit code, or none when it still runs after the time. Meanwhile the
  // messages of this thread are dispatched, so that a program that waits on a
  // window of this thread (directly or through a thread of this process that
  // sends to it) gets its answers.
  std::optional<DWORD> WaitPumping(DWORD timeoutMs = 60000) const;

 private:
  UniqueKernelHandle process_;
};
