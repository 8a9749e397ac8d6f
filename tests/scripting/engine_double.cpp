// A stand-in for the screen reader's script engine library, built by the
// tests as script_engine.dll in a folder of its own. It exports the seven
// entry points, creates the three engine events when opened, runs each started
// function on a script thread of its own (call-back rounds, then the
// completion event), and writes what it was asked, line by line, to the log
// file that ENGINE_DOUBLE_LOG names.
//
// What it answers comes from environment variables of the process, read at
// each call (all optional):
//   ENGINE_DOUBLE_OPEN_RESULT, _ADD_RESULT, _REMOVE_RESULT, _CALL_RESULT,
//   _ENCRYPT_RESULT, _SIGN_RESULT   the entry point's result (default: success)
//   ENGINE_DOUBLE_NO_EVENTS         ScriptingOpen creates no events
//   ENGINE_DOUBLE_WORD              written to the result word before a -1 result
//   ENGINE_DOUBLE_DEFINED           functions the scripts define, comma-separated (message 14)
//   ENGINE_DOUBLE_CALLBACKS         call-back rounds of each function
//   ENGINE_DOUBLE_TIMER_IN          while this function runs, the script thread sends
//   ENGINE_DOUBLE_TIMER_VALUE         UM_TESTCLIENTRESULT with this timer value
//   ENGINE_DOUBLE_TIMER_POSTED      post it instead of sending it
//   ENGINE_DOUBLE_QUIT_IN           "Add", "ScriptingCall" or "Call": a WM_QUIT (exit code 7) is
//                                   posted to the editor's thread during that entry point, or while
//                                   the function runs
//   ENGINE_DOUBLE_FUNCTION_MS       how long each function runs before it completes
//   ENGINE_DOUBLE_COMMAND_IN        "Add" or "Call": the command ENGINE_DOUBLE_COMMAND is
//                                   sent to the main window then
//   ENGINE_DOUBLE_COMMAND_POSTED    post the command instead, and go on only once the library
//                                   is being closed (or after 5 s)
//   ENGINE_DOUBLE_SIGN_MAJOR, _SIGN_MINOR   what message 16 leaves in the parameters
#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/script_engine_interface.h"

// The entry points declare every parameter as a machine word, wider than the
// interface's 32-bit numbers on the 64-bit build: what the log shows of a
// constant 0 or 1 is then the whole word the editor passed.
namespace {

std::wstring Env(const wchar_t* name) {
  wchar_t value[1024] = {};
  const std::wstring full = std::wstring(L"ENGINE_DOUBLE_") + name;
  const DWORD n = ::GetEnvironmentVariableW(full.c_str(), value, 1024);
  return n > 0 && n < 1024 ? std::wstring(value, n) : std::wstring();
}

int EnvNumber(const wchar_t* name, int fallback) {
  const std::wstring value = Env(name);
  return value.empty() ? fallback : _wtoi(value.c_str());
}

bool IsDefined(const std::string& name) {
  const std::wstring list = L"," + Env(L"DEFINED") + L",";
  const std::wstring wide(name.begin(), name.end());
  return list.find(L"," + wide + L",") != std::wstring::npos;
}

struct State {
  HWND mainWindow = nullptr;
  DWORD uiThread = 0;
  DWORD scriptThreadId = 0;
  HANDLE completed = nullptr;
  HANDLE callback = nullptr;
  HANDLE callbackCompleted = nullptr;
  HANDLE work = nullptr;     // auto-reset: a function to run
  HANDLE closing = nullptr;  // set when ScriptingClose begins
  HANDLE scriptThread = nullptr;
  volatile LONG running = 0;
  volatile LONG stop = 0;
  std::wstring callPath;
  std::wstring callName;
  TestClientTimerRecord timerRecord{};
  std::wstring timerPath;
};

State& Double() {
  static State state;
  return state;
}

std::string Utf8(const std::wstring& text) {
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

const wchar_t* ThreadName() {
  const DWORD self = ::GetCurrentThreadId();
  // Loaded for one call (encrypting, signing): never opened.
  if (Double().uiThread == 0) return L"caller";
  if (self == Double().uiThread) return L"ui";
  if (self == Double().scriptThreadId) return L"script";
  return L"worker";
}

// One line per event; appended whole, so that the threads' lines never mix.
void Log(const std::wstring& line) {
  const std::wstring path = Env(L"LOG");
  if (path.empty()) return;
  HANDLE file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string bytes = Utf8(line + L"|" + ThreadName() + L"\n");
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(L"(none)"); }

std::wstring Number(long long value) { return std::to_wstring(value); }

void WriteResultWord(int32_t word) {
  HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, kScriptSharedMemory);
  if (!mapping) return;
  if (void* view = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof word)) {
    std::memcpy(view, &word, sizeof word);
    ::UnmapViewOfFile(view);
  }
  ::CloseHandle(mapping);
}

// The entry point's result; before -1 the word is written when asked.
int Result(const wchar_t* name, int fallback) {
  const int result = EnvNumber(name, fallback);
  if (result == -1 && !Env(L"WORD").empty()) WriteResultWord(EnvNumber(L"WORD", 0));
  return result;
}

void QuitOrCommandIn(const wchar_t* entry) {
  if (Env(L"COMMAND_IN") == entry) {
    const auto command = static_cast<WPARAM>(EnvNumber(L"COMMAND", 0));
    if (Env(L"COMMAND_POSTED").empty()) {
      ::SendMessageW(Double().mainWindow, WM_COMMAND, command, 0);
    } else {
      ::PostMessageW(Double().mainWindow, WM_COMMAND, command, 0);
      ::WaitForSingleObject(Double().closing, 5000);
    }
  }
  if (Env(L"QUIT_IN") == entry) {
    ::PostThreadMessageW(Double().uiThread, WM_QUIT, 7, 0);
    // The editor wakes for the message before the request is done.
    ::Sleep(300);
  }
}

void CreateFileWithText(const wchar_t* path, const std::string& text) {
  HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  ::CloseHandle(file);
}

std::string FileText(const wchar_t* path) {
  HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text(static_cast<size_t>(::GetFileSize(file, nullptr)), '\0');
  DWORD read = 0;
  if (!text.empty()) ::ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  ::CloseHandle(file);
  text.resize(read);
  return text;
}

// Runs one function: its call-back rounds, what the test asked for while it
// runs, then the completion.
void RunFunction() {
  State& s = Double();
  const int rounds = EnvNumber(L"CALLBACKS", 0);
  for (int i = 0; i < rounds; ++i) {
    ::SetEvent(s.callback);
    const bool answered = ::WaitForSingleObject(s.callbackCompleted, 10000) == WAIT_OBJECT_0;
    ::ResetEvent(s.callbackCompleted);
    Log(std::wstring(answered ? L"Callback answered" : L"Callback unanswered") + L"|" + s.callName);
  }
  if (Env(L"TIMER_IN") == s.callName) {
    s.timerPath = s.callPath;
    s.timerRecord = TestClientTimerRecord{0, EnvNumber(L"TIMER_VALUE", 0), s.timerPath.c_str()};
    if (!Env(L"TIMER_POSTED").empty()) {
      ::PostMessageW(s.mainWindow, kTestClientResultMessage, 0, reinterpret_cast<LPARAM>(&s.timerRecord));
    } else {
      ::SendMessageW(s.mainWindow, kTestClientResultMessage, 0, reinterpret_cast<LPARAM>(&s.timerRecord));
    }
    Log(L"Timer sent|" + s.callName);
  }
  QuitOrCommandIn(L"Call");
  ::Sleep(static_cast<DWORD>(EnvNumber(L"FUNCTION_MS", 0)));
  Log(L"Completed|" + s.callName);
  ::InterlockedExchange(&s.running, 0);
  ::SetEvent(s.completed);
}

DWORD WINAPI ScriptThreadMain(void*) {
  State& s = Double();
  for (;;) {
    ::WaitForSingleObject(s.work, INFINITE);
    if (s.stop) return 0;
    RunFunction();
  }
}

}  // namespace

extern "C" {

__declspec(dllexport) int ScriptingOpen(HWND mainWindow, const wchar_t* packages, const wchar_t* extensions,
                                        intptr_t one) {
  State& s = Double();
  s.mainWindow = mainWindow;
  s.uiThread = ::GetWindowThreadProcessId(mainWindow, nullptr);
  Log(L"Open|" + Text(packages) + L"|" + Text(extensions) + L"|" + Number(one));
  const int result = EnvNumber(L"OPEN_RESULT", 1);
  if (result != 1 || !Env(L"NO_EVENTS").empty()) return result;
  s.completed = ::CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCompletedEvent);
  s.callback = ::CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCallbackEvent);
  s.callbackCompleted = ::CreateEventW(nullptr, TRUE, FALSE, kScriptThreadCallbackCompletedEvent);
  s.work = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  s.closing = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  s.stop = 0;
  s.scriptThread = ::CreateThread(nullptr, 0, ScriptThreadMain, nullptr, 0, &s.scriptThreadId);
  return result;
}

__declspec(dllexport) int ScriptingClose() {
  State& s = Double();
  Log(L"Close");
  if (s.closing) ::SetEvent(s.closing);
  if (s.scriptThread) {
    s.stop = 1;
    ::SetEvent(s.work);
    ::WaitForSingleObject(s.scriptThread, 10000);
    ::CloseHandle(s.scriptThread);
  }
  for (HANDLE* h : {&s.completed, &s.callback, &s.callbackCompleted, &s.work, &s.closing}) {
    if (*h) ::CloseHandle(*h);
    *h = nullptr;
  }
  s.scriptThread = nullptr;
  return 0;
}

__declspec(dllexport) int ScriptingAdd(const wchar_t* path, intptr_t zero) {
  Log(L"Add|" + Text(path) + L"|" + Number(zero));
  QuitOrCommandIn(L"Add");
  if (Env(L"COMMAND_IN") == L"Add") {
    // Whatever the command freed is taken again and written over, as the
    // heap would sooner or later: a path that was freed now reads as X's. The
    // heap holds freed blocks back for a while, so many are freed first.
    const size_t bytes = (std::wcslen(path) + 1) * sizeof(wchar_t);
    std::vector<wchar_t*> blocks;
    for (int i = 0; i < 4096; ++i) blocks.push_back(static_cast<wchar_t*>(std::malloc(bytes)));
    for (wchar_t* block : blocks) std::free(block);
    blocks.clear();
    for (int i = 0; i < 4096; ++i) {
      auto* block = static_cast<wchar_t*>(std::malloc(bytes));
      if (!block) break;
      std::wmemset(block, L'X', bytes / sizeof(wchar_t) - 1);
      block[bytes / sizeof(wchar_t) - 1] = L'\0';
      blocks.push_back(block);
    }
    Log(L"Path after the command|" + Text(path));
    for (wchar_t* block : blocks) std::free(block);
  }
  return Result(L"ADD_RESULT", 1);
}

__declspec(dllexport) int ScriptingRemove(const wchar_t* path, intptr_t zero) {
  Log(L"Remove|" + Text(path) + L"|" + Number(zero));
  return Result(L"REMOVE_RESULT", 1);
}

__declspec(dllexport) int ScriptingCall(const wchar_t* path, const wchar_t* name, intptr_t zero, intptr_t count,
                                        const VARIANT* arguments) {
  State& s = Double();
  std::wstring line = L"Call|" + Text(path) + L"|" + Text(name) + L"|" + Number(zero) + L"|" + Number(count);
  if (count == 1 && arguments) line += L"|vt " + Number(arguments->vt) + L"|" + Number(arguments->lVal);
  // A completion still signalled from before would end the editor's wait at once.
  if (s.completed && ::WaitForSingleObject(s.completed, 0) == WAIT_OBJECT_0) line += L"|completion not reset";
  if (s.running) line += L"|while another runs";
  Log(line);
  const int result = Result(L"CALL_RESULT", 1);
  if (result == 1 && s.scriptThread) {
    s.callPath = Text(path);
    s.callName = Text(name);
    ::InterlockedExchange(&s.running, 1);
    ::SetEvent(s.work);
  }
  QuitOrCommandIn(L"ScriptingCall");
  return result;
}

__declspec(dllexport) int ScriptingMessage(const wchar_t* path, intptr_t code, intptr_t zero, intptr_t argument4,
                                           intptr_t argument5, intptr_t argument6) {
  std::wstring line = L"Message|" + Text(path) + L"|" + Number(code) + L"|" + Number(zero) + L"|" + Number(argument4);
  if (code == kScriptMessageHasFunction) {
    const std::string name = argument5 ? reinterpret_cast<const char*>(argument5) : "";
    line += L"|" + std::wstring(name.begin(), name.end());
    if (argument6) *reinterpret_cast<int32_t*>(argument6) = 1;
    Log(line);
    return IsDefined(name) ? 1 : 0;
  }
  auto* parameters = reinterpret_cast<SignParameters*>(argument5);
  if (code == kScriptMessageReadSignature && parameters) {
    Log(line + L"|" + Text(parameters->destination) + L"|" + Number(parameters->majorVersion) + L"|" +
        Number(parameters->minorVersion));
    parameters->majorVersion = static_cast<uint32_t>(EnvNumber(L"SIGN_MAJOR", 0));
    parameters->minorVersion = static_cast<uint32_t>(EnvNumber(L"SIGN_MINOR", 0));
    return 0;
  }
  if (code == kScriptMessageWriteSigned && parameters) {
    Log(line + L"|" + Text(parameters->destination) + L"|" + Number(parameters->majorVersion) + L"|" +
        Number(parameters->minorVersion));
    const int result = EnvNumber(L"SIGN_RESULT", 1);
    if (result == 1 && parameters->destination) {
      const std::string plain = FileText(path);
      CreateFileWithText(parameters->destination, "-- signed " + std::to_string(parameters->majorVersion) + "." +
                                                      std::to_string(parameters->minorVersion) + "\n" + plain);
    }
    return result;
  }
  Log(line);
  return 0;
}

__declspec(dllexport) int ScriptingEncrypt(const wchar_t* source, const wchar_t* destination) {
  Log(L"Encrypt|" + Text(source) + L"|" + Text(destination));
  const int result = EnvNumber(L"ENCRYPT_RESULT", 0);
  if (result == 0 && source && destination) CreateFileWithText(destination, kEncryptedMark + FileText(source));
  return result;
}

}  // extern "C"
