// Opening and saving a 50 MB script through the editor's own path (a page of
// the real main window: colouring, line numbers, recent files, the function
// list, the safe replacing save), against the least a program must do for the
// same result, in the same process and the same run:
// - open: a new editing window with the Lua lexer, undo collection off while
//   the file's bytes go in (as the editor does), undo back on, shown and
//   painted;
// - save: the same safe save with plain calls: the text taken from the
//   editor's own buffer, written to a new temporary file beside the script
//   with every byte checked, flushed, closed, and swapped in for the original
//   with ReplaceFileW keeping it under a backup name until the swap is done.
// The editor's open is timed twice: until its page is shown and takes input,
// and until its function list holds every definition (the message loop runs
// in between, as it would for the user). Prints every run, then the least and
// the middle figures and their ratios on the last lines; asserts nothing.
#include <windows.h>

#include <ILexer.h>
#include <Lexilla.h>
#include <Scintilla.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "api/function_list.h"
#include "app/main_window.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "config/settings_store.h"
#include "documents/document_io.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/figures.h"
#include "support/main_window_process.h"
#include "support/scratch_folder.h"

namespace {

constexpr size_t kScriptSize = 50u * 1024 * 1024;
constexpr int kRuns = 5;
constexpr wchar_t kBareHostClass[] = L"BareEditorHost";

sptr_t Sci(HWND editor, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
  return static_cast<sptr_t>(::SendMessageW(editor, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

// Lets the windows handle what is queued, waiting at most the given time for
// more.
void Pump(DWORD waitMs = 0) {
  const ULONGLONG deadline = ::GetTickCount64() + waitMs;
  do {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  } while (::GetTickCount64() < deadline &&
           ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT) != WAIT_FAILED);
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

struct Times {
  double shown = 0;   // the page is shown and takes input
  double listed = 0;  // the function list is complete (the editor only)
  double saved = 0;
};

// The bare program's open: a new editing window, filled with undo off.
HWND BareOpen(const std::wstring& path, HWND host, const RECT& place) {
  HWND editor = ::CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | WS_VSCROLL | WS_HSCROLL, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, host, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  Sci(editor, SCI_SETILEXER, 0, reinterpret_cast<sptr_t>(CreateLexer("lua")));
  // The page looks as the editor's does: its font, and the line numbers.
  Sci(editor, SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<sptr_t>("Courier New"));
  Sci(editor, SCI_STYLESETSIZE, STYLE_DEFAULT, 11);
  Sci(editor, SCI_STYLECLEARALL);
  Sci(editor, SCI_SETUNDOCOLLECTION, 0);
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file.get(), &size);
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  if (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size())
    std::printf("the bare program could not read the script\n");
  Sci(editor, SCI_ADDTEXT, got, reinterpret_cast<sptr_t>(bytes.data()));
  Sci(editor, SCI_SETUNDOCOLLECTION, 1);
  const std::string widestNumber = "_" + std::to_string(Sci(editor, SCI_GETLINECOUNT));
  Sci(editor, SCI_SETMARGINWIDTHN, 0,
      Sci(editor, SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<sptr_t>(widestNumber.c_str())));
  ::ShowWindow(editor, SW_SHOW);
  // Keys go to it.
  ::SetFocus(editor);
  ::UpdateWindow(host);
  return editor;
}

// The bare program's safe save.
bool BareSave(HWND editor, const std::wstring& target, const std::wstring& folder) {
  const auto length = static_cast<DWORD>(Sci(editor, SCI_GETLENGTH));
  const auto* text = reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER));
  const std::wstring scratch = folder + L"\\~bare" + std::to_wstring(::GetCurrentProcessId());
  const std::wstring temporary = scratch + L".tmp", backup = scratch + L".bak";
  HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = ::WriteFile(file, text, length, &written, nullptr) && written == length;
  ok = ::FlushFileBuffers(file) && ok;
  ok = ::CloseHandle(file) && ok;
  ok = ok && ::ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr);
  if (!ok) ::DeleteFileW(temporary.c_str());
  ::DeleteFileW(backup.c_str());
  return ok;
}

// Each program is measured with its own window active, as the user has it.
void Activate(HWND window) {
  ::SetForegroundWindow(window);
  ::SetActiveWindow(window);
  Pump(20);
}

Times MeasureBare(const std::wstring& source, const std::wstring& target, const std::wstring& folder, HWND host) {
  Activate(host);
  Times times;
  Clock::time_point start = Clock::now();
  HWND editor = BareOpen(source, host, Pages().layoutRect);
  times.shown = SecondsSince(start);
  Pump();

  start = Clock::now();
  if (!BareSave(editor, target, folder)) std::printf("the bare program did not save the script\n");
  times.saved = SecondsSince(start);
  ::DestroyWindow(editor);
  Pump();
  return times;
}

// The editor's own path, on a page of the real main window.
Times MeasureEditor(const std::wstring& source, const std::wstring& target) {
  Activate(Main().window);
  Times times;
  Clock::time_point start = Clock::now();
  const bool loaded = LoadDocument(source);
  ::UpdateWindow(Main().window);
  times.shown = SecondsSince(start);
  while (!IsFunctionListComplete()) Pump(10);
  times.listed = SecondsSince(start);
  EditorPage* page = CurrentPage();
  if (!loaded || !page || !page->editor) {
    std::printf("the script did not open\n");
    return times;
  }

  start = Clock::now();
  if (!SaveDocument(target, *page)) std::printf("the script was not saved\n");
  times.saved = SecondsSince(start);

  // Closed as the tab's menu closes it, so that every run opens into the
  // same window: one "Untitled" page, an empty function list.
  Pages().menuTab = Pages().currentTab;
  ::SendMessageW(Main().window, WM_COMMAND, MAKEWPARAM(CMD_TAB_CLOSE, 0), 0);
  Pump();
  if (TabCount() != 1) std::printf("the page was not closed\n");
  return times;
}

HWND CreateBareHost(HINSTANCE instance, const RECT& frame) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kBareHostClass;
  ::RegisterClassExW(&windowClass);
  return ::CreateWindowExW(0, kBareHostClass, L"bare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
}

}  // namespace

int main() {
  ScratchFolder folder(L"open-save-benchmark");
  const std::wstring script = folder.File(L"benchmark.lua");
  const std::wstring bareCopy = folder.File(L"bare-copy.lua");
  const std::wstring editorCopy = folder.File(L"editor-copy.lua");
  if (!PrepareMainWindowProcess(folder.File(L"ScriptEditor.ini"))) return 1;

  const std::string text = GenerateScript(kScriptSize);
  // Both saves replace a file that is there, as saving an opened script does.
  if (!WriteWholeFile(script, text) || !WriteWholeFile(bareCopy, text) || !WriteWholeFile(editorCopy, text)) {
    std::printf("cannot write the script\n");
    return 1;
  }
  std::printf("script: %zu bytes, %zu lines, %zu definitions\n", text.size(),
              static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), FindFunctionDefinitions(text).size());

  HWND window = CreateMainWindow();
  if (!window) return 1;
  ::ShowWindow(window, SW_SHOWNORMAL);
  RECT frame{};
  ::GetWindowRect(window, &frame);
  HWND host = CreateBareHost(Process().instance, frame);
  Pump(100);

  // The first run of each reads the programs' code and the file into the
  // system's caches; it is not counted.
  MeasureBare(script, bareCopy, folder.path(), host);
  MeasureEditor(script, editorCopy);

  std::vector<double> bareShown, bareSaved, editorShown, editorListed, editorSaved;
  for (int run = 1; run <= kRuns; ++run) {
    Times bare, editor;
    // Turn about, so that a drift of the machine's speed touches both alike.
    if (run % 2) bare = MeasureBare(script, bareCopy, folder.path(), host);
    editor = MeasureEditor(script, editorCopy);
    if (!(run % 2)) bare = MeasureBare(script, bareCopy, folder.path(), host);
    std::printf("run %d: bare open %.3f s, save %.3f s; editor shown %.3f s, list complete %.3f s, save %.3f s\n", run,
                bare.shown, bare.saved, editor.shown, editor.listed, editor.saved);
    bareShown.push_back(bare.shown);
    bareSaved.push_back(bare.saved);
    editorShown.push_back(editor.shown);
    editorListed.push_back(editor.listed);
    editorSaved.push_back(editor.saved);
  }

  Process().closing = true;
  ::DestroyWindow(window);
  ::DestroyWindow(host);
  SetSettingsPath({});

  std::printf("%d runs; ratios are taken run by run\n", kRuns);
  PrintComparison("open, page shown", editorShown, bareShown);
  PrintComparison("open, function list complete", editorListed, bareShown);
  PrintComparison("save", editorSaved, bareSaved);
  return 0;
}
