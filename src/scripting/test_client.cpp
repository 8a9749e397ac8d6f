#include "scripting/test_client.h"

#include <oaidl.h>
#include <process.h>

#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "base/handles.h"
#include "base/process_state.h"
#include "config/settings_store.h"
#include "scripting/engine_library.h"
#include "scripting/engine_memory.h"
#include "resources/resource_ids.h"
#include "scripting/message_wait.h"

namespace {

constexpr char kStartupFunctionAnsi[] = "EventScriptStartup";
constexpr wchar_t kStartupFunction[] = L"EventScriptStartup";
constexpr wchar_t kTimerFunction[] = L"EventApplicationTimer";

enum RequestKind : int32_t { kAdd = 1, kRemove = 2, kStop = 3, kCall = 4, kMessage = 5 };

// The one record shared with the worker. The user-interface thread writes it
// only while the worker is idle, before it sets the request event; the worker
// reads it only between that event and the result event it sets when done.
// Everything a pointer in it points to belongs to the host and stays put for
// as long as the request (or the call it starts) is with the engine, whatever
// a message served meanwhile does to pages or paths.
struct Request {
  int32_t kind = 0;
  const wchar_t* path = nullptr;  // a kept script path (Script::path)
  std::wstring name;              // the function of a call
  int32_t code = 0;               // message code
  std::string ansiName;           // argument 5 of message 14
  int32_t scratch = 0;            // argument 6 of message 14
  int32_t argumentCount = 0;      // 1 for the timer call only
  VARIANT argument{};             // set for the timer call, otherwise left as it was
};

// What one request asks, before it is handed over.
struct RequestData {
  int32_t kind;
  const wchar_t* path = nullptr;
  std::wstring name = {};
  int32_t code = 0;
  std::string ansiName = {};
  int32_t argumentCount = 0;
  int32_t argumentValue = 0;
};

struct EntryPoints {
  FARPROC open = nullptr;
  FARPROC close = nullptr;
  FARPROC add = nullptr;
  FARPROC remove = nullptr;
  FARPROC call = nullptr;
  FARPROC message = nullptr;
};

// A script path given to the library. It is kept, at one address, until the
// mode ends: the library may hold on to the pointer it was given (and hand it
// back in a timer record), so it must outlive the page it came from.
struct Script {
  std::wstring path;
  bool inEngine = false;
};

struct Job {
  enum class Kind { Load, Remove, Reload, Call, Timer } kind;
  std::wstring path;
  std::wstring name = {};
  int32_t timerValue = 0;
  std::function<void(bool)> then = {};
};

struct Engine {
  UniqueModule library;
  EntryPoints entries;
  bool opened = false;  // ScriptingOpen said 1: ScriptingClose is owed
  bool mode = false;
  bool shuttingDown = false;
  uint64_t session = 0;  // changes when the mode starts or ends
  // Kept while the library is open: it may hold on to what it was given.
  std::wstring packages;
  std::wstring extensionsPath;

  UniqueKernelHandle completed;
  UniqueKernelHandle callback;
  UniqueKernelHandle callbackCompleted;
  UniqueKernelHandle mapping;
  UniqueKernelHandle requestEvent;
  UniqueKernelHandle resultEvent;
  UniqueKernelHandle worker;

  Request request;
  bool requestOutstanding = false;  // with the worker; its result event not yet seen
  int32_t outstandingKind = 0;      // the kind of that request
  bool callOutstanding = false;     // running in the engine; its completion not yet seen

  std::vector<std::unique_ptr<Script>> scripts;

  bool busy = false;  // engine work is in progress further up the stack
  std::deque<Job> heldBack;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

std::optional<int32_t> ReadResultWord(HANDLE mapping) {
  UniqueMappedView view(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(int32_t)));
  if (!view) return std::nullopt;
  int32_t word;
  std::memcpy(&word, view.get(), sizeof word);
  return word;
}

void WriteResultWord(HANDLE mapping, int32_t word) {
  UniqueMappedView view(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(int32_t)));
  if (view) std::memcpy(view.get(), &word, sizeof word);
}

// ---- The worker ----

// The engine's handles and entry points do not change while the worker runs.
unsigned __stdcall WorkerMain(void*) {
  Engine& engine = TheEngine();
  for (;;) {
    if (::WaitForSingleObject(engine.requestEvent.get(), INFINITE) != WAIT_OBJECT_0) return 1;
    Request& r = engine.request;
    std::optional<int32_t> result;
    switch (r.kind) {
      case kAdd:
        result = CallEntry<ScriptingAddFunction>(engine.entries.add, PointerWord(r.path), NumberWord(0));
        break;
      case kRemove:
        result = CallEntry<ScriptingRemoveFunction>(engine.entries.remove, PointerWord(r.path), NumberWord(0));
        break;
      case kCall:
        result = CallEntry<ScriptingCallFunction>(engine.entries.call, PointerWord(r.path), PointerWord(r.name.c_str()),
                                                  NumberWord(0), NumberWord(r.argumentCount), PointerWord(&r.argument));
        break;
      case kMessage:
        result = CallEntry<ScriptingMessageFunction>(engine.entries.message, PointerWord(r.path), NumberWord(r.code),
                                                     NumberWord(0), NumberWord(0), PointerWord(r.ansiName.c_str()),
                                                     PointerWord(&r.scratch));
        break;
      default:
        break;
    }
    // After -1 the word keeps what it holds, which the library may have
    // written itself.
    if (result && *result != kResultWrittenByEngine) WriteResultWord(engine.mapping.get(), *result);
    const bool stop = r.kind == kStop;
    ::ResetEvent(engine.requestEvent.get());
    ::SetEvent(engine.resultEvent.get());
    if (stop) return 0;
  }
}

// ---- Waits on the user-interface thread ----

enum class WaitEnd { Done, GaveUp };

// Gives up when a WM_QUIT arrives (posted again), when the wait fails, and
// when the mode ended or started anew in a message served meanwhile (its
// handles are then gone).
WaitEnd WaitForResult(WaitStyle style) {
  Engine& engine = TheEngine();
  const uint64_t session = engine.session;
  for (;;) {
    if (engine.session != session || !engine.resultEvent) return WaitEnd::GaveUp;
    const HANDLE handles[] = {engine.resultEvent.get()};
    const WakeResult woke = WaitForHandlesOrMessages(handles, style);
    if (woke.wake == Wake::Handle) {
      engine.requestOutstanding = false;
      return WaitEnd::Done;
    }
    if (woke.wake == Wake::Failed || !ServeMessages(style)) return WaitEnd::GaveUp;
  }
}

// Until the running function ends, every call-back round of the engine's
// script thread is answered.
WaitEnd WaitForScriptThread(WaitStyle style) {
  Engine& engine = TheEngine();
  const uint64_t session = engine.session;
  for (;;) {
    if (engine.session != session || !engine.completed) return WaitEnd::GaveUp;
    const HANDLE handles[] = {engine.completed.get(), engine.callback.get()};
    const WakeResult woke = WaitForHandlesOrMessages(handles, style);
    if (woke.wake == Wake::Handle && woke.index == 0) {
      engine.callOutstanding = false;
      return WaitEnd::Done;
    }
    if (woke.wake == Wake::Handle) {
      ::ResetEvent(engine.callback.get());
      ::SetEvent(engine.callbackCompleted.get());
      continue;
    }
    if (woke.wake == Wake::Failed || !ServeMessages(style)) return WaitEnd::GaveUp;
  }
}

// A request or a function that an earlier wait gave up on (a WM_QUIT came)
// may still be with the worker or running: it is waited for first, so the
// record never changes under the worker and a call's completion is never
// reset under a function that is still running.
bool Settle() {
  Engine& engine = TheEngine();
  if (engine.requestOutstanding) {
    if (WaitForResult(WaitStyle::DispatchAll) != WaitEnd::Done) return false;
    // A call whose hand-over was given up on may have started a function
    // that is running still.
    if (engine.outstandingKind == kCall && ReadResultWord(engine.mapping.get()) == 1) engine.callOutstanding = true;
  }
  if (engine.callOutstanding && WaitForScriptThread(WaitStyle::DispatchAll) != WaitEnd::Done) return false;
  return true;
}

// Hands one request to the worker and waits for it; the result word, or none
// when the wait gave up or the mode is off.
std::optional<int32_t> Issue(const RequestData& data) {
  Engine& engine = TheEngine();
  const uint64_t session = engine.session;
  if (!engine.mode || !Settle() || engine.session != session) return std::nullopt;
  Request& r = engine.request;
  r.path = data.path;
  r.name = data.name;
  r.code = data.code;
  r.ansiName = data.ansiName;
  r.scratch = 0;
  r.argumentCount = data.argumentCount;
  if (data.argumentCount == 1) {
    r.argument.vt = VT_I4;
    r.argument.lVal = data.argumentValue;
  }
  ::ResetEvent(engine.resultEvent.get());
  r.kind = data.kind;
  engine.requestOutstanding = true;
  engine.outstandingKind = data.kind;
  ::SetEvent(engine.requestEvent.get());
  if (WaitForResult(WaitStyle::DispatchAll) != WaitEnd::Done || engine.session != session) return std::nullopt;
  return ReadResultWord(engine.mapping.get());
}

// ---- Scripts the engine was given ----

const wchar_t* KeptPath(const std::wstring& path) {
  auto& scripts = TheEngine().scripts;
  for (const auto& script : scripts) {
    if (script->path == path) return script->path.c_str();
  }
  scripts.push_back(std::make_unique<Script>(Script{path}));
  return scripts.back()->path.c_str();
}

void SetInEngine(const wchar_t* keptPath, bool inEngine) {
  for (const auto& script : TheEngine().scripts) {
    if (script->path.c_str() == keptPath) script->inEngine = inEngine;
  }
}

// The kept path of a script the engine holds, matched ignoring letter case.
const wchar_t* ScriptInEngine(const std::wstring& path) {
  for (const auto& script : TheEngine().scripts) {
    if (script->inEngine && ::CompareStringOrdinal(script->path.c_str(), static_cast<int>(script->path.size()),
                                                   path.c_str(), static_cast<int>(path.size()), TRUE) == CSTR_EQUAL) {
      return script->path.c_str();
    }
  }
  return nullptr;
}

// ---- The work ----

void CallNow(const wchar_t* keptPath, const std::wstring& name, int32_t argumentCount = 0, int32_t argumentValue = 0) {
  Engine& engine = TheEngine();
  const uint64_t session = engine.session;
  if (!Settle() || engine.session != session) return;
  // Reset before the call is handed over, so that a function that ends at
  // once is not missed.
  ::ResetEvent(engine.completed.get());
  const std::optional<int32_t> started = Issue({kCall, keptPath, name, 0, {}, argumentCount, argumentValue});
  if (started != 1 || engine.session != session) return;
  engine.callOutstanding = true;
  WaitForScriptThread(WaitStyle::DispatchAll);
}

bool LoadNow(const std::wstring& path) {
  const wchar_t* kept = KeptPath(path);
  if (Issue({kAdd, kept}) != 1) return false;
  SetInEngine(kept, true);
  if (Issue({kMessage, kept, {}, kScriptMessageHasFunction, kStartupFunctionAnsi}) == 1) {
    CallNow(kept, kStartupFunction);
  }
  return true;
}

bool RemoveNow(const std::wstring& path) {
  const wchar_t* kept = KeptPath(path);
  if (Issue({kRemove, kept}) != 1) return false;
  SetInEngine(kept, false);
  return true;
}

void Run(const Job& job) {
  switch (job.kind) {
    case Job::Kind::Load: {
      const bool added = LoadNow(job.path);
      if (job.then) job.then(added);
      break;
    }
    case Job::Kind::Remove: {
      const bool removed = RemoveNow(job.path);
      if (job.then) job.then(removed);
      break;
    }
    case Job::Kind::Reload:
      RemoveNow(job.path);
      LoadNow(job.path);
      break;
    case Job::Kind::Call:
      CallNow(KeptPath(job.path), job.name);
      break;
    case Job::Kind::Timer:
      // A script removed since the tick was sent has no timer any more.
      if (const wchar_t* kept = ScriptInEngine(job.path)) CallNow(kept, kTimerFunction, 1, job.timerValue);
      break;
  }
}

// Runs the job now, or holds it back while other work is in progress; what
// was held back runs, in order, when the work in progress has finished.
void Submit(Job job) {
  Engine& engine = TheEngine();
  if (!engine.mode || engine.shuttingDown) return;
  if (engine.busy) {
    engine.heldBack.push_back(std::move(job));
    return;
  }
  struct BusyScope {
    BusyScope() { TheEngine().busy = true; }
    ~BusyScope() { TheEngine().busy = false; }
  } busy;
  Run(job);
  while (engine.mode && !engine.heldBack.empty()) {
    Job next = std::move(engine.heldBack.front());
    engine.heldBack.pop_front();
    Run(next);
  }
}

// ---- Opening and closing ----

// One of the engine's events, which ScriptingOpen must have created.
bool OpenExistingEvent(UniqueKernelHandle& event, const wchar_t* name) {
  event.reset(::CreateEventW(nullptr, TRUE, FALSE, name));
  return event && ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// One of the two hand-over events. It must be new: one that already exists
// belongs to someone else (another editor in test-client mode), whose worker
// would take this editor's requests.
bool CreateNewEvent(UniqueKernelHandle& event, const wchar_t* name) {
  event.reset(::CreateEventW(nullptr, TRUE, FALSE, name));
  return event && ::GetLastError() != ERROR_ALREADY_EXISTS;
}

bool OpenKernelObjects(Engine& engine) {
  if (!OpenExistingEvent(engine.completed, kScriptThreadCompletedEvent) ||
      !OpenExistingEvent(engine.callback, kScriptThreadCallbackEvent) ||
      !OpenExistingEvent(engine.callbackCompleted, kScriptThreadCallbackCompletedEvent)) {
    return false;
  }
  engine.mapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kScriptSharedMemorySize,
                                            kScriptSharedMemory));
  if (!engine.mapping) return false;
  return CreateNewEvent(engine.requestEvent, kTestClientEvent) &&
         CreateNewEvent(engine.resultEvent, kTestClientResultEvent);
}

void CloseKernelObjects(Engine& engine) {
  engine.worker.reset();
  engine.completed.reset();
  engine.callback.reset();
  engine.callbackCompleted.reset();
  engine.mapping.reset();
  engine.requestEvent.reset();
  engine.resultEvent.reset();
}

// Waits for the handle while serving only sent messages.
void WaitServingSentMessages(HANDLE handle) {
  const HANDLE handles[] = {handle};
  for (;;) {
    const WakeResult woke = WaitForHandlesOrMessages(handles, WaitStyle::SentOnly);
    if (woke.wake != Wake::Input) return;
    ServeMessages(WaitStyle::SentOnly);
  }
}

}  // namespace

bool TestClientOpen(HWND mainWindow) {
  Engine& engine = TheEngine();
  if (engine.library) return false;
  // Without the program's folder the settings file would be looked for in
  // the system's folder.
  if (Process().exeFolder.empty()) return false;
  const std::wstring ini = Process().exeFolder + kScriptEngineIni;
  const std::wstring libraryPath = ReadSettingText(ini, kScriptEngineIniSection, kDllPathKey);
  if (libraryPath.empty()) return false;
  UniqueModule library(::LoadLibraryExW(libraryPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library) return false;
  const EntryPoints entries{
      ::GetProcAddress(library.get(), kScriptingOpen), ::GetProcAddress(library.get(), kScriptingClose),
      ::GetProcAddress(library.get(), kScriptingAdd),  ::GetProcAddress(library.get(), kScriptingRemove),
      ::GetProcAddress(library.get(), kScriptingCall), ::GetProcAddress(library.get(), kScriptingMessage)};
  if (!entries.open || !entries.close || !entries.add || !entries.remove || !entries.call || !entries.message) {
    return false;
  }
  // From here on the library stays until TestClientClose, whatever follows.
  engine.library = std::move(library);
  engine.entries = entries;
  engine.packages = ReadSettingText(ini, kScriptEngineIniSection, kPackagesKey);
  engine.extensionsPath = ReadSettingText(ini, kScriptEngineIniSection, kExtensionsPathKey);
  if (CallEntry<ScriptingOpenFunction>(entries.open, PointerWord(mainWindow), PointerWord(engine.packages.c_str()),
                                       PointerWord(engine.extensionsPath.c_str()), NumberWord(1)) != 1) {
    return false;
  }
  engine.opened = true;
  if (!OpenKernelObjects(engine)) {
    CloseKernelObjects(engine);
    return false;
  }
  engine.worker.reset(reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, WorkerMain, nullptr, 0, nullptr)));
  if (!engine.worker) {
    CloseKernelObjects(engine);
    return false;
  }
  engine.mode = true;
  ++engine.session;
  return true;
}

void TestClientClose() {
  Engine& engine = TheEngine();
  if (!engine.library) return;
  engine.shuttingDown = true;
  engine.heldBack.clear();
  if (engine.worker) {
    // Only sent messages are served from here on: the window is going, no
    // new work may start, and a WM_QUIT must stay for the message loop. A
    // request that a wait gave up on is still in the library, which must not
    // go from under it. A function still running is the library's to end in
    // ScriptingClose.
    if (engine.requestOutstanding) WaitForResult(WaitStyle::SentOnly);
    ::ResetEvent(engine.resultEvent.get());
    engine.request.kind = kStop;
    ::SetEvent(engine.requestEvent.get());
    WaitServingSentMessages(engine.worker.get());
  }
  if (engine.opened) CallEntry<ScriptingCloseFunction>(engine.entries.close);
  const uint64_t session = engine.session;
  engine.library.reset();
  CloseKernelObjects(engine);
  engine = Engine{};
  engine.session = session + 1;
}

bool IsTestClientMode() { return TheEngine().mode; }

void TestClientLoadScript(const std::wstring& path, std::function<void(bool added)> then) {
  Submit({Job::Kind::Load, path, {}, 0, std::move(then)});
}

void TestClientRemoveScript(const std::wstring& path, std::function<void(bool removed)> then) {
  Submit({Job::Kind::Remove, path, {}, 0, std::move(then)});
}

void TestClientReloadScript(const std::wstring& path) { Submit({Job::Kind::Reload, path}); }

int TestClientCallFunction(const std::optional<std::wstring>& path, std::wstring_view name) {
  if (!path || path->empty() || name.empty()) return 0;
  if (std::optional<std::wstring> callable = CallableFunctionName(name)) {
    Submit({Job::Kind::Call, *path, std::move(*callable)});
  }
  return 1;
}

// The main window hands the library's timer message on under its resource name.
static_assert(UM_TESTCLIENTRESULT == kTestClientResultMessage);

void TestClientTimer(LPARAM record) {
  if (!IsTestClientMode()) return;
  const std::optional<TimerTick> tick = ReadTimerRecord(reinterpret_cast<const void*>(record));
  // The record is copied: its sender may go on. The function must not run
  // inside the sender's message, which would keep the engine's thread
  // waiting for this one while this one waits for the engine.
  if (::InSendMessage()) ::ReplyMessage(0);
  if (!tick) return;
  Submit({Job::Kind::Timer, tick->scriptPath, {}, tick->timerValue});
}

std::optional<std::wstring> CallableFunctionName(std::wstring_view text) {
  const size_t open = text.find(L'(');
  const size_t close = text.find(L')');
  if (open == std::wstring_view::npos && close == std::wstring_view::npos) return std::wstring(text);
  if (open != std::wstring_view::npos && close == open + 1) return std::wstring(text.substr(0, open));
  return std::nullopt;
}
