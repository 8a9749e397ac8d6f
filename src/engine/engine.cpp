#include "engine/engine.h"

#include <algorithm>

#include "engine/engine_files.h"
#include "engine/engine_text.h"
#include "engine/error_line.h"

Engine::Engine(Setup setup) : setup_(std::move(setup)) {}

Engine::~Engine() = default;

std::shared_ptr<Engine> Engine::Start(Setup setup) {
  std::shared_ptr<Engine> engine(new Engine(std::move(setup)));
  if (!engine->CreateObjects()) return nullptr;
  // The thread holds the engine, and a reference to this library, until it
  // ends: a library freed under a running thread would pull its code away.
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Engine::ThreadMain),
                          &self)) {
    return nullptr;
  }
  auto* held = new std::shared_ptr<Engine>(engine);
  // Room for deep C recursion (pattern matching, nested calls).
  constexpr SIZE_T kStack = 16u * 1024 * 1024;
  engine->thread_.reset(
      CreateThread(nullptr, kStack, &Engine::ThreadMain, held, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!engine->thread_) {
    delete held;
    FreeLibrary(self);
    return nullptr;
  }
  return engine;
}

bool Engine::CreateObjects() {
  completedEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCompletedEvent));
  callbackEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCallbackEvent));
  callbackCompletedEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCallbackCompletedEvent));
  sharedMemory_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kScriptSharedMemorySize,
                                         kScriptSharedMemory));
  stopEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!completedEvent_ || !callbackEvent_ || !callbackCompletedEvent_ || !sharedMemory_ || !stopEvent_) return false;
  // Without a viewer the scripts still run; their output is only not shown.
  trace_.Open(stopEvent_.get());
  return true;
}

DWORD WINAPI Engine::ThreadMain(void* parameter) {
  auto* held = static_cast<std::shared_ptr<Engine>*>(parameter);
  (*held)->Run();
  delete held;
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Engine::ThreadMain), &self);
  FreeLibraryAndExitThread(self, 0);
}

void Engine::Stop() {
  stopping_ = true;
  SetEvent(stopEvent_.get());
  AcquireSRWLockExclusive(&lock_);
  for (auto& job : jobs_) job->done = true;  // results stay 0
  jobs_.clear();
  ReleaseSRWLockExclusive(&lock_);
  WakeAllConditionVariable(&jobArrived_);
  WakeAllConditionVariable(&jobDone_);
  // A running script stops at its next check, within milliseconds; only a
  // single library call that runs on (a huge pattern match) keeps it longer.
  constexpr DWORD kLongestWait = 5000;
  if (thread_) WaitForSingleObject(thread_.get(), kLongestWait);
}

int Engine::Submit(Job job) {
  auto shared = std::make_shared<Job>(std::move(job));
  AcquireSRWLockExclusive(&lock_);
  if (stopping_) {
    ReleaseSRWLockExclusive(&lock_);
    return 0;
  }
  jobs_.push_back(shared);
  WakeConditionVariable(&jobArrived_);
  while (!shared->done && !stopping_) SleepConditionVariableSRW(&jobDone_, &lock_, INFINITE, 0);
  int result = shared->done ? shared->result : 0;
  ReleaseSRWLockExclusive(&lock_);
  return result;
}

void Engine::Finish(Job& job, int result) {
  AcquireSRWLockExclusive(&lock_);
  job.result = result;
  job.done = true;
  ReleaseSRWLockExclusive(&lock_);
  WakeAllConditionVariable(&jobDone_);
}

int Engine::Add(const std::wstring& path) { return Submit(Job{Job::Kind::kAdd, path, {}, {}}); }

int Engine::Remove(const std::wstring& path) { return Submit(Job{Job::Kind::kRemove, path, {}, {}}); }

int Engine::HasFunction(const std::wstring& path, std::string name) {
  return Submit(Job{Job::Kind::kHasFunction, path, std::move(name), {}});
}

int Engine::Call(const std::wstring& path, std::string name, std::vector<ScriptValue> arguments) {
  return Submit(Job{Job::Kind::kCall, path, std::move(name), std::move(arguments)});
}

void Engine::Run() {
  for (;;) {
    AcquireSRWLockExclusive(&lock_);
    while (jobs_.empty() && !stopping_) {
      DWORD wait = TimeToNextTimer();
      if (wait == 0) break;
      SleepConditionVariableSRW(&jobArrived_, &lock_, wait, 0);
    }
    std::shared_ptr<Job> job;
    if (!stopping_ && !jobs_.empty()) {
      job = jobs_.front();
      jobs_.pop_front();
    }
    ReleaseSRWLockExclusive(&lock_);
    if (stopping_) break;
    FireDueTimers();
    if (job) Execute(*job);
  }
  // The states belong to this thread.
  timers_.clear();
  scripts_.clear();
}

Engine::Loaded* Engine::Find(const std::wstring& path) {
  for (Loaded& loaded : scripts_) {
    if (SamePath(loaded.state->Path(), path)) return &loaded;
  }
  return nullptr;
}

void Engine::Unload(const std::wstring& path) {
  Loaded* loaded = Find(path);
  if (!loaded) return;
  const ScriptState* state = loaded->state.get();
  std::erase_if(timers_, [state](const WaitingTimer& timer) { return timer.script == state; });
  scripts_.erase(scripts_.begin() + (loaded - scripts_.data()));
}

ScriptOptions Engine::OptionsFor(const std::wstring& path) const {
  ScriptOptions options;
  const EngineSettings& settings = setup_.settings;
  options.timeLimitMilliseconds = static_cast<DWORD>(settings.timeLimitSeconds) * 1000;
  options.memoryLimitBytes = static_cast<size_t>(settings.memoryLimitMegabytes) * 1024 * 1024;
  options.functionTrace = settings.functionTrace;
  options.callTrace = settings.callTrace;
  options.timerFunction = settings.timerFunction;
  options.stubNames = setup_.stubNames;
  // require looks beside the script first, then in the extensions folder,
  // then along the "Packages" templates.
  std::wstring search;
  auto addFolder = [&search](std::wstring folder) {
    if (folder.empty()) return;
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    search += folder + L"?.lua;" + folder + L"?.lux;";
  };
  size_t slash = path.find_last_of(L"\\/");
  if (slash != std::wstring::npos) addFolder(path.substr(0, slash + 1));
  addFolder(setup_.extensionsPath);
  search += setup_.packages;
  options.packagePath = AnsiFromWide(search);
  return options;
}

void Engine::AddScript(Job& job) {
  Unload(job.path);
  FileReadResult file = ReadWholeFile(job.path);
  if (file.error != FileReadError::kNone) {
    const wchar_t* why = file.error == FileReadError::kTooLarge ? L"the script file is too large to load"
                         : file.error == FileReadError::kOpen   ? L"the script file cannot be opened"
                                                                : L"the script file cannot be read";
    TraceText(FormatErrorLine(job.path, 1, why));
    Finish(job, 0);
    return;
  }
  std::unique_ptr<ScriptState> state = ScriptState::Create(*this, OptionsFor(job.path), job.path);
  if (!state) {
    TraceText(FormatErrorLine(job.path, 1, L"not enough memory for the script's state"));
    Finish(job, 0);
    return;
  }
  const wchar_t* interned = InternPath(job.path);
  // In the list while its main chunk runs, so that the timers it starts count.
  scripts_.push_back(Loaded{std::move(state), interned});
  bool ran = scripts_.back().state->LoadAndRun(file.bytes);
  if (!ran) Unload(job.path);
  Finish(job, ran ? 1 : 0);
}

void Engine::Execute(Job& job) {
  switch (job.kind) {
    case Job::Kind::kAdd:
      AddScript(job);
      return;
    case Job::Kind::kRemove: {
      bool found = Find(job.path) != nullptr;
      Unload(job.path);
      Finish(job, found ? 1 : 0);
      return;
    }
    case Job::Kind::kHasFunction: {
      Loaded* loaded = Find(job.path);
      Finish(job, loaded && loaded->state->HasFunction(job.name) ? 1 : 0);
      return;
    }
    case Job::Kind::kCall: {
      Loaded* loaded = Find(job.path);
      if (!loaded || !loaded->state->HasFunction(job.name)) {
        Finish(job, 0);
        return;
      }
      // The editor waits for the completed event once it has the 1.
      ScriptState* state = loaded->state.get();
      ResetEvent(completedEvent_.get());
      Finish(job, 1);
      state->Call(job.name, job.arguments);
      SetEvent(completedEvent_.get());
      return;
    }
  }
  Finish(job, 0);
}

const wchar_t* Engine::InternPath(const std::wstring& path) {
  for (const std::wstring& known : internedPaths_) {
    if (known == path) return known.c_str();
  }
  return internedPaths_.emplace_back(path).c_str();
}

DWORD Engine::TimeToNextTimer() const {
  if (timers_.empty()) return INFINITE;
  ULONGLONG now = GetTickCount64();
  ULONGLONG next =
      std::min_element(timers_.begin(), timers_.end(), [](auto& a, auto& b) { return a.due < b.due; })->due;
  if (next <= now) return 0;
  return static_cast<DWORD>(std::min<ULONGLONG>(next - now, 0x7FFFFFFF));
}

void Engine::FireDueTimers() {
  ULONGLONG now = GetTickCount64();
  for (size_t i = 0; i < timers_.size();) {
    WaitingTimer timer = timers_[i];
    if (timer.due > now) {
      ++i;
      continue;
    }
    timers_.erase(timers_.begin() + static_cast<ptrdiff_t>(i));
    const wchar_t* path = nullptr;
    for (const Loaded& loaded : scripts_) {
      if (loaded.state.get() == timer.script) path = loaded.internedPath;
    }
    if (!path || !setup_.mainWindow || !IsWindow(setup_.mainWindow)) continue;
    TestClientTimerRecord& record = timerRecords_[nextTimerRecord_++ % kTimerRecords];
    record = TestClientTimerRecord{0, timer.value, path};
    PostMessageW(setup_.mainWindow, kTestClientResultMessage, 0, reinterpret_cast<LPARAM>(&record));
  }
}

void Engine::TraceText(std::wstring_view line) { trace_.WriteLines(kTraceText, line); }

void Engine::TraceFunctionEntered(std::wstring_view name) { trace_.Write(kTraceFunctionEntered, name); }

void Engine::TraceFunctionExited() { trace_.Write(kTraceFunctionExited, {}); }

bool Engine::TraceAttached() { return trace_.IsAttached(); }

bool Engine::StopRequested() { return stopping_.load(std::memory_order_relaxed); }

bool Engine::StartTimer(ScriptState& script, DWORD milliseconds, int value) {
  if (timers_.size() >= kMostWaitingTimers) return false;
  timers_.push_back(WaitingTimer{GetTickCount64() + milliseconds, &script, value});
  return true;
}
