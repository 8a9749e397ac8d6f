// The About box, opened from the Help menu's command.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dialog.h"
#include "base/process_state.h"
#include "config/text_table.h"
#include "resources/resource_ids.h"
#include "support/accessibility_check.h"
#include "support/dialog_answers.h"
#include "support/main_window_fixture.h"
#include "support/message_pump.h"
#include "support/text_lines.h"
#include "support/window_text.h"

namespace {

class AboutDialogTest : public MainWindowFixture {};

TEST_F(AboutDialogTest, ShowsTheNameAndVersionAndEndsByEitherButton) {
  struct Seen {
    std::wstring caption, version, copyright, ok, unnamed, mnemonics;
    bool active = false;
  };
  std::vector<Seen> seen;
  DialogAnswers answers;
  // Closed with OK, with Escape's Cancel and with the close box.
  for (UINT ending : {UINT(IDOK), UINT(IDCANCEL), UINT(WM_CLOSE)}) {
    answers.Queue([&, ending](HWND dialog) {
      Seen s;
      s.caption = WindowText(dialog);
      s.version = ItemText(dialog, IDC_ABOUT_VERSION);
      s.copyright = ItemText(dialog, IDC_ABOUT_COPYRIGHT);
      s.ok = ItemText(dialog, IDOK);
      s.unnamed = Joined(UnnamedControls(dialog));
      s.mnemonics = Joined(DialogMnemonicProblems(dialog));
      s.active = Process().activeDialog == dialog;
      seen.push_back(s);
      if (ending == WM_CLOSE) {
        ::SendMessageW(dialog, WM_CLOSE, 0, 0);
      } else {
        PressButton(dialog, static_cast<int>(ending));
      }
    });
  }
  ::ShowWindow(window(), SW_SHOW);
  ::SetForegroundWindow(window());
  EditorPage* page = AddLoadedPage("x = 1\n");
  ::SetFocus(page->editor);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SendCommand(CMD_ABOUT), 0);
    EXPECT_EQ(Process().activeDialog, nullptr);
    // The focus is back in the script.
    PumpMessages(50);
    EXPECT_EQ(::GetFocus(), page->editor);
  }
  ASSERT_EQ(answers.shown(), (std::vector<int>{IDD_ABOUT, IDD_ABOUT, IDD_ABOUT}));
  for (const Seen& s : seen) {
    EXPECT_EQ(s.caption, L"About");
    EXPECT_EQ(s.version, L"Velmora Script Editor 1.07.125");
    // The project's own line, not the resource's placeholder.
    EXPECT_EQ(s.copyright.rfind(L"Copyright ", 0), 0u) << testing::PrintToString(s.copyright);
    EXPECT_NE(s.copyright.find(L"Velmora Script Editor"), std::wstring::npos);
    EXPECT_EQ(s.ok, L"&OK");
    EXPECT_EQ(s.unnamed, L"");
    EXPECT_EQ(s.mnemonics, L"");
    EXPECT_TRUE(s.active);
  }
}

TEST_F(AboutDialogTest, TheNameFollowsTheLanguageFile) {
  SetLoadedText(static_cast<int>(TextId::APP_NAME), L"Editor de guiones");
  SetLoadedText(static_cast<int>(TextId::IDS_ABOUT_WINDOW_TITLE), L"Acerca de");
  std::wstring version, caption;
  DialogAnswers answers;
  answers.Queue([&](HWND dialog) {
    version = ItemText(dialog, IDC_ABOUT_VERSION);
    caption = WindowText(dialog);
    PressButton(dialog, IDOK);
  });
  SendCommand(CMD_ABOUT);
  RestoreDefaultTexts();
  EXPECT_EQ(version, L"Editor de guiones 1.07.125");
  EXPECT_EQ(caption, L"Acerca de");
}

}  // namespace
