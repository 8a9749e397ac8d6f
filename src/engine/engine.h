// The open engine: the test client's kernel objects, the trace channel, and
// the one script thread on which every script's state lives. The entry points
// hand it work as jobs; the thread takes them in order, so a script is never
// touched by two threads, and a call waits behind the one before it.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/handles.h"
#include "engine/engine_settings.h"
#include "base/script_engine_interface.h"
#include "engine/script_state.h"
#include "engine/trace_channel.h"

class Engine final : public ScriptHost, public std::enable_shared_from_this<Engine> {
 public:
  struct Setup {
    HWND mainWindow = nullptr;
    std::wstring packages;        // extra search templates for require
    std::wstring extensionsPath;  // a folder of modules for require
    EngineSettings settings;
    std::vector<std::wstring> stubNames;
  };

  // Creates the kernel objects and starts the script thread; none on failure.
  static std::shared_ptr<Engine> Start(Setup setup);
  ~Engine() override;

  // Ends the running script, fails the waiting jobs and ends the thread
  // (waiting a bounded time for it; a thread stuck in a library call is left
  // to end by itself, keeping what it uses).
  void Stop();

  int Add(const std::wstring& path);
  int Remove(const std::wstring& path);
  int HasFunction(const std::wstring& path, std::string name);
  // 1 when the script has the function and its call has begun; the
  // completed event is set when it ends.
  int Call(const std::wstring& path, std::string name, std::vector<ScriptValue> arguments);

  // The most timers a script thread keeps waiting, and the records it hands
  // the editor (each stays valid until this many more were handed out).
  static constexpr size_t kMostWaitingTimers = 256;
  static constexpr size_t kTimerRecords = 1024;

 private:
  struct Job {
    enum class Kind { kAdd, kRemove, kHasFunction, kCall } kind;
    std::wstring path;
    std::string name;
    std::vector<ScriptValue> arguments;
    bool done = false;
    int result = 0;
  };
  struct Loaded {
    std::unique_ptr<ScriptState> state;
    const wchar_t* internedPath;
  };
  struct WaitingTimer {
    ULONGLONG due;
    const ScriptState* script;
    int value;
  };

  explicit Engine(Setup setup);
  bool CreateObjects();
  int Submit(Job job);  // waits for its result
  void Finish(Job& job, int result);
  static DWORD WINAPI ThreadMain(void* parameter);
  void Run();
  void Execute(Job& job);
  void AddScript(Job& job);
  Loaded* Find(const std::wstring& path);
  void Unload(const std::wstring& path);
  DWORD TimeToNextTimer() const;
  void FireDueTimers();
  const wchar_t* InternPath(const std::wstring& path);
  ScriptOptions OptionsFor(const std::wstring& path) const;

  // ScriptHost, on the script thread.
  void TraceText(std::wstring_view line) override;
  void TraceFunctionEntered(std::wstring_view name) override;
  void TraceFunctionExited() override;
  bool TraceAttached() override;
  bool StopRequested() override;
  bool StartTimer(ScriptState& script, DWORD milliseconds, int value) override;

  Setup setup_;
  UniqueKernelHandle completedEvent_, callbackEvent_, callbackCompletedEvent_, sharedMemory_, stopEvent_, thread_;
  TraceChannel trace_;
  std::atomic<bool> stopping_{false};

  SRWLOCK lock_ = SRWLOCK_INIT;
  CONDITION_VARIABLE jobArrived_ = CONDITION_VARIABLE_INIT;
  CONDITION_VARIABLE jobDone_ = CONDITION_VARIABLE_INIT;
  // Shared with the submitter, who may stop waiting when the engine stops.
  std::deque<std::shared_ptr<Job>> jobs_;

  // The script thread's own.
  std::vector<Loaded> scripts_;
  std::vector<WaitingTimer> timers_;
  std::deque<std::wstring> internedPaths_;  // stable addresses for the timer records
  std::array<TestClientTimerRecord, kTimerRecords> timerRecords_{};
  size_t nextTimerRecord_ = 0;
};
