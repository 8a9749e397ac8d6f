// Replace All and Find Next through the editor's own dialogs, against the
// least a program does for the same result in the same run: the editor's
// target search and replacement sent to a bare editor window.
//   Replace All: 100,000 matches in a 5 MB script.
//   Find Next: a 50 MB script whose only match is at its end.
// Prints the times of each run, then the best times and the ratios on its
// last lines; asserts nothing.
#include <windows.h>
#include <commctrl.h>

#include <Scintilla.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "base/dialog.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "config/settings_store.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/find_dialog.h"
#include "tools/replace_dialog.h"

namespace {

sptr_t Sci(HWND editor, unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) {
  return static_cast<sptr_t>(::SendMessageW(editor, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)));
}

constexpr int kRuns = 3;
constexpr int kMatches = 100000;
constexpr size_t kFindScriptSize = 50u * 1024 * 1024;
constexpr char kFindText[] = "SpeakText";
constexpr char kReplacement[] = "SayText";
constexpr char kLastMatch[] = "FinalHandler";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void PumpQueued() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// About 5 MB of script with exactly kMatches calls to replace.
std::string ReplaceScript() {
  std::string text;
  text.reserve(5u * 1024 * 1024 + 4096);
  for (int n = 0; n < kMatches; ++n) {
    if (n % 10 == 0) text += "-- group " + std::to_string(n) + "\r\n";
    text += "  if state == " + std::to_string(n % 97) + " then " + kFindText + "(\"item\", " + std::to_string(n) +
            ") end\r\n";
  }
  return text;
}

// About 50 MB of script that names kLastMatch only in its last line.
std::string FindScript() {
  std::string text;
  text.reserve(kFindScriptSize + 4096);
  for (int n = 0; text.size() < kFindScriptSize; ++n) {
    text += "function Handler" + std::to_string(n) + "(control, state)\r\n";
    text += "  local name = GetControlName(control)\r\n";
    text += "  Speak(\"state \" .. state .. \" of \" .. name, false)\r\nend\r\n\r\n";
  }
  text += std::string("function ") + kLastMatch + "()\r\nend\r\n";
  return text;
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
  UniqueFile file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::string TextOf(HWND editor) {
  const auto length = static_cast<size_t>(Sci(editor, SCI_GETLENGTH));
  std::string text(length + 1, '\0');
  Sci(editor, SCI_GETTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
  text.resize(length);
  return text;
}

void SetText(HWND editor, const std::string& text) {
  Sci(editor, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(text.c_str()));
  Sci(editor, SCI_EMPTYUNDOBUFFER);
  Sci(editor, SCI_GOTOPOS, 0);
}

struct Times {
  double replaceAll = 0;
  double findNext = 0;
};

// The bare program: a search and a replacement per match, through the
// window's messages, and one target search over the whole text.
Times MeasureBaseline(HWND editor, const std::string& replaceScript, const std::string& findScript, int* replaced,
                      std::string* replacedText) {
  Times times;
  SetText(editor, replaceScript);
  Sci(editor, SCI_SETSEARCHFLAGS, 0);
  const auto findLength = static_cast<uptr_t>(sizeof kFindText - 1);
  const auto replacementLength = static_cast<uptr_t>(sizeof kReplacement - 1);
  *replaced = 0;
  auto start = Clock::now();
  for (sptr_t position = 0;;) {
    Sci(editor, SCI_SETTARGETRANGE, position, Sci(editor, SCI_GETLENGTH));
    if (Sci(editor, SCI_SEARCHINTARGET, findLength, reinterpret_cast<sptr_t>(kFindText)) < 0) break;
    Sci(editor, SCI_REPLACETARGET, replacementLength, reinterpret_cast<sptr_t>(kReplacement));
    position = Sci(editor, SCI_GETTARGETEND);
    ++*replaced;
  }
  times.replaceAll = SecondsSince(start);
  *replacedText = TextOf(editor);

  SetText(editor, findScript);
  start = Clock::now();
  Sci(editor, SCI_SETTARGETRANGE, 0, Sci(editor, SCI_GETLENGTH));
  const sptr_t found = Sci(editor, SCI_SEARCHINTARGET, sizeof kLastMatch - 1, reinterpret_cast<sptr_t>(kLastMatch));
  times.findNext = SecondsSince(start);
  if (found < 0) std::printf("the bare search found nothing\n");
  PumpQueued();
  return times;
}

// The editor: a page of the real main window, Replace All pressed in the
// Replace dialog and Find Next in the Find dialog.
Times MeasureEditor(const std::wstring& replacePath, const std::wstring& findPath, const std::string& expected,
                    size_t lastMatch) {
  Times times;
  HWND window = Main().window;
  if (!LoadDocument(replacePath)) {
    std::printf("the Replace All script did not open\n");
    return times;
  }
  EditorPage* page = CurrentPage();
  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(CMD_REPLACE, 0), 0);
  HWND replace = ReplaceDialogWindow();
  SetItemText(replace, IDC_FIND_TEXT, L"SpeakText");
  SetItemText(replace, IDC_FIND_REPLACEMENT, L"SayText");
  auto start = Clock::now();
  PressButton(replace, IDC_FIND_REPLACE_ALL);
  times.replaceAll = SecondsSince(start);
  if (page->sci.WholeText() != expected) std::printf("Replace All gave another text than the bare loop\n");
  PressButton(replace, IDCANCEL);
  DiscardPage(Pages().currentTab, page);
  PumpQueued();

  if (!LoadDocument(findPath)) {
    std::printf("the Find Next script did not open\n");
    return times;
  }
  page = CurrentPage();
  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(CMD_FIND, 0), 0);
  HWND find = FindDialogWindow();
  SetItemText(find, IDC_FIND_TEXT, L"FinalHandler");
  start = Clock::now();
  PressButton(find, IDOK);
  times.findNext = SecondsSince(start);
  if (page->sci.SelectionStart() != static_cast<Scintilla::Position>(lastMatch))
    std::printf("Find Next did not select the last match\n");
  PressButton(find, IDCANCEL);
  DiscardPage(Pages().currentTab, page);
  PumpQueued();
  return times;
}

std::wstring TempFolderPath() {
  wchar_t base[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH, base);
  std::wstring folder = std::wstring(base) + L"editing-tools-benchmark-" + std::to_wstring(::GetCurrentProcessId());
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
  const std::wstring replacePath = folder + L"\\replace.lua";
  const std::wstring findPath = folder + L"\\find.lua";
  SetSettingsPath(folder + L"\\ScriptEditor.ini");
  FillMissingSettings();

  const std::string replaceScript = ReplaceScript();
  const std::string findScript = FindScript();
  if (!WriteWhole(replacePath, replaceScript) || !WriteWhole(findPath, findScript)) {
    std::printf("cannot write the scripts\n");
    return 1;
  }
  std::printf("Replace All script: %zu bytes, %d matches; Find Next script: %zu bytes\n", replaceScript.size(),
              kMatches, findScript.size());

  if (!RegisterMainClass(instance)) return 1;
  UniqueMenu menu(::LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  HWND window = ::CreateWindowExW(0, kMainWindowClass, L"benchmark", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 800, nullptr,
                                  menu.release(), instance, nullptr);
  if (!window) return 1;
  Process().mainWindow = window;
  ::ShowWindow(window, SW_SHOWNORMAL);
  PumpQueued();
  UniqueWindow bare(::CreateWindowExW(0, L"Scintilla", L"baseline", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700,
                                      nullptr, nullptr, instance, nullptr));

  Times best[2] = {{1e9, 1e9}, {1e9, 1e9}};
  for (int run = 0; run < kRuns; ++run) {
    int replaced = 0;
    std::string expected;
    const Times baseline = MeasureBaseline(bare.get(), replaceScript, findScript, &replaced, &expected);
    if (replaced != kMatches) std::printf("the bare loop replaced %d\n", replaced);
    const Times editor = MeasureEditor(replacePath, findPath, expected, findScript.rfind(kLastMatch));
    std::printf("run %d: Replace All editor %.3f s, baseline %.3f s; Find Next editor %.4f s, baseline %.4f s\n",
                run + 1, editor.replaceAll, baseline.replaceAll, editor.findNext, baseline.findNext);
    best[0] = {std::min(best[0].replaceAll, baseline.replaceAll), std::min(best[0].findNext, baseline.findNext)};
    best[1] = {std::min(best[1].replaceAll, editor.replaceAll), std::min(best[1].findNext, editor.findNext)};
  }

  bare.reset();
  Process().closing = true;
  ::DestroyWindow(window);
  for (const wchar_t* name : {L"\\replace.lua", L"\\find.lua", L"\\ScriptEditor.ini"})
    ::DeleteFileW((folder + name).c_str());
  ::RemoveDirectoryW(folder.c_str());

  std::printf("best of %d runs\n", kRuns);
  std::printf("Replace All: editor %.3f s, baseline %.3f s\n", best[1].replaceAll, best[0].replaceAll);
  std::printf("Find Next: editor %.4f s, baseline %.4f s\n", best[1].findNext, best[0].findNext);
  std::printf("Replace All ratio %.2f\n", best[1].replaceAll / best[0].replaceAll);
  std::printf("Find Next ratio %.2f\n", best[1].findNext / best[0].findNext);
  return 0;
}
