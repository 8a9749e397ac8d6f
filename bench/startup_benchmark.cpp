// Start-up: the real program, from its start until its message loop waits
// for input with one "Untitled" page, against a bare program that creates one
// window with one editing component and waits in its message loop. Both are
// started as a user starts them, in turn, from a folder of their own whose
// settings and language file exist (the first, untimed run writes them).
// Prints every run, then the least and the middle figures and their ratios on
// the last lines; asserts nothing.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "support/figures.h"
#include "support/process_timing.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kRuns = 15;
constexpr DWORD kWaitMs = 30000;
constexpr wchar_t kEditorClass[] = L"VelmoraScriptMainWClass";
constexpr wchar_t kBareClass[] = L"BareEditorWindow";

// The pages of the editor's window, or -1 when it has no page tabs.
LRESULT PageCount(HWND mainWindow) {
  HWND tabs = PageTabs(mainWindow);
  return tabs ? ::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) : -1;
}

// Seconds from the start until the window's message loop answers, or a
// negative figure when it never did.
double TimeToIdle(const std::wstring& exe, const std::wstring& folder, const wchar_t* windowClass, bool isEditor) {
  Settle();
  const Clock::time_point start = Clock::now();
  StartedProgram program(exe, L"", folder);
  HWND window = program.started() ? program.WaitForWindow(windowClass, kWaitMs) : nullptr;
  const bool idle = window && WaitUntilIdle(window, kWaitMs);
  const double seconds = SecondsSince(start);
  if (idle && isEditor && PageCount(window) != 1) std::printf("the editor did not show one page\n");
  CloseAndWait(program, window);
  return idle ? seconds : -1;
}

}  // namespace

int main() {
  ScratchFolder folder(L"startup-benchmark");
  const std::wstring editor = folder.CopyProgram(L"ScriptEditor.exe");
  const std::wstring bare = folder.CopyProgram(L"bare_editor.exe");
  if (editor.empty() || bare.empty()) {
    std::printf("the programs could not be copied\n");
    return 1;
  }
  // Warm-up: the editor writes its settings and language file, and both
  // programs are read into the system's cache.
  TimeToIdle(editor, folder.path(), kEditorClass, true);
  TimeToIdle(bare, folder.path(), kBareClass, false);

  std::vector<double> editorTimes, bareTimes;
  for (int run = 1; run <= kRuns; ++run) {
    // Turn about, so that a drift of the machine's speed touches both alike.
    const bool editorFirst = run % 2 == 1;
    double e = 0, b = 0;
    if (editorFirst) e = TimeToIdle(editor, folder.path(), kEditorClass, true);
    b = TimeToIdle(bare, folder.path(), kBareClass, false);
    if (!editorFirst) e = TimeToIdle(editor, folder.path(), kEditorClass, true);
    if (e < 0 || b < 0) {
      std::printf("run %d: a program did not reach its message loop\n", run);
      continue;
    }
    std::printf("run %d: editor %.3f s, bare %.3f s, ratio %.2f\n", run, e, b, e / b);
    editorTimes.push_back(e);
    bareTimes.push_back(b);
  }
  std::printf("start-up to an idle message loop, %zu runs\n", editorTimes.size());
  PrintComparison("start-up", editorTimes, bareTimes);
  return 0;
}
