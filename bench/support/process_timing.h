// What the benchmarks that start programs share: a scratch folder, programs
// started in it and timed from outside, and the figures they print.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start);

// The least and the middle of several runs' figures.
struct Summary {
  double min = 0;
  double median = 0;
};
Summary Summarise(std::vector<double> figures);

// A program built beside the running benchmark.
std::wstring ProgramBeside(const wchar_t* fileName);

// A fresh folder under the temporary folder; what is in it goes with it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const wchar_t* name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::wstring& path() const { return path_; }
  std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }
  // A copy of a program beside the benchmark, so that what it writes beside
  // itself lands here; empty when it could not be copied.
  std::wstring CopyProgram(const wchar_t* fileName) const;

 private:
  std::wstring path_;
};

bool WriteWholeFile(const std::wstring& path, const std::string& bytes);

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

// "name: editor min/median, baseline min/median, ratio min/median" lines.
void PrintComparison(const char* what, const std::vector<double>& editor, const std::vector<double>& baseline);
