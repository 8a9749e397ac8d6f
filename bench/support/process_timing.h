// What the benchmarks that start programs share: programs started in a
// folder and timed from outside, and what they read of the editor's window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A program started in a folder, ended at the latest when this goes.
class StartedProgram {
 public:
  StartedProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder);
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }
  // The exit code, or none when the program still runs after the wait.
  std::optional<DWORD> WaitForExit(DWORD timeoutMs);
  // The program's top-level window of that class once it has one, or null
  // when none came within the wait.
  HWND WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs) const;

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

// Lets what the previous run left behind (a process ending, windows going)
// finish before the next run is timed.
void Settle();

// Returns once the window's thread has taken a message sent to it, that is
// once it waits in a message loop; false when it did not within the wait.
bool WaitUntilIdle(HWND window, DWORD timeoutMs);

// Closes a program's window and waits for it to end (not timed: a program
// that has shown a window takes long to end under some systems).
void CloseAndWait(StartedProgram& program, HWND window);

// The pages' tab control of the editor's window (of its two tab controls the
// upper one; the Output header is the other), or null.
HWND PageTabs(HWND mainWindow);
