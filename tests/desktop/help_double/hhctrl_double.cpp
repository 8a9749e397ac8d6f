// A stand-in for the system's HTML Help library, built as "hhctrl.ocx" and
// placed beside the tests that load it. HtmlHelpW records every call and the
// structures it was given, one line each, in the file that the environment
// variable HELP_DOUBLE_LOG names, and shows a help window of the library's
// class ("HH Parent") that records the keys it receives and its closing.
//
// Further variables change its answers:
//   HELP_DOUBLE_RETURN_WINDOW  a window handle (hex) the display calls return
//                              instead of the double's own window
//   HELP_DOUBLE_STAY_BEHIND    "1": the window is shown without coming to the
//                              front, as when another program takes the front
//
// HostHelpWindowW, for rundll32, shows such a window in a process of its own
// and records its handle, for tests of a help window of another program.
#include <windows.h>
#include <htmlhelp.h>

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

HINSTANCE module = nullptr;
HWND helpWindow = nullptr;
constexpr wchar_t kClassName[] = L"HH Parent";

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

void Record(const std::wstring& logPath, const std::wstring& line) {
  if (logPath.empty()) return;
  HANDLE file = ::CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string bytes = Utf8(line) + "\n";
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
}

void Record(const std::wstring& line) { Record(Environment(L"HELP_DOUBLE_LOG"), line); }

std::wstring Hex(unsigned long long value) {
  wchar_t text[32] = {};
  std::swprintf(text, 32, L"%llx", value);
  return text;
}
std::wstring Hex(const void* pointer) { return Hex(reinterpret_cast<unsigned long long>(pointer)); }
std::wstring Number(long long value) { return std::to_wstring(value); }
std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(L"(none)"); }

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      Record(L"key\tvk=" + Number(static_cast<long long>(wParam)));
      return 0;
    case WM_CLOSE:
      Record(L"close\thwnd=" + Hex(window));
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (window == helpWindow) helpWindow = nullptr;
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

bool RegisterHelpClass() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kClassName;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  return ::RegisterClassW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateHelpWindow() {
  if (!RegisterHelpClass()) return nullptr;
  return ::CreateWindowExW(0, kClassName, L"Help", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, module,
                           nullptr);
}

HWND ShowHelpWindow() {
  const std::wstring returned = Environment(L"HELP_DOUBLE_RETURN_WINDOW");
  if (!returned.empty())
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoull(returned.c_str(), nullptr, 16)));
  if (!helpWindow) {
    helpWindow = CreateHelpWindow();
    if (!helpWindow) return nullptr;
    Record(L"window\thwnd=" + Hex(helpWindow));
  }
  if (Environment(L"HELP_DOUBLE_STAY_BEHIND") == L"1") {
    ::ShowWindow(helpWindow, SW_SHOWNOACTIVATE);
  } else {
    ::ShowWindow(helpWindow, SW_SHOW);
    ::SetForegroundWindow(helpWindow);
    ::SetFocus(helpWindow);
  }
  return helpWindow;
}

// Whether the bytes of a structure are zero, but for the members listed.
template <typename Structure>
bool OthersZero(const Structure& given, void (*clearListed)(Structure&)) {
  Structure copy = given;
  clearListed(copy);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&copy);
  for (size_t i = 0; i < sizeof copy; ++i) {
    if (bytes[i]) return false;
  }
  return true;
}

void RecordWindowType(const HH_WINTYPE* type) {
  if (!type) {
    Record(L"wintype\tnone");
    return;
  }
  if (type->cbStruct != static_cast<int>(sizeof(HH_WINTYPE))) {
    // Read no further than the caller says the structure goes.
    Record(L"wintype\tcbStruct=" + Number(type->cbStruct));
    return;
  }
  const RECT& r = type->rcWindowPos;
  const bool othersZero = OthersZero<HH_WINTYPE>(*type, [](HH_WINTYPE& t) {
    t.cbStruct = 0;
    t.fUniCodeStrings = 0;
    t.pszType = nullptr;
    t.fsValidMembers = 0;
    t.fsWinProperties = 0;
    t.rcWindowPos = RECT{};
    t.hwndHelp = nullptr;
    t.pszToc = t.pszIndex = t.pszFile = t.pszHome = nullptr;
    t.fsToolBarFlags = 0;
    t.tabpos = 0;
  });
  Record(L"wintype\tcbStruct=" + Number(type->cbStruct) + L"\tfUniCodeStrings=" + Number(type->fUniCodeStrings) +
         L"\tpszType=" + Text(type->pszType) + L"\tfsValidMembers=" + Hex(type->fsValidMembers) +
         L"\tfsWinProperties=" + Hex(type->fsWinProperties) + L"\trcWindowPos=" + Number(r.left) + L"," +
         Number(r.top) + L"," + Number(r.right) + L"," + Number(r.bottom) + L"\thwndHelp=" + Hex(type->hwndHelp) +
         L"\tpszToc=" + Text(type->pszToc) + L"\tpszIndex=" + Text(type->pszIndex) + L"\tpszFile=" +
         Text(type->pszFile) + L"\tpszHome=" + Text(type->pszHome) + L"\tfsToolBarFlags=" + Hex(type->fsToolBarFlags) +
         L"\ttabpos=" + Number(type->tabpos) + L"\tothersZero=" + Number(othersZero ? 1 : 0));
}

void RecordQuery(const HH_FTS_QUERY* query) {
  if (!query) {
    Record(L"fts\tnone");
    return;
  }
  if (query->cbStruct != static_cast<int>(sizeof(HH_FTS_QUERY))) {
    Record(L"fts\tcbStruct=" + Number(query->cbStruct));
    return;
  }
  const bool othersZero = OthersZero<HH_FTS_QUERY>(*query, [](HH_FTS_QUERY& q) { q.cbStruct = 0; });
  Record(L"fts\tcbStruct=" + Number(query->cbStruct) + L"\tothersZero=" + Number(othersZero ? 1 : 0));
}

}  // namespace

extern "C" __declspec(dllexport) HWND WINAPI HtmlHelpW(HWND owner, LPCWSTR file, UINT command, DWORD_PTR data) {
  Record(L"call\tcommand=" + Number(command) + L"\towner=" + Hex(owner) + L"\tfile=" + Text(file));
  switch (command) {
    case HH_SET_WIN_TYPE:
      RecordWindowType(reinterpret_cast<const HH_WINTYPE*>(data));
      return nullptr;
    case HH_DISPLAY_SEARCH:
      RecordQuery(reinterpret_cast<const HH_FTS_QUERY*>(data));
      return ShowHelpWindow();
    case HH_DISPLAY_INDEX:
      Record(L"index\tkeyword=" + Text(reinterpret_cast<const wchar_t*>(data)));
      return ShowHelpWindow();
    case HH_DISPLAY_TOC:
      Record(L"toc\tdata=" + Hex(static_cast<unsigned long long>(data)));
      return ShowHelpWindow();
    default:
      return nullptr;
  }
}

// rundll32 hhctrl.ocx,HostHelpWindow <log file>: a help window of another
// process, until it is closed or a while has passed.
extern "C" __declspec(dllexport) void CALLBACK HostHelpWindowW(HWND, HINSTANCE, LPWSTR logPath, int) {
  const std::wstring log = logPath ? logPath : L"";
  HWND window = CreateHelpWindow();
  if (!window) return;
  Record(log, L"foreign\thwnd=" + Hex(window) + L"\tpid=" + Number(::GetCurrentProcessId()));
  const ULONGLONG deadline = ::GetTickCount64() + 30000;
  MSG message;
  while (::IsWindow(window) && ::GetTickCount64() < deadline) {
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) continue;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_CLOSE && message.hwnd == window) Record(log, L"foreign-closed");
      ::DispatchMessageW(&message);
    }
  }
  if (::IsWindow(window)) ::DestroyWindow(window);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
  } else if (reason == DLL_PROCESS_DETACH) {
    // Its window procedure goes with the library.
    if (helpWindow) ::DestroyWindow(helpWindow);
    ::UnregisterClassW(kClassName, module);
  }
  return TRUE;
}
