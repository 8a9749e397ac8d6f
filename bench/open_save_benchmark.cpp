// Opening and saving a 50 MB script through the editor's own path (a page of
// the real main window: colouring, function list, recent files, the safe
// replacing save), against the least a program can do with the same file: read
// it, hand it to a bare editor window with SCI_ADDTEXT, write it back with
// WriteFile. Prints both times and their ratios; asserts nothing.
#include <windows.h>
#include <commctrl.h>

#include <Scintilla.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/handles.h"
#include "app/main_window.h"
#include "base/process_state.h"
#include "config/settings_store.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {

sptr_t Sci(HWND editor, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
  return static_cast<sptr_t>(::SendMessageW(editor, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

constexpr size_t kScriptSize = 50u * 1024 * 1024;
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void PumpQueued() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// Realistic script text: a function with a comment, locals, a loop, calls and
// strings, a definition every 40 lines or so.
std::string GenerateScript(size_t size) {
  std::string text;
  text.reserve(size + 4096);
  for (int n = 0; text.size() < size; ++n) {
    std::string name = "Handler" + std::to_string(n);
    text += "-- " + name + ": reacts to the focused control and speaks its state\r\n";
    text += "function " + name + "(control, state)\r\n";
    text += "  local name = GetControlName(control)\r\n";
    text += "  local count = 0\r\n";
    for (int i = 0; i < 8; ++i) {
      text += "  if state == " + std::to_string(i) + " then\r\n";
      text += "    count = count + " + std::to_string(i * 3 + 1) + "\r\n";
      text += "    Speak(\"state " + std::to_string(i) + " of \" .. name, false)\r\n";
      text += "  end\r\n";
    }
    text += "  return count\r\nend\r\n\r\n";
  }
  return text;
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
  UniqueFile file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

struct Times {
  double open = 0;
  double save = 0;
};

// The least a program does: read the whole file, give it to a bare editor,
// take the text back and write it with one WriteFile.
Times MeasureBaseline(const std::wstring& source, const std::wstring& target, HINSTANCE instance) {
  Times times;
  UniqueWindow editor(::CreateWindowExW(0, L"Scintilla", L"baseline", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700,
                                        nullptr, nullptr, instance, nullptr));
  auto start = Clock::now();
  {
    UniqueFile file(::CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    ::GetFileSizeEx(file.get(), &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    Sci(editor.get(), SCI_ADDTEXT, got, reinterpret_cast<sptr_t>(bytes.data()));
    ::UpdateWindow(editor.get());
  }
  times.open = SecondsSince(start);

  start = Clock::now();
  {
    size_t length = static_cast<size_t>(Sci(editor.get(), SCI_GETLENGTH));
    std::string bytes(length + 1, '\0');
    Sci(editor.get(), SCI_GETTEXT, length + 1, reinterpret_cast<sptr_t>(bytes.data()));
    bytes.resize(length);
    WriteWhole(target, bytes);
  }
  times.save = SecondsSince(start);
  PumpQueued();
  return times;
}

// The editor's own path, on a page of the real main window.
Times MeasureEditor(const std::wstring& source, const std::wstring& target) {
  Times times;
  auto start = Clock::now();
  bool loaded = LoadDocument(source);
  ::UpdateWindow(Main().window);
  times.open = SecondsSince(start);
  EditorPage* page = CurrentPage();
  if (!loaded || !page || !page->editor) {
    std::printf("the script did not open\n");
    return times;
  }

  start = Clock::now();
  bool saved = SaveDocument(target, *page);
  times.save = SecondsSince(start);
  if (!saved) std::printf("the script was not saved\n");

  Pages().menuTab = Pages().currentTab;
  ::SendMessageW(Main().window, WM_COMMAND, MAKEWPARAM(CMD_CLOSE, 0), 0);
  PumpQueued();
  return times;
}

std::wstring TempFolderPath() {
  wchar_t base[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH, base);
  std::wstring folder = std::wstring(base) + L"open-save-benchmark-" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

}  // namespace

int main() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  Process().instance = instance;
  Scintilla_RegisterClasses(instance);

  const std::wstring folder = TempFolderPath();
  const std::wstring script = folder + L"\\benchmark.lua";
  const std::wstring baselineCopy = folder + L"\\baseline-copy.lua";
  const std::wstring editorCopy = folder + L"\\editor-copy.lua";
  SetSettingsPath(folder + L"\\ScriptEditor.ini");
  FillMissingSettings();

  const std::string text = GenerateScript(kScriptSize);
  if (!WriteWhole(script, text)) {
    std::printf("cannot write the script\n");
    return 1;
  }
  std::printf("script: %zu bytes, %zu lines\n", text.size(),
              static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));

  if (!RegisterMainClass(instance)) return 1;
  UniqueMenu menu(::LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  HWND window = ::CreateWindowExW(0, kMainWindowClass, L"benchmark", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 800, nullptr,
                                  menu.release(), instance, nullptr);
  if (!window) return 1;
  Process().mainWindow = window;
  ::ShowWindow(window, SW_SHOWNORMAL);
  PumpQueued();

  Times best[2] = {{1e9, 1e9}, {1e9, 1e9}};
  for (int run = 0; run < kRuns; ++run) {
    Times baseline = MeasureBaseline(script, baselineCopy, instance);
    Times editor = MeasureEditor(script, editorCopy);
    std::printf("run %d: baseline open %.3f s save %.3f s; editor open %.3f s save %.3f s\n", run + 1, baseline.open,
                baseline.save, editor.open, editor.save);
    best[0] = {std::min(best[0].open, baseline.open), std::min(best[0].save, baseline.save)};
    best[1] = {std::min(best[1].open, editor.open), std::min(best[1].save, editor.save)};
  }

  Process().closing = true;
  ::DestroyWindow(window);
  for (const wchar_t* name : {L"\\benchmark.lua", L"\\baseline-copy.lua", L"\\editor-copy.lua", L"\\ScriptEditor.ini"})
    ::DeleteFileW((folder + name).c_str());
  ::RemoveDirectoryW(folder.c_str());

  std::printf("best of %d runs\n", kRuns);
  std::printf("open: editor %.3f s, baseline %.3f s\n", best[1].open, best[0].open);
  std::printf("save: editor %.3f s, baseline %.3f s\n", best[1].save, best[0].save);
  std::printf("open ratio %.2f\n", best[1].open / best[0].open);
  std::printf("save ratio %.2f\n", best[1].save / best[0].save);
  return 0;
}
