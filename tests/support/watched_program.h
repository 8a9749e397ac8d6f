// A program started under this thread's debugging, with a breakpoint at the
// entry of chosen functions of the system libraries it loads: every call it
// makes to them is recorded with its first four arguments, and the program
// goes on as it would. Shows from outside what a program asks of the system
// where the system shows nothing (a stub under Wine, say).
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct WatchedFunction {
  const char* library;   // as this process loads it, for example "user32.dll"
  const char* function;  // an exported name
};

struct WatchedCall {
  std::string function;
  uint64_t arguments[4];
};

class WatchedProgram {
 public:
  // Starts exe with the arguments in the folder. Functions this process
  // cannot find are left out (see watched()).
  WatchedProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder,
                 const std::vector<WatchedFunction>& functions);
  // Ends the program if it still runs.
  ~WatchedProgram();
  WatchedProgram(const WatchedProgram&) = delete;
  WatchedProgram& operator=(const WatchedProgram&) = delete;

  bool started() const { return process_ != nullptr; }
  // The functions a breakpoint was made for.
  std::vector<std::string> watched() const;
  // Lets the program run, answering its debugging events, until done() holds
  // (asked between events), the program has ended or the time is up; returns
  // done().
  bool RunUntil(const std::function<bool()>& done, DWORD timeoutMs);
  // Runs until the program ends; its exit code, or none when it still runs.
  std::optional<DWORD> RunUntilExit(DWORD timeoutMs);
  bool ended() const { return exitCode_.has_value(); }

  const std::vector<WatchedCall>& calls() const { return calls_; }

 private:
  struct Breakpoint {
    std::string function;
    std::string library;  // the library that holds the code (after forwarding)
    uintptr_t offset;     // of the function in that library
    uintptr_t address = 0;
    BYTE original = 0;
  };

  void OnLibraryLoaded(void* base);
  bool OnBreakpoint(DWORD threadId, uintptr_t address);
  void OnSingleStep(DWORD threadId);
  DWORD Handle(const DEBUG_EVENT& event);
  bool WriteByte(uintptr_t address, BYTE value);

  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  std::map<DWORD, HANDLE> threads_;
  std::vector<Breakpoint> breakpoints_;
  std::map<DWORD, size_t> rearm_;  // thread stepping past a breakpoint -> its index
  std::vector<WatchedCall> calls_;
  std::optional<DWORD> exitCode_;
};
