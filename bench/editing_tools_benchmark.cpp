// Replace All and Find Next through the editor's own dialogs, against the
// least a program does for the same result in the same run: the editor's
// target search and replacement sent to a bare editor window.
//   Replace All: 100,000 matches in a 5 MB script.
//   Find Next: a 50 MB script whose only match is at its end.
// Prints the times of each run, then the best times and the ratios on its
// last lines; asserts nothing.
#include <windows.h>

#include <Scintilla.h>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "base/dialog.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/figures.h"
#include "support/main_window_process.h"
#include "support/scratch_folder.h"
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

}  // namespace

int main() {
  ScratchFolder folder(L"editing-tools-benchmark");
  const std::wstring replacePath = folder.File(L"replace.lua");
  const std::wstring findPath = folder.File(L"find.lua");
  if (!PrepareMainWindowProcess(folder.File(L"ScriptEditor.ini"))) return 1;

  const std::string replaceScript = ReplaceScript();
  const std::string findScript = FindScript();
  if (!WriteWholeFile(replacePath, replaceScript) || !WriteWholeFile(findPath, findScript)) {
    std::printf("cannot write the scripts\n");
    return 1;
  }
  std::printf("Replace All script: %zu bytes, %d matches; Find Next script: %zu bytes\n", replaceScript.size(),
              kMatches, findScript.size());

  HWND window = CreateMainWindow();
  if (!window) return 1;
  ::ShowWindow(window, SW_SHOWNORMAL);
  PumpQueued();
  UniqueWindow bare(::CreateWindowExW(0, L"Scintilla", L"baseline", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700,
                                      nullptr, nullptr, Process().instance, nullptr));

  Best replaceAllBare, findNextBare, replaceAllEditor, findNextEditor;
  for (int run = 0; run < kRuns; ++run) {
    int replaced = 0;
    std::string expected;
    const Times baseline = MeasureBaseline(bare.get(), replaceScript, findScript, &replaced, &expected);
    if (replaced != kMatches) std::printf("the bare loop replaced %d\n", replaced);
    const Times editor = MeasureEditor(replacePath, findPath, expected, findScript.rfind(kLastMatch));
    std::printf("run %d: Replace All editor %.3f s, baseline %.3f s; Find Next editor %.4f s, baseline %.4f s\n",
                run + 1, editor.replaceAll, baseline.replaceAll, editor.findNext, baseline.findNext);
    replaceAllBare.Take(baseline.replaceAll);
    findNextBare.Take(baseline.findNext);
    replaceAllEditor.Take(editor.replaceAll);
    findNextEditor.Take(editor.findNext);
  }

  bare.reset();
  Process().closing = true;
  ::DestroyWindow(window);

  std::printf("best of %d runs\n", kRuns);
  std::printf("Replace All: editor %.3f s, baseline %.3f s\n", replaceAllEditor.value, replaceAllBare.value);
  std::printf("Find Next: editor %.4f s, baseline %.4f s\n", findNextEditor.value, findNextBare.value);
  std::printf("Replace All ratio %.2f\n", replaceAllEditor.value / replaceAllBare.value);
  std::printf("Find Next ratio %.2f\n", findNextEditor.value / findNextBare.value);
  return 0;
}
