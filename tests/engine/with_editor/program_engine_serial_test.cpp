// The real program, copied into a folder of its own as a script author sets
// it up: script_engine.ini beside it names the project's engine (in a folder
// of its own), and "-testclient my.lua" on its command line runs the script
// in that engine. The program is another process here, driven through its
// windows as another program would.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/with_editor/engine_beside_editor.h"
#include "resources/resource_ids.h"
#include "support/child_process.h"
#include "support/message_pump.h"

namespace {

constexpr wchar_t kMainClass[] = L"VelmoraScriptMainWClass";

HWND WaitForMainWindow() {
  HWND found = nullptr;
  PumpMessagesUntil(
      [&] {
        found = ::FindWindowW(kMainClass, nullptr);
        return found && ::IsWindowVisible(found);
      },
      20000);
  return found && ::IsWindowVisible(found) ? found : nullptr;
}

// Whether the window answers a message within half a second.
bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &result) != 0;
}

class ProgramWithEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::FindWindowW(kMainClass, nullptr), nullptr) << "another editor window is open";
    exe_ = engine_.File(L"ScriptEditor.exe");
    ASSERT_TRUE(::CopyFileW(BesideTests(L"ScriptEditor.exe").c_str(), exe_.c_str(), FALSE));
  }

  EngineBesideEditor engine_;
  std::wstring exe_;
};

TEST_F(ProgramWithEngine, RunsTheScriptOnItsCommandLineAndStaysResponsiveThroughAnEndlessLoop) {
  // One settings file beside the program, for the editor and the engine.
  engine_.WriteEditorSettings(engine_.EnginePath(), {L"Time Limit=1", L"Function Trace=OFF"});
  engine_.WriteApiData({L"Lib.Write"});
  const std::wstring script = engine_.WriteScript(L"my script.lua",
                                                  "function EventScriptStartup()\n"
                                                  "  print('started in the real program')\n"
                                                  "  Lib.Write('from the start-up')\n"
                                                  "end\n"
                                                  "function Spin()\n"
                                                  "  while true do end\n"
                                                  "end\n");
  ShownTrace trace;
  ChildProcess editor(exe_, L"-testclient \"" + script + L"\"", engine_.Folder());
  ASSERT_TRUE(editor.started());
  const HWND window = WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  const HWND pane = ::FindWindowExW(window, nullptr, L"Edit", nullptr);
  ASSERT_NE(pane, nullptr);
  trace.SetPane(pane);

  EXPECT_TRUE(trace.WaitForLine(L"Lib.Write(\"from the start-up\")")) << testing::PrintToString(trace.Lines());
  EXPECT_TRUE(trace.HasInOrder({L"started in the real program", L"Lib.Write(\"from the start-up\")"}));
  // The program's own line is in the same pane.
  EXPECT_TRUE(PumpMessagesUntil(
      [&] {
        const std::vector<std::wstring> lines = TextLines(pane);
        return std::find(lines.begin(), lines.end(), L"Script engine loaded " + script + L".") != lines.end();
      },
      5000))
      << testing::PrintToString(TextLines(pane));

  // Ctrl+R on "Spin()", the second entry of the function list, as the
  // accelerator hands it to the main window.
  const HWND toolbar = ::FindWindowExW(window, nullptr, TOOLBARCLASSNAMEW, nullptr);
  const HWND functions = ::GetDlgItem(toolbar, IDC_FUNCTION_LIST);
  ASSERT_NE(functions, nullptr);
  ASSERT_EQ(::SendMessageW(functions, CB_SETCURSEL, 1, 0), 1);
  ASSERT_TRUE(::PostMessageW(window, WM_COMMAND, MAKEWPARAM(CMD_CALL_FUNCTION, 1), 0));
  const std::wstring stopped = script + L"(6): the script ran longer than its time limit of 1 s and was stopped";
  int asked = 0, answered = 0;
  // Until the loop is stopped, the window is asked every 100 ms.
  while (!trace.Has(stopped) && asked < 40) {
    ++asked;
    if (Answers(window)) ++answered;
    PumpMessages(100);
  }
  EXPECT_TRUE(trace.Has(stopped)) << testing::PrintToString(trace.Lines());
  EXPECT_GE(asked, 4) << "the loop ran for its time limit";
  EXPECT_EQ(answered, asked);

  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(editor.WaitForExit(), std::optional<DWORD>(0));
}

}  // namespace
