// What a screen reader and a keyboard user rely on in the main window: names
// for every control, the current script in the title, a mnemonic of its own
// for every menu item and shown keys that really run their items.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/recent_files_menu.h"
#include "base/handles.h"
#include "config/recent_files.h"
#include "documents/pages.h"
#include "documents/tab_menu.h"
#include "resources/resource_ids.h"
#include "support/accessibility_check.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/text_lines.h"
#include "support/window_text.h"

namespace {

// The keys the editing component binds itself.
constexpr EditorKey kEditorKeys[] = {
    {L"Ctrl+Z", CMD_UNDO},  {L"Ctrl+Y", CMD_REDO}, {L"Ctrl+X", CMD_CUT},
    {L"Ctrl+V", CMD_PASTE}, {L"Del", CMD_DELETE},  {L"Ctrl+A", CMD_SELECT_ALL},
};

// F2 opens the Insert Function dialog through the key's own command.
constexpr SameCommand kTwins[] = {{CMD_INSERT_FUNCTION, CMD_INSERT_FUNCTION_KEY}};

std::wstring Caption(HWND editor) {
  wchar_t text[512] = {};
  ::InternalGetWindowText(editor, text, 512);
  return text;
}

class AccessibilityTest : public MainWindowFixture {
 protected:
  // A window as a user has it after a while: several scripts, four recent
  // files (one with an '&' in its name), the menus rebuilt.
  void OpenSeveralScripts() {
    for (const wchar_t* name : {L"one.lua", L"two & three.lua", L"four.lua", L"five.lua"}) {
      AddRecentFile(folder().File(name));
      AddPage(folder().File(name));
    }
    RefreshRecentFilesMenu();
  }
};

TEST_F(AccessibilityTest, EveryControlThatTakesTheFocusHasAName) {
  OpenSeveralScripts();
  EXPECT_EQ(Joined(UnnamedControls(window())), L"");
  EXPECT_EQ(AccessibleName(Main().functionList), L"Functions:");
  EXPECT_EQ(AccessibleName(Main().outputPane), L"Output");
}

TEST_F(AccessibilityTest, EachEditorIsNamedByItsTabLabel) {
  EditorPage* page = AddPage(folder().File(L"named.lua"));
  EXPECT_EQ(Caption(page->editor), L"named.lua");
  EXPECT_EQ(AccessibleName(page->editor), L"named.lua");
  Type(*page, "x");
  EXPECT_EQ(Caption(page->editor), L"named.lua *");
  // The caption is not the document: the text is untouched.
  EXPECT_EQ(EditorText(page->editor), "x");
  EXPECT_EQ(Caption(PageOfTab(0)->editor), L"Untitled");
}

TEST_F(AccessibilityTest, TheTitleNamesTheCurrentScript) {
  EXPECT_EQ(WindowText(window()), L"Velmora Script Editor");
  AddPage(folder().File(L"first.lua"));
  EXPECT_EQ(WindowText(window()), L"first.lua - Velmora Script Editor");
  AddPage();
  EXPECT_EQ(WindowText(window()), L"Velmora Script Editor");
  SendCommand(CMD_PREVIOUS_TAB);
  EXPECT_EQ(WindowText(window()), L"first.lua - Velmora Script Editor");
}

TEST_F(AccessibilityTest, EveryMenuItemHasAMnemonicOfItsOwn) {
  OpenSeveralScripts();
  EXPECT_EQ(Joined(MnemonicProblems(::GetMenu(window()))), L"");
  UniqueMenu tabMenu = BuildTabMenu(L"two & three.lua *");
  EXPECT_EQ(Joined(MnemonicProblems(tabMenu.get())), L"");
}

TEST_F(AccessibilityTest, EveryShownKeyRunsItsItem) {
  UniqueAcceleratorTable table(::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS)));
  ASSERT_TRUE(table);
  EXPECT_EQ(Joined(ShownKeyProblems(::GetMenu(window()), table.get(), kEditorKeys, kTwins)), L"");
}

TEST_F(AccessibilityTest, EscapeOnTheClosedFunctionListGoesBackToTheScript) {
  ::ShowWindow(window(), SW_SHOW);
  ::SetForegroundWindow(window());
  EditorPage* page = AddLoadedPage("function One()\nend\n");
  Sci(page->editor, SCI_GOTOPOS, 5);
  SendCommand(CMD_FOCUS_FUNCTION_LIST);
  ASSERT_EQ(::GetFocus(), Main().functionList);
  ::SendMessageW(Main().functionList, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(IsEditorFocused());
  EXPECT_EQ(Sci(page->editor, SCI_GETCURRENTPOS), 5);
}

// The checks themselves find what they are for.
TEST(AccessibilityChecks, FindSharedAndMissingMnemonicsAndKeysThatRunSomethingElse) {
  UniqueMenu menu(::CreatePopupMenu());
  ::AppendMenuW(menu.get(), MF_STRING, 1, L"&Open\tCtrl+O");
  ::AppendMenuW(menu.get(), MF_STRING, 2, L"&Options");
  ::AppendMenuW(menu.get(), MF_STRING, 3, L"Plain");
  ::AppendMenuW(menu.get(), MF_STRING, 4, L"&Tom && Jerry\tF7");
  EXPECT_EQ(MnemonicProblems(menu.get()).size(), 2u);  // Options shares O, Plain has none

  ACCEL rows[] = {{FVIRTKEY | FCONTROL, 'O', 9}};
  UniqueAcceleratorTable table(::CreateAcceleratorTableW(rows, 1));
  // Ctrl+O runs command 9, not 1; F7 runs nothing.
  EXPECT_EQ(ShownKeyProblems(menu.get(), table.get(), {}).size(), 2u);
}

// A menu bar's items are checked down through its popups.
TEST(AccessibilityChecks, LookInsideEveryPopup) {
  UniqueMenu bar(::CreateMenu());
  HMENU file = ::CreatePopupMenu();  // the bar owns it
  ::AppendMenuW(file, MF_STRING, 1, L"Plain");
  ::AppendMenuW(file, MF_STRING, 2, L"&Save\tCtrl+S");
  ::AppendMenuW(bar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  EXPECT_EQ(MnemonicProblems(bar.get()).size(), 1u);  // Plain has none
  ACCEL rows[] = {{FVIRTKEY | FCONTROL, 'O', 9}};
  UniqueAcceleratorTable table(::CreateAcceleratorTableW(rows, 1));
  EXPECT_EQ(ShownKeyProblems(bar.get(), table.get(), {}).size(), 1u);  // Ctrl+S runs nothing
}

}  // namespace
