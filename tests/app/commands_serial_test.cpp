// Commands as the user gives them: keys through the program's accelerator
// table, and menu items as WM_COMMAND, each checked by what it does to the
// real main window and its editors.
#include <windows.h>
#include <commctrl.h>

#include <SciLexer.h>
#include <Scintilla.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/menu_state.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/shortcut_keys.h"
#include "support/temp_folder.h"
#include "tools/search_state.h"

namespace {

// The command ids that reach the main window from menus and keys (no
// control handle), swallowed so that none of them runs.
class CommandRecorder {
 public:
  explicit CommandRecorder(HWND window) : window_(window) {
    ::SetWindowSubclass(window_, Record, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~CommandRecorder() { ::RemoveWindowSubclass(window_, Record, kSubclassId); }
  CommandRecorder(const CommandRecorder&) = delete;
  CommandRecorder& operator=(const CommandRecorder&) = delete;

  // The commands recorded since the last call.
  std::vector<UINT> Take() { return std::exchange(commands_, {}); }

 private:
  static constexpr UINT_PTR kSubclassId = 0x5EC0;
  static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    if (message == WM_COMMAND && lParam == 0) {
      reinterpret_cast<CommandRecorder*>(data)->commands_.push_back(LOWORD(wParam));
      return 0;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
  }

  HWND window_;
  std::vector<UINT> commands_;
};

struct KeyCase {
  const char* name;
  Shortcut shortcut;
  UINT command;  // 0: the table leaves the key to the window it is for
};

// The keys of the accelerator table and the commands they send. Ctrl+R is in
// the table twice; its first row wins, so it never reverts. Shift+F6 goes
// round the panes backwards.
const KeyCase kKeys[] = {
    {"Ctrl+R", {kCtrl, 'R'}, 40067},
    {"Shift+F10", {kShift, VK_F10}, 40080},
    {"F1", {kNoModifier, VK_F1}, 40197},
    {"Ctrl+F4", {kCtrl, VK_F4}, 40018},
    {"F2", {kNoModifier, VK_F2}, 40072},
    {"Ctrl+F2", {kCtrl, VK_F2}, 40222},
    {"Shift+F2", {kShift, VK_F2}, 40215},
    {"F5", {kNoModifier, VK_F5}, 40052},
    {"Ctrl+Q", {kCtrl, 'Q'}, 40066},
    {"Ctrl+C", {kCtrl, 'C'}, 40037},
    {"Ctrl+F", {kCtrl, 'F'}, 40045},
    {"Ctrl+G", {kCtrl, 'G'}, 40063},
    {"F3", {kNoModifier, VK_F3}, 40054},
    {"Shift+F3", {kShift, VK_F3}, 40055},
    {"Ctrl+H", {kCtrl, 'H'}, 40203},
    {"F6", {kNoModifier, VK_F6}, 40217},
    {"Shift+F6", {kShift, VK_F6}, 40229},
    {"Ctrl+N", {kCtrl, 'N'}, 40005},
    {"Ctrl+Tab", {kCtrl, VK_TAB}, 40047},
    {"Ctrl+O", {kCtrl, 'O'}, 40006},
    {"Ctrl+Shift+Tab", {kCtrl | kShift, VK_TAB}, 40048},
    {"Ctrl+S", {kCtrl, 'S'}, 40014},
    {"Ctrl+Shift+S", {kCtrl | kShift, 'S'}, 40017},
    {"Alt+U", {kAlt, 'U'}, 40224},
    {"F8", {kNoModifier, VK_F8}, 40211},
    {"F9", {kNoModifier, VK_F9}, 40212},
    {"Ctrl+E", {kCtrl, 'E'}, 40078},
    // The editing keys the menu shows are the editor's own, and the keys the
    // Help items once showed are bound to nothing.
    {"Ctrl+Z", {kCtrl, 'Z'}, 0},
    {"Ctrl+Y", {kCtrl, 'Y'}, 0},
    {"Ctrl+X", {kCtrl, 'X'}, 0},
    {"Ctrl+V", {kCtrl, 'V'}, 0},
    {"Del", {kNoModifier, VK_DELETE}, 0},
    {"Ctrl+A", {kCtrl, 'A'}, 0},
    {"Ctrl+Alt+F1", {kCtrl | kAlt, VK_F1}, 0},
    {"Ctrl+Alt+F2", {kCtrl | kAlt, VK_F2}, 0},
    {"Ctrl+Alt+F3", {kCtrl | kAlt, VK_F3}, 0},
    // The modifiers count: these are no rows of the table.
    {"Ctrl+F8", {kCtrl, VK_F8}, 0},
    {"Alt+F9", {kAlt, VK_F9}, 0},
    {"U", {kNoModifier, 'U'}, 0},
    {"Ctrl+U", {kCtrl, 'U'}, 0},
};

class CommandsTest : public MainWindowFixture {
 protected:
  void TearDown() override {
    FindState().findText.clear();
    MainWindowFixture::TearDown();
  }
  bool Press(Shortcut shortcut) const {
    HWND focus = ::GetFocus();
    return PressShortcut(window(), shortcut, focus ? focus : CurrentPage()->editor);
  }
};

TEST_F(CommandsTest, EveryShortcutSendsItsCommand) {
  // Save, Find Next and Find Previous are greyed in the menu until the page
  // is modified and there is a text to find; their keys send nothing then.
  Type(*CurrentPage(), "x");
  FindState().findText = L"x";
  UpdateMenuState(nullptr);

  CommandRecorder recorder(window());
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Press(c.shortcut), c.command != 0);
    EXPECT_EQ(recorder.Take(), c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{});
  }
}

TEST_F(CommandsTest, KeysOfGreyedItemsSendNothing) {
  ASSERT_EQ(CurrentPage()->modified, 0);
  ASSERT_TRUE(FindState().findText.empty());
  CommandRecorder recorder(window());
  for (const KeyCase& c : {KeyCase{"Ctrl+S", {kCtrl, 'S'}, 40014}, KeyCase{"F3", {kNoModifier, VK_F3}, 40054},
                           KeyCase{"Shift+F3", {kShift, VK_F3}, 40055}}) {
    SCOPED_TRACE(c.name);
    Press(c.shortcut);
    EXPECT_EQ(recorder.Take(), std::vector<UINT>{});
  }
  // The items come back with a change and a find text, and their keys with them.
  Type(*CurrentPage(), "x");
  FindState().findText = L"x";
  UpdateMenuState(nullptr);
  EXPECT_TRUE(Press({kCtrl, 'S'}));
  EXPECT_TRUE(Press({kNoModifier, VK_F3}));
  EXPECT_EQ(recorder.Take(), (std::vector<UINT>{40014, 40054}));
}

TEST_F(CommandsTest, F8AndF9TurnTheColouringOfTheCurrentPageOffAndOn) {
  HWND editor = CurrentPage()->editor;
  Type(*CurrentPage(), "-- note");
  ASSERT_EQ(Sci(editor, SCI_GETLEXER), SCLEX_LUA);
  Sci(editor, SCI_COLOURISE, 0, -1);  // a hidden window is not styled by painting
  ASSERT_EQ(Sci(editor, SCI_GETSTYLEAT, 0), SCE_LUA_COMMENTLINE);

  EXPECT_TRUE(Press({kNoModifier, VK_F8}));
  EXPECT_EQ(Sci(editor, SCI_GETLEXER), SCLEX_NULL);
  EXPECT_EQ(Sci(editor, SCI_GETSTYLEAT, 0), 0);

  EXPECT_TRUE(Press({kNoModifier, VK_F9}));
  EXPECT_EQ(Sci(editor, SCI_GETLEXER), SCLEX_LUA);
  EXPECT_EQ(Sci(editor, SCI_GETSTYLEAT, 0), SCE_LUA_COMMENTLINE);

  // Twice the same key stays where it is.
  EXPECT_TRUE(Press({kNoModifier, VK_F9}));
  EXPECT_EQ(Sci(editor, SCI_GETLEXER), SCLEX_LUA);
  EXPECT_TRUE(Press({kNoModifier, VK_F8}));
  EXPECT_TRUE(Press({kNoModifier, VK_F8}));
  EXPECT_EQ(Sci(editor, SCI_GETLEXER), SCLEX_NULL);
}

TEST_F(CommandsTest, CtrlTabAndCtrlShiftTabGoRoundTheTabs) {
  AddPage();
  AddPage();
  ASSERT_EQ(Pages().currentTab, 2);
  struct Step {
    Shortcut shortcut;
    int tab;
  };
  for (const Step& step : {Step{{kCtrl, VK_TAB}, 0}, Step{{kCtrl, VK_TAB}, 1}, Step{{kCtrl | kShift, VK_TAB}, 0},
                           Step{{kCtrl | kShift, VK_TAB}, 2}, Step{{kCtrl | kShift, VK_TAB}, 1}}) {
    EXPECT_TRUE(Press(step.shortcut));
    EXPECT_EQ(Pages().currentTab, step.tab);
    EXPECT_EQ(CurrentPage(), PageOfTab(step.tab));
  }
}

TEST_F(CommandsTest, AltUF6AndShiftF6MoveTheFocus) {
  ::ShowWindow(window(), SW_SHOW);
  ::SetForegroundWindow(window());
  FocusCurrentEditor();
  ASSERT_TRUE(IsEditorFocused());
  HWND editor = CurrentPage()->editor;
  struct Step {
    const char* name;
    Shortcut shortcut;
    HWND focus;
  };
  const Step steps[] = {
      {"Alt+U from the editor", {kAlt, 'U'}, Main().functionList},
      {"F6 from the function list", {kNoModifier, VK_F6}, Main().outputPane},
      {"F6 from the Output pane", {kNoModifier, VK_F6}, editor},
      {"Shift+F6 from the editor", {kShift, VK_F6}, Main().outputPane},
      {"Alt+U from the Output pane", {kAlt, 'U'}, Main().functionList},
      {"Shift+F6 from the function list", {kShift, VK_F6}, editor},
      {"F6 from the editor", {kNoModifier, VK_F6}, Main().functionList},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_TRUE(Press(step.shortcut));
    EXPECT_EQ(::GetFocus(), step.focus);
  }
  ::ShowWindow(window(), SW_HIDE);
}

TEST_F(CommandsTest, CtrlRRevertsNothingButTheMenuItemDoes) {
  const TempFolder scripts;
  const std::wstring path = scripts.File(L"a.lua");
  WriteFileBytes(path, std::string("print(1)\n"));
  EditorPage* page = AddLoadedPage("print(1)\n", path);
  ASSERT_NE(page, nullptr);
  Type(*page, "x");
  MessageBoxAnswers answers;
  answers.Queue(IDNO);

  EXPECT_TRUE(Press({kCtrl, 'R'}));
  EXPECT_TRUE(answers.shown().empty());
  EXPECT_EQ(EditorText(page->editor), "xprint(1)\n");

  SendCommand(CMD_REVERT);
  ASSERT_EQ(answers.shown().size(), 1u);
  EXPECT_EQ(answers.shown()[0].text, L"Current changes will be lost. Do you wish to continue?");
}

// ------------------------------------------------------ editing from the menu

std::string ClipboardAnsi() {
  std::string text;
  if (!::OpenClipboard(nullptr)) return text;
  if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
    if (const auto* chars = static_cast<const char*>(::GlobalLock(data))) {
      text = chars;
      ::GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return text;
}

void SetClipboardAnsi(const std::string& text) {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    std::memcpy(::GlobalLock(memory), text.c_str(), text.size() + 1);
    ::GlobalUnlock(memory);
    if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
  }
  ::CloseClipboard();
}

struct EditCase {
  const char* name;
  UINT command;
  // The page holds "abc" as loaded; then, before the command, this is typed
  // at the end ("" for nothing), and undone when `undoFirst` is set.
  const char* typed;
  bool undoFirst;
  Sci_Position selectionStart, selectionEnd;  // before the command
  std::string text;                           // after it
  std::string clipboard;                      // after it; "old" before
  Sci_Position expectedStart, expectedEnd;    // the selection after it
};

// Undo and Redo undo and redo, Cut takes the selection to the clipboard,
// Delete only removes it, Paste puts the clipboard at the caret, Select All
// selects the whole text.
const EditCase kEdits[] = {
    {"Undo", CMD_UNDO, "d", false, 4, 4, "abc", "old", 3, 3},
    {"Redo", CMD_REDO, "d", true, 3, 3, "abcd", "old", 4, 4},
    {"Cut", CMD_CUT, "", false, 1, 2, "ac", "b", 1, 1},
    {"Paste", CMD_PASTE, "", false, 1, 1, "aoldbc", "old", 4, 4},
    {"Delete", CMD_DELETE, "", false, 1, 2, "ac", "old", 1, 1},
    {"Select All", CMD_SELECT_ALL, "", false, 1, 1, "abc", "old", 0, 3},
};

TEST_F(CommandsTest, EditingItemsActOnTheCurrentEditorWhileTheOutputPaneHasTheFocus) {
  ::ShowWindow(window(), SW_SHOW);
  ::SetForegroundWindow(window());
  for (const EditCase& c : kEdits) {
    SCOPED_TRACE(c.name);
    EditorPage* page = AddLoadedPage("abc");
    ASSERT_NE(page, nullptr);
    HWND editor = page->editor;
    Sci(editor, SCI_DOCUMENTEND);
    Type(*page, c.typed);
    if (c.undoFirst) Sci(editor, SCI_UNDO);
    Sci(editor, SCI_SETSEL, c.selectionStart, c.selectionEnd);
    SetClipboardAnsi("old");
    ::SetFocus(Main().outputPane);
    ASSERT_EQ(::GetFocus(), Main().outputPane);

    EXPECT_EQ(SendCommand(c.command), 0);
    EXPECT_EQ(EditorText(editor), c.text);
    EXPECT_EQ(ClipboardAnsi(), c.clipboard);
    EXPECT_EQ(Sci(editor, SCI_GETSELECTIONSTART), c.expectedStart);
    EXPECT_EQ(Sci(editor, SCI_GETSELECTIONEND), c.expectedEnd);
    // The Output pane is left as it was.
    EXPECT_EQ(::GetWindowTextLengthW(Main().outputPane), 0);
  }
  ::ShowWindow(window(), SW_HIDE);
}

}  // namespace
