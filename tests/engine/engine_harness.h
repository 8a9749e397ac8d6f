// The editor's side of the script engine interface, for driving
// script_engine.dll as the editor does: the test client (the library loaded
// by path, the engine's events and result word, a worker thread that makes
// the library calls while the calling thread waits and keeps dispatching
// messages, the timer message), with the debug-trace viewer of
// engine/trace_viewer.h.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "base/handles.h"
#include "base/script_engine_interface.h"
#include "engine/trace_viewer.h"
#include "support/temp_folder.h"

// A folder with its own copy of script_engine.dll (taken from beside the test
// program), so that its script_engine.ini and APIData.dat are the test's own.
class EngineFolder {
 public:
  EngineFolder();
  std::wstring DllPath() const { return folder_.File(L"script_engine.dll"); }
  std::wstring File(const std::wstring& name) const { return folder_.File(name); }
  // script_engine.ini with section "Engine" and these "key=value" lines.
  void WriteSettings(const std::vector<std::wstring>& lines) const;
  // APIData.dat with these function names (and a description line each).
  void WriteApiData(const std::vector<std::wstring>& functionNames) const;
  // A script file of these bytes.
  std::wstring WriteScript(const std::wstring& name, const std::string& text) const;

 private:
  TempFolder folder_;
};

// The bytes of an "APIData.dat" holding the UTF-16 text, packed as the
// editor's packer packs it.
std::string ApiDataFileOf(const std::wstring& text);

struct EngineEntryPoints {
  UniqueModule module;
  ScriptingOpenFunction open = nullptr;
  ScriptingCloseFunction close = nullptr;
  ScriptingAddFunction add = nullptr;
  ScriptingRemoveFunction remove = nullptr;
  ScriptingCallFunction call = nullptr;
  ScriptingMessageFunction message = nullptr;
  ScriptingEncryptFunction encrypt = nullptr;
  bool Load(const std::wstring& dllPath);
};

// Sent to the test client's window from another thread, it counts as served
// once the window's thread has taken it (SentMessagesServed).
inline constexpr UINT kHarnessCountMessage = WM_APP + 1;

// The test client. Open loads the library and starts the worker; the
// destructor closes it as the editor does at exit.
class TestClient {
 public:
  TestClient();
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  bool Open(const std::wstring& dllPath, const std::wstring& packages = L"", const std::wstring& extensions = L"");
  void Close();
  EngineEntryPoints& Library() { return library_; }
  HWND Window() const { return window_.get(); }

  enum Kind { kAdd = 1, kRemove = 2, kStop = 3, kCall = 4, kMessage = 5 };
  // One request to the worker; returns the result word.
  int Request(Kind kind, const wchar_t* path, const wchar_t* name = nullptr, int code = 0, intptr_t argument5 = 0,
              intptr_t argument6 = 0);
  // Add, then run "EventScriptStartup" when the script has it.
  bool LoadScript(const std::wstring& path);
  bool RemoveScript(const std::wstring& path);
  bool HasFunction(const std::wstring& path, const char* name);
  // Starts the function and waits (dispatching messages) for its end;
  // false when the call did not start.
  bool CallFunction(const std::wstring& path, const std::wstring& name, const VARIANT* argument = nullptr);
  int ResultWord() const;

  // Timer messages taken, and the values they carried.
  std::vector<int> TimerValues() const { return timerValues_; }
  // Messages sent to the window by other threads during the waits.
  int SentMessagesServed() const { return sentServed_; }

 private:
  static DWORD WINAPI WorkerMain(void* self);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Worker();
  void WaitDispatching(HANDLE event);
  void WaitForScriptThread();
  void OnTimer(const TestClientTimerRecord& record);

  EngineEntryPoints library_;
  UniqueWindow window_;
  UniqueKernelHandle completed_, callback_, callbackCompleted_, sharedMemory_, requestEvent_, resultEvent_, worker_;
  bool open_ = false;
  // The request record.
  Kind kind_ = kAdd;
  const wchar_t* path_ = nullptr;
  const wchar_t* name_ = nullptr;
  int code_ = 0;
  intptr_t argument5_ = 0, argument6_ = 0;
  int argumentCount_ = 0;
  VARIANT argument_{};
  // Work that arrives during a wait is held back until it ends.
  bool busy_ = false;
  std::vector<std::pair<std::wstring, int>> heldTimers_;
  std::vector<int> timerValues_;
  int sentServed_ = 0;
};
