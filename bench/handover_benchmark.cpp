// Hand-over: a second instance of the real program started with one script,
// which it passes to the running first instance before it ends, against a
// bare program that finds the running window, sends it the path with
// WM_COPYDATA, brings it to the front and ends. Both hand their script to the
// same first instance, which opens it before either ends; each is timed from
// its start to its end, in turn. The same again without a script (the second
// instance only brings the first to the front). Prints every run, then the
// least and the middle figures and their ratios on the last lines; asserts
// nothing.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "resources/resource_ids.h"
#include "support/figures.h"
#include "support/process_timing.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kRuns = 15;
constexpr DWORD kWaitMs = 30000;
constexpr wchar_t kEditorClass[] = L"VelmoraScriptMainWClass";

// Seconds from the start to the end of a program that should end with exit
// code 0, or a negative figure.
double TimeToEnd(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
  Settle();
  const Clock::time_point start = Clock::now();
  StartedProgram program(exe, arguments, folder);
  const std::optional<DWORD> code = program.WaitForExit(kWaitMs);
  const double seconds = SecondsSince(start);
  return code == 0u ? seconds : -1;
}

struct Case {
  const char* name;
  const wchar_t* arguments;
  int newPages;
};

}  // namespace

int main() {
  ScratchFolder folder(L"handover-benchmark");
  const std::wstring editor = folder.CopyProgram(L"ScriptEditor.exe");
  const std::wstring bare = folder.CopyProgram(L"bare_handover.exe");
  if (editor.empty() || bare.empty() ||
      !WriteWholeFile(folder.File(L"handed.lua"), "function Greet(name)\r\n  Speak(\"Hello \" .. name)\r\nend\r\n")) {
    std::printf("the programs or the script could not be put in place\n");
    return 1;
  }

  StartedProgram first(editor, L"", folder.path());
  HWND window = first.WaitForWindow(kEditorClass, kWaitMs);
  if (!window || !WaitUntilIdle(window, kWaitMs)) {
    std::printf("the first instance did not start\n");
    return 1;
  }
  HWND tabs = PageTabs(window);

  const Case cases[] = {{"hand-over of one script", L"handed.lua", 1}, {"hand-over without a script", L"", 0}};
  std::vector<std::vector<double>> editorTimes(std::size(cases)), bareTimes(std::size(cases));
  for (size_t c = 0; c < std::size(cases); ++c) {
    const Case& what = cases[c];
    // Warm-up: both programs are read into the system's cache.
    TimeToEnd(editor, what.arguments, folder.path());
    TimeToEnd(bare, what.arguments, folder.path());
    for (int run = 1; run <= kRuns; ++run) {
      const bool editorFirst = run % 2 == 1;
      const LRESULT pagesBefore = ::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
      double e = 0, b = 0;
      if (editorFirst) e = TimeToEnd(editor, what.arguments, folder.path());
      b = TimeToEnd(bare, what.arguments, folder.path());
      if (!editorFirst) e = TimeToEnd(editor, what.arguments, folder.path());
      const LRESULT pagesAfter = ::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
      if (e < 0 || b < 0 || pagesAfter - pagesBefore != 2 * what.newPages) {
        std::printf("%s, run %d: a program failed or the pages did not open\n", what.name, run);
        continue;
      }
      std::printf("%s, run %d: editor %.3f s, bare %.3f s, ratio %.2f\n", what.name, run, e, b, e / b);
      // The first instance goes back to one page, so that every run hands
      // over to the same editor.
      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(CMD_CLOSE_OTHER_PAGES, 0), 0);
      editorTimes[c].push_back(e);
      bareTimes[c].push_back(b);
    }
  }
  CloseAndWait(first, window);

  std::printf("second instance from its start to its end, %d runs each\n", kRuns);
  for (size_t c = 0; c < std::size(cases); ++c) PrintComparison(cases[c].name, editorTimes[c], bareTimes[c]);
  return 0;
}
