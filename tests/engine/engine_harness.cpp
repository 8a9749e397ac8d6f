#include "engine/engine_harness.h"

#include <cstring>
#include <fstream>

#include "api/api_data_file.h"
#include "support/message_pump.h"

namespace {
constexpr wchar_t kWindowClass[] = L"EngineHarnessTestClient";
}  // namespace

// ---- EngineFolder

EngineFolder::EngineFolder() {
  wchar_t program[MAX_PATH];
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring built(program);
  // The engine is built beside the programs' folder, in a folder of its own.
  built = built.substr(0, built.find_last_of(L'\\') + 1) + L"..\\engine\\script_engine.dll";
  CopyFileW(built.c_str(), DllPath().c_str(), FALSE);
}

void EngineFolder::WriteSettings(const std::vector<std::wstring>& lines) const {
  std::wstring text = L"[Engine]\r\n";
  for (const std::wstring& line : lines) text += line + L"\r\n";
  std::string bytes(text.begin(), text.end());
  WriteFileBytes(File(L"script_engine.ini"), bytes);
}

std::string ApiDataFileOf(const std::wstring& text) {
  std::vector<uint8_t> payload;
  for (wchar_t unit : text) {
    payload.push_back(static_cast<uint8_t>(unit & 0xFF));
    payload.push_back(static_cast<uint8_t>(unit >> 8));
  }
  const std::vector<uint8_t> file = PackApiData(payload);
  return std::string(file.begin(), file.end());
}

void EngineFolder::WriteApiData(const std::vector<std::wstring>& functionNames) const {
  std::wstring text;
  for (const std::wstring& name : functionNames) text += L"HD|" + name + L"\r\nDS|A function.\r\n";
  WriteFileBytes(File(L"APIData.dat"), ApiDataFileOf(text));
}

std::wstring EngineFolder::WriteScript(const std::wstring& name, const std::string& text) const {
  std::wstring path = File(name);
  WriteFileBytes(path, text);
  return path;
}

// ---- EngineEntryPoints

bool EngineEntryPoints::Load(const std::wstring& dllPath) {
  module.reset(LoadLibraryExW(dllPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!module) return false;
  auto find = [this](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), name)));
    return function != nullptr;
  };
  return find(open, "ScriptingOpen") && find(close, "ScriptingClose") && find(add, "ScriptingAdd") &&
         find(remove, "ScriptingRemove") && find(call, "ScriptingCall") && find(message, "ScriptingMessage") &&
         find(encrypt, "ScriptingEncrypt");
}

// ---- TestClient

TestClient::TestClient() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &TestClient::WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);
  window_.reset(
      CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TestClient::~TestClient() { Close(); }

bool TestClient::Open(const std::wstring& dllPath, const std::wstring& packages, const std::wstring& extensions) {
  if (!library_.Load(dllPath)) return false;
  if (library_.open(window_.get(), packages.c_str(), extensions.c_str(), 1) != 1) return false;
  // The engine made its events first: each must already exist.
  completed_.reset(CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCompletedEvent));
  bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
  if (existed) {
    callback_.reset(CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCallbackEvent));
    existed = GetLastError() == ERROR_ALREADY_EXISTS;
  }
  if (existed) {
    callbackCompleted_.reset(CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCallbackCompletedEvent));
    existed = GetLastError() == ERROR_ALREADY_EXISTS;
  }
  if (existed) {
    sharedMemory_.reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kScriptSharedMemorySize,
                                           kScriptSharedMemory));
  }
  requestEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kTestClientEvent));
  resultEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, kTestClientResultEvent));
  worker_.reset(CreateThread(nullptr, 0, &TestClient::WorkerMain, this, 0, nullptr));
  open_ = existed && sharedMemory_;
  return open_;
}

void TestClient::Close() {
  if (worker_) {
    Request(kStop, nullptr);
    WaitForSingleObject(worker_.get(), INFINITE);
    worker_.reset();
  }
  if (library_.module && library_.close) library_.close();
  library_.module.reset();
  for (UniqueKernelHandle* handle :
       {&completed_, &callback_, &callbackCompleted_, &sharedMemory_, &requestEvent_, &resultEvent_}) {
    handle->reset();
  }
  open_ = false;
}

DWORD WINAPI TestClient::WorkerMain(void* self) {
  static_cast<TestClient*>(self)->Worker();
  return 0;
}

void TestClient::Worker() {
  for (;;) {
    WaitForSingleObject(requestEvent_.get(), INFINITE);
    bool called = true, stop = false;
    int result = 0;
    switch (kind_) {
      case kAdd:
        result = library_.add(path_, 0);
        break;
      case kRemove:
        result = library_.remove(path_, 0);
        break;
      case kCall:
        result = library_.call(path_, name_, 0, argumentCount_, &argument_);
        break;
      case kMessage:
        result = library_.message(path_, code_, 0, 0, argument5_, argument6_);
        break;
      case kStop:
        called = false;
        stop = true;
        break;
      default:
        called = false;
    }
    if (called && result != -1 && sharedMemory_) {
      if (void* view = MapViewOfFile(sharedMemory_.get(), FILE_MAP_WRITE, 0, 0, sizeof(int32_t))) {
        std::memcpy(view, &result, sizeof result);
        UnmapViewOfFile(view);
      }
    }
    ResetEvent(requestEvent_.get());
    SetEvent(resultEvent_.get());
    if (stop) return;
  }
}

void TestClient::WaitDispatching(HANDLE event) {
  for (;;) {
    DWORD waited = MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, 0x1CFF);
    if (waited == WAIT_OBJECT_0) return;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

int TestClient::ResultWord() const {
  int32_t word = 0;
  if (!sharedMemory_) return 0;
  if (void* view = MapViewOfFile(sharedMemory_.get(), FILE_MAP_READ, 0, 0, sizeof word)) {
    std::memcpy(&word, view, sizeof word);
    UnmapViewOfFile(view);
  }
  return word;
}

int TestClient::Request(Kind kind, const wchar_t* path, const wchar_t* name, int code, intptr_t argument5,
                        intptr_t argument6) {
  ResetEvent(resultEvent_.get());
  kind_ = kind;
  path_ = path;
  name_ = name;
  code_ = code;
  argument5_ = argument5;
  argument6_ = argument6;
  SetEvent(requestEvent_.get());
  WaitDispatching(resultEvent_.get());
  return ResultWord();
}

void TestClient::WaitForScriptThread() {
  HANDLE handles[2] = {completed_.get(), callback_.get()};
  for (;;) {
    DWORD waited = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, 0x1CFF);
    if (waited == WAIT_OBJECT_0) return;
    if (waited == WAIT_OBJECT_0 + 1) {
      ResetEvent(callback_.get());
      SetEvent(callbackCompleted_.get());
      continue;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

bool TestClient::CallFunction(const std::wstring& path, const std::wstring& name, const VARIANT* argument) {
  busy_ = true;
  if (argument) {
    argument_ = *argument;
    argumentCount_ = 1;
  }
  ResetEvent(completed_.get());
  int started = Request(kCall, path.c_str(), name.c_str());
  if (started == 1) WaitForScriptThread();
  argumentCount_ = 0;
  busy_ = false;
  // Timers that came during the wait run now, in order.
  while (!heldTimers_.empty()) {
    auto [timerPath, value] = heldTimers_.front();
    heldTimers_.erase(heldTimers_.begin());
    VARIANT timer{};
    timer.vt = VT_I4;
    timer.lVal = value;
    CallFunction(timerPath, L"EventApplicationTimer", &timer);
  }
  return started == 1;
}

bool TestClient::HasFunction(const std::wstring& path, const char* name) {
  int32_t scratch = 0;
  return Request(kMessage, path.c_str(), nullptr, kScriptMessageHasFunction, reinterpret_cast<intptr_t>(name),
                 reinterpret_cast<intptr_t>(&scratch)) == 1;
}

bool TestClient::LoadScript(const std::wstring& path) {
  if (Request(kAdd, path.c_str()) != 1) return false;
  if (HasFunction(path, "EventScriptStartup")) CallFunction(path, L"EventScriptStartup");
  return true;
}

bool TestClient::RemoveScript(const std::wstring& path) { return Request(kRemove, path.c_str()) == 1; }

void TestClient::OnTimer(const TestClientTimerRecord& record) {
  timerValues_.push_back(record.timerValue);
  heldTimers_.emplace_back(record.scriptPath, record.timerValue);
  if (busy_) return;  // run when the current call has ended
  auto [path, value] = heldTimers_.front();
  heldTimers_.erase(heldTimers_.begin());
  VARIANT timer{};
  timer.vt = VT_I4;
  timer.lVal = value;
  CallFunction(path, L"EventApplicationTimer", &timer);
}

LRESULT CALLBACK TestClient::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* client = reinterpret_cast<TestClient*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (client && message == kTestClientResultMessage && lParam) {
    client->OnTimer(*reinterpret_cast<const TestClientTimerRecord*>(lParam));
    return 0;
  }
  if (client && message == kHarnessCountMessage) {
    ++client->sentServed_;
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
