// The Output pane of the real main window: its writers, Pause, Resume and
// Clear All, its subclass (nothing typed or deleted, its context menu from
// the mouse and the keyboard), the jump from a "path(12)" line, and the
// notifications of the lines the editor writes itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "scripting/output_context_menu.h"
#include "scripting/output_notification.h"
#include "scripting/output_pane.h"
#include "support/accessibility_check.h"
#include "support/child_process.h"
#include "support/notification_double.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/menu_items.h"
#include "support/message_pump.h"
#include "support/window_text.h"

namespace {

HWND Pane() { return Main().outputPane; }

std::wstring PaneText() { return WindowText(Pane()); }

void SetPaneText(const std::wstring& text) { ::SetWindowTextW(Pane(), text.c_str()); }

std::pair<DWORD, DWORD> Selection() {
  DWORD start = 0;
  DWORD end = 0;
  ::SendMessageW(Pane(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void Select(DWORD start, DWORD end) { ::SendMessageW(Pane(), EM_SETSEL, start, end); }

// Every menu the pane shows, in place of the system's popup.
class ShownMenus {
 public:
  struct Shown {
    std::vector<MenuItem> items;
    POINT point;
    HWND owner;
    std::vector<std::wstring> mnemonicProblems;
  };
  // `choose`, when not 0, is sent to the owner as the chosen command.
  explicit ShownMenus(UINT choose = 0) {
    previous_ = SetOutputMenuTracker([this, choose](HMENU menu, POINT point, HWND owner) {
      shown_.push_back({MenuItems(menu), point, owner, MnemonicProblems(menu)});
      if (choose) ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(choose, 0), 0);
    });
  }
  ~ShownMenus() { SetOutputMenuTracker(previous_); }
  const std::vector<Shown>& shown() const { return shown_; }

 private:
  std::vector<Shown> shown_;
  OutputMenuTracker previous_;
};

using OutputPaneTest = MainWindowFixture;

struct WriteCase {
  const char* label;
  void (*write)();
  const wchar_t* shown;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.label; }

const WriteCase kWriteCases[] = {
    {"a line", [] { OutputAppendLine(L"Script engine loaded."); }, L"Script engine loaded.\r\n"},
    {"an empty line", [] { OutputAppendLine(L""); }, L"\r\n"},
    {"formatted", [] { OutputPrint(L"Removed %s in Test Client.", L"a.lua"); }, L"Removed a.lua in Test Client.\r\n"},
    // One final line feed goes; the carriage return before it stays.
    {"a format ending in CR LF", [] { OutputPrint(L"Entered function '%s'.\r\n", L"Speak"); },
     L"Entered function 'Speak'.\r\r\n"},
    {"a format ending in LF", [] { OutputPrint(L"%d lines\n", 3); }, L"3 lines\r\n"},
    {"only one line feed goes", [] { OutputPrint(L"two\n\n"); }, L"two\n\r\n"},
    {"placeholders that do not fit", [] { OutputPrint(L"%d lines", L"three"); }, L""},
    {"announced", [] { OutputAnnounce(L"Reloaded %s.", L"b.lua"); }, L"Reloaded b.lua.\r\n"},
    {"a text cut at a terminator", [] { OutputAppendLine(std::wstring_view(L"shown\0hidden", 12)); }, L"shown\r\n"},
};

class OutputWriteTest : public MainWindowFixture, public testing::WithParamInterface<WriteCase> {};

TEST_P(OutputWriteTest, AppendsTheLineAtTheEnd) {
  SetPaneText(L"earlier\r\n");
  // Whatever the user selected, the line goes at the end and the caret with it.
  Select(0, 3);
  GetParam().write();
  const std::wstring expected = std::wstring(L"earlier\r\n") + GetParam().shown;
  EXPECT_EQ(PaneText(), expected);
  const auto end = static_cast<DWORD>(expected.size());
  if (*GetParam().shown) EXPECT_EQ(Selection(), std::make_pair(end, end));
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputWriteTest, testing::ValuesIn(kWriteCases));

TEST_F(OutputPaneTest, PauseDropsWhatArrivesAndResumeBringsNothingBack) {
  SendCommand(CMD_OUTPUT_PAUSE);
  EXPECT_TRUE(IsOutputPaused());
  OutputAppendLine(L"dropped");
  OutputPrint(L"dropped %d", 2);
  OutputAnnounceLine(L"dropped too");
  EXPECT_EQ(PaneText(), L"");
  SendCommand(CMD_OUTPUT_RESUME);
  EXPECT_FALSE(IsOutputPaused());
  EXPECT_EQ(PaneText(), L"");
  OutputAppendLine(L"kept");
  EXPECT_EQ(PaneText(), L"kept\r\n");
}

TEST_F(OutputPaneTest, NothingIsWrittenWhileTheWindowCloses) {
  Process().closing = true;
  OutputAppendLine(L"dropped");
  Process().closing = false;
  EXPECT_EQ(PaneText(), L"");
}

TEST_F(OutputPaneTest, ClearAllEmptiesThePanePausedOrNot) {
  OutputAppendLine(L"one");
  SendCommand(CMD_OUTPUT_CLEAR_ALL);
  EXPECT_EQ(PaneText(), L"");
  OutputAppendLine(L"two");
  SendCommand(CMD_OUTPUT_PAUSE);
  SendCommand(CMD_OUTPUT_CLEAR_ALL);
  EXPECT_EQ(PaneText(), L"");
}

TEST_F(OutputPaneTest, LinesFromOtherThreadsLandWholeAtTheEndWhateverTheUserDoes) {
  constexpr int kLines = 300;
  std::atomic<bool> done = false;
  std::thread worker([&] {
    for (int i = 1; i <= kLines; ++i) OutputAppendLine(L"worker #" + std::to_wstring(i));
    done = true;
  });
  int own = 0;
  // Meanwhile this thread writes lines of its own and the user keeps
  // clicking at the start of the pane.
  while (!done) {
    MSG message;
    if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    Select(0, 0);
    if (++own % 7 == 0) OutputAppendLine(L"own");
  }
  worker.join();
  std::vector<std::wstring> workerLines;
  const std::wstring text = PaneText();
  size_t start = 0;
  for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
    const std::wstring line = text.substr(start, end - start);
    if (line != L"own") workerLines.push_back(line);
  }
  EXPECT_EQ(start, text.size()) << "the pane ends with a line end";
  ASSERT_EQ(workerLines.size(), static_cast<size_t>(kLines));
  for (int i = 0; i < kLines; ++i) EXPECT_EQ(workerLines[i], L"worker #" + std::to_wstring(i + 1));
}

// Typing, pasting, cutting and deleting change nothing, even with the
// control's own read-only style taken away: the subclass keeps the pane as
// the program wrote it.
TEST_F(OutputPaneTest, NothingCanBeTypedOrDeleted) {
  struct Key {
    const char* label;
    UINT message;
    WPARAM key;
  };
  const Key keys[] = {
      {"a letter", WM_CHAR, L'x'},       {"Enter", WM_CHAR, L'\r'}, {"Backspace", WM_CHAR, VK_BACK},
      {"Ctrl+V", WM_CHAR, 0x16},         {"Ctrl+X", WM_CHAR, 0x18}, {"Ctrl+Z", WM_CHAR, 0x1A},
      {"Delete", WM_KEYDOWN, VK_DELETE},
  };
  ::SendMessageW(Pane(), EM_SETREADONLY, FALSE, 0);
  SetPaneText(L"kept as written\r\n");
  for (const Key& key : keys) {
    SCOPED_TRACE(key.label);
    Select(5, 10);
    EXPECT_EQ(::SendMessageW(Pane(), key.message, key.key, 1), 0);
    Select(5, 5);
    ::SendMessageW(Pane(), key.message, key.key, 1);
    EXPECT_EQ(PaneText(), L"kept as written\r\n");
  }
}

// Any program may send the pane a message of the application range; one that
// carries a stray address is ignored rather than followed.
TEST_F(OutputPaneTest, ApplicationMessagesWithStrayAddressesAreIgnored) {
  SetPaneText(L"kept\r\n");
  for (UINT message = WM_APP; message <= 0xBFFF; ++message) {
    ::SendMessageW(Pane(), message, 0x20, 0x10);
  }
  EXPECT_EQ(PaneText(), L"kept\r\n");
}

TEST_F(OutputPaneTest, CaretKeysStillMoveTheCaret) {
  SetPaneText(L"first line\r\nsecond line\r\n");
  Select(0, 0);
  ::SendMessageW(Pane(), WM_KEYDOWN, VK_END, 1);
  EXPECT_EQ(Selection(), std::make_pair(10ul, 10ul));
  ::SendMessageW(Pane(), WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(::SendMessageW(Pane(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
  ::SendMessageW(Pane(), WM_KEYDOWN, VK_HOME, 1);
  EXPECT_EQ(Selection(), std::make_pair(12ul, 12ul));
}

TEST_F(OutputPaneTest, TheRightMouseButtonOpensTheMenuWhereItWasReleased) {
  ShownMenus menus;
  SetPaneText(L"some output\r\n");
  Select(2, 2);
  EXPECT_EQ(::SendMessageW(Pane(), WM_RBUTTONUP, 0, MAKELPARAM(15, 7)), 0);
  PumpMessages(50);
  // Once: the button's release makes no second, keyboard-style menu.
  ASSERT_EQ(menus.shown().size(), 1u);
  POINT expected{15, 7};
  ::ClientToScreen(Pane(), &expected);
  EXPECT_EQ(menus.shown()[0].point.x, expected.x);
  EXPECT_EQ(menus.shown()[0].point.y, expected.y);
  EXPECT_EQ(menus.shown()[0].owner, window());
  const std::vector<MenuItem> items = {
      {CMD_OUTPUT_CLEAR_ALL, L"C&lear All", MFS_ENABLED, false},
      {CMD_OUTPUT_PAUSE, L"&Pause", MFS_ENABLED, false},
      {CMD_OUTPUT_COPY, L"&Copy", MFS_GRAYED, false},
  };
  EXPECT_EQ(menus.shown()[0].items, items);
  EXPECT_EQ(menus.shown()[0].mnemonicProblems, std::vector<std::wstring>{});
}

TEST_F(OutputPaneTest, TheKeyboardOpensTheMenuAtThePanesCorner) {
  ShownMenus menus;
  EXPECT_EQ(::SendMessageW(Pane(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Pane()), MAKELPARAM(-1, -1)), 1);
  ASSERT_EQ(menus.shown().size(), 1u);
  RECT rect{};
  ::GetWindowRect(Pane(), &rect);
  EXPECT_EQ(menus.shown()[0].point.x, rect.left);
  EXPECT_EQ(menus.shown()[0].point.y, rect.top);
}

TEST_F(OutputPaneTest, TheMenuFollowsTheSelectionAndThePause) {
  struct Case {
    const char* label;
    bool paused;
    bool selected;
    UINT secondItem;
    const wchar_t* secondText;
    UINT copyState;
  };
  const Case cases[] = {
      {"running, nothing selected", false, false, CMD_OUTPUT_PAUSE, L"&Pause", MFS_GRAYED},
      {"running, text selected", false, true, CMD_OUTPUT_PAUSE, L"&Pause", MFS_ENABLED},
      {"paused, nothing selected", true, false, CMD_OUTPUT_RESUME, L"&Resume", MFS_GRAYED},
      {"paused, text selected", true, true, CMD_OUTPUT_RESUME, L"&Resume", MFS_ENABLED},
  };
  SetPaneText(L"some output\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ShownMenus menus;
    SendCommand(c.paused ? CMD_OUTPUT_PAUSE : CMD_OUTPUT_RESUME);
    Select(c.selected ? 0 : 4, 4);
    ShowOutputContextMenu(POINT{100, 100});
    ASSERT_EQ(menus.shown().size(), 1u);
    const std::vector<MenuItem> items = {
        {CMD_OUTPUT_CLEAR_ALL, L"C&lear All", MFS_ENABLED, false},
        {c.secondItem, c.secondText, MFS_ENABLED, false},
        {CMD_OUTPUT_COPY, L"&Copy", c.copyState, false},
    };
    EXPECT_EQ(menus.shown()[0].items, items);
    EXPECT_EQ(menus.shown()[0].mnemonicProblems, std::vector<std::wstring>{});
  }
}

TEST_F(OutputPaneTest, TheChosenItemReachesTheCommandTable) {
  struct Case {
    UINT choose;
    bool pausedAfter;
    const wchar_t* textAfter;
  };
  for (const Case c : {Case{CMD_OUTPUT_PAUSE, true, L"line\r\n"}, Case{CMD_OUTPUT_RESUME, false, L"line\r\n"},
                       Case{CMD_OUTPUT_CLEAR_ALL, false, L""}}) {
    SCOPED_TRACE(c.choose);
    SetPaneText(L"line\r\n");
    ShownMenus menus(c.choose);
    ::SendMessageW(Pane(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(IsOutputPaused(), c.pausedAfter);
    EXPECT_EQ(PaneText(), c.textAfter);
  }
}

// What the system's popup showed, read from inside its own loop.
struct SeenPopup {
  std::vector<MenuItem> items;
  bool found = false;
};
SeenPopup& Seen() {
  static SeenPopup seen;
  return seen;
}

// Once the popup is up: reads its items and types the Pause item's mnemonic.
void CALLBACK TypeIntoPopup(HWND, UINT, UINT_PTR id, DWORD) {
  HWND popup = ::FindWindowW(L"#32768", nullptr);
  if (!popup || !::IsWindowVisible(popup)) return;
  ::KillTimer(nullptr, id);
  Seen().found = true;
  Seen().items = MenuItems(reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0)));
  ::PostMessageW(popup, WM_CHAR, L'p', 1);
}

void CALLBACK GiveUpOnPopup(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

// The system's own popup, driven by its keyboard: the Pause item's mnemonic
// chooses it, and its command arrives at the main window.
TEST_F(OutputPaneTest, TheSystemsPopupTakesTheMnemonic) {
  Seen() = SeenPopup{};
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, TypeIntoPopup);
  // Gives up if the popup never shows.
  const UINT_PTR giveUp = ::SetTimer(nullptr, 0, 10000, GiveUpOnPopup);
  ::ShowWindow(window(), SW_SHOW);
  ::SetForegroundWindow(window());
  ::SetFocus(Pane());
  ::SendMessageW(Pane(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  ::KillTimer(nullptr, timer);
  ::KillTimer(nullptr, giveUp);
  ASSERT_TRUE(Seen().found) << "the popup did not show";
  ASSERT_EQ(Seen().items.size(), 3u);
  EXPECT_EQ(Seen().items[1].text, L"&Pause");
  EXPECT_TRUE(PumpMessagesUntil([] { return IsOutputPaused(); }));
}

class JumpTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    std::string script;
    for (int i = 1; i <= 40; ++i) script += "-- line " + std::to_string(i) + "\r\n";
    tool_ = AddLoadedPage(script, folder().File(L"Tool.lua"));
    other_ = AddLoadedPage(script, folder().File(L"Other.lua"));
    ASSERT_TRUE(tool_ && other_);
    ::ShowWindow(window(), SW_SHOW);
    ::SetForegroundWindow(window());
  }

  // The pane holds the line between two others, with the caret inside it,
  // as a click on it leaves it.
  void PutOnLine(const std::wstring& line) {
    SetPaneText(L"before\r\n" + line + L"\r\nafter\r\n");
    lineStart_ = 8;
    lineEnd_ = static_cast<DWORD>(8 + line.size());
    Select(lineStart_ + 2, lineStart_ + 2);
    ::SetFocus(Pane());
  }

  static Scintilla::Line CaretLine(const EditorPage& page) {
    return Sci(page.editor, SCI_LINEFROMPOSITION, Sci(page.editor, SCI_GETCURRENTPOS));
  }

  EditorPage* tool_ = nullptr;
  EditorPage* other_ = nullptr;
  DWORD lineStart_ = 0;
  DWORD lineEnd_ = 0;
};

TEST_F(JumpTest, ALineNamingAnOpenScriptLeadsToItsLine) {
  struct Case {
    const char* label;
    bool byEnter;
    std::wstring line;
    bool jumps;
    Scintilla::Line caretLine;  // of Tool.lua, from 0
  };
  const std::wstring path = folder().File(L"Tool.lua");
  std::wstring otherCase = path;
  for (wchar_t& c : otherCase) c = static_cast<wchar_t>(c < 128 ? ::towupper(c) : c);
  const Case cases[] = {
      {"double click", false, path + L"(12)", true, 11},
      {"Enter", true, path + L"(12): attempt to call a nil value", true, 11},
      {"the path in other letter case", false, L"error in " + otherCase + L"(12)", true, 11},
      {"a line beyond the script stays in it", true, path + L"(400)", true, 40},
      // Read whole: a reference past the 260th character is still found, and
      // its number is not cut short.
      {"far along a long line", false, std::wstring(255, L'.') + L" " + path + L"(23)", true, 22},
      {"no parenthesis right after the path", false, path + L" (12)", false, 0},
      {"no parenthesis at all", true, path, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SelectTab(TabOfPage(other_));
    Sci(tool_->editor, SCI_GOTOPOS, 0);
    PutOnLine(c.line);
    if (c.byEnter) {
      EXPECT_EQ(::SendMessageW(Pane(), WM_KEYDOWN, VK_RETURN, 1), 0);
    } else {
      EXPECT_EQ(::SendMessageW(Pane(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20)), 0);
    }
    // The pane line is selected either way.
    EXPECT_EQ(Selection(), std::make_pair(lineStart_, lineEnd_));
    if (c.jumps) {
      EXPECT_EQ(CurrentPage(), tool_);
      EXPECT_EQ(::GetFocus(), tool_->editor);
      EXPECT_EQ(CaretLine(*tool_), c.caretLine);
    } else {
      EXPECT_EQ(CurrentPage(), other_);
      EXPECT_EQ(::GetFocus(), Pane());
      EXPECT_EQ(CaretLine(*tool_), 0);
    }
  }
}

// Shift+F10 (and the menu key's command) with the focus in the pane opens the
// pane's own menu at its caret, not the editor's.
TEST_F(OutputPaneTest, ShiftF10InThePaneOpensItsMenuAtItsCaret) {
  ::ShowWindow(window(), SW_SHOW);
  ::SetForegroundWindow(window());
  OutputAppendLine(L"first line");
  ::SetFocus(Pane());
  ASSERT_EQ(::GetFocus(), Pane());
  ShownMenus menus(CMD_OUTPUT_CLEAR_ALL);
  SendCommand(CMD_CONTEXT_MENU);
  ASSERT_EQ(menus.shown().size(), 1u);
  EXPECT_EQ(menus.shown()[0].owner, window());
  EXPECT_EQ(menus.shown()[0].items.front().id, static_cast<UINT>(CMD_OUTPUT_CLEAR_ALL));
  EXPECT_EQ(PaneText(), L"") << "the chosen item reached the command table";
}

TEST_F(OutputPaneTest, LinesTheEditorWritesItselfAreAnnounced) {
  NotificationDouble notifications;
  OutputAppendLine(L"not announced");
  OutputAnnounceLine(L"Script engine loaded C:\\a.lua.");
  ASSERT_EQ(notifications.Count(), 1);
  EXPECT_EQ(notifications.Text(), L"Script engine loaded C:\\a.lua.");
  EXPECT_FALSE(notifications.Activity().empty());
  EXPECT_EQ(notifications.Window(), Pane());
  EXPECT_EQ(notifications.References(), 0) << "the provider is released";

  // From another thread, as the test client may write: raised on the pane's.
  std::atomic<bool> written = false;
  std::thread writer([&written] {
    OutputAnnounce(L"Removed %s in Test Client.", L"a.lua");
    written = true;
  });
  EXPECT_TRUE(PumpMessagesUntil([&written] { return written.load(); }));
  writer.join();
  EXPECT_EQ(notifications.Count(), 2);
  EXPECT_EQ(notifications.Text(), L"Removed a.lua in Test Client.");

  // A dropped line is not announced either.
  SendCommand(CMD_OUTPUT_PAUSE);
  OutputAnnounceLine(L"paused");
  EXPECT_EQ(notifications.Count(), 2);
  EXPECT_EQ(PaneText(), L"not announced\r\nScript engine loaded C:\\a.lua.\r\nRemoved a.lua in Test Client.\r\n");
}

TEST_F(OutputPaneTest, WithoutTheSystemsNotificationsTheLineIsStillWritten) {
  // The system's library where it lacks the function (as under Wine), and a
  // library that is not there at all.
  for (const wchar_t* library : {L"UIAutomationCore.dll", L"no_such_library.dll"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(library)));
    const std::wstring previous = SetNotificationLibrary(library);
    SendCommand(CMD_OUTPUT_CLEAR_ALL);
    OutputAnnounceLine(L"Reloaded.");
    OutputAnnounceLine(L"Reloaded again.");
    EXPECT_EQ(PaneText(), L"Reloaded.\r\nReloaded again.\r\n");
    SetNotificationLibrary(previous);
  }
}

}  // namespace
