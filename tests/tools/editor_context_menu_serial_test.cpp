// The editor's context menu on the real main window: its items, Shift+F10 at
// the caret, the Open Document item, and opening an included script from
// beside the current one or along the search path.
#include <windows.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "config/settings_store.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/accelerator_keys.h"
#include "support/accessibility_check.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/menu_items.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"
#include "tools/editor_context_menu.h"
#include "tools/included_document.h"
#include "tools/search_state.h"

namespace {

class EditorContextMenuTest : public MainWindowFixture {
 protected:
  // The window shown with the focus in the current script, where a user
  // opens the menu from the keyboard.
  void WorkInTheScript() {
    ::ShowWindow(window(), SW_SHOW);
    ::SetForegroundWindow(window());
    FocusCurrentEditor();
  }
  // Chooses an item of the menu that is about to open by its mnemonic, as a
  // user would type it. Should the menu not take it, Escape closes the menu
  // a moment later, so a failing test cannot hang.
  static void TypeIntoTheComingMenu(wchar_t mnemonic) {
    ::PostMessageW(::GetFocus(), WM_CHAR, mnemonic, 1);
    escape = ::SetTimer(nullptr, 0, 1000, PressEscape);
  }
  static void CALLBACK PressEscape(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
  }
  // Takes back a key no menu took.
  static bool KeyStillQueued() {
    ::KillTimer(nullptr, escape);
    MSG message;
    return ::PeekMessageW(&message, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE) != 0;
  }
  static inline UINT_PTR escape = 0;
  // The screen point of a position of the current script.
  static POINT PointOf(sptr_t position) {
    HWND editor = CurrentPage()->editor;
    POINT point{static_cast<LONG>(Sci(editor, SCI_POINTXFROMPOSITION, 0, position)),
                static_cast<LONG>(Sci(editor, SCI_POINTYFROMPOSITION, 0, position)) + 2};
    ::ClientToScreen(editor, &point);
    return point;
  }
  void WriteSearchPath(const std::wstring& value) { WriteSetting(L"Editor", L"SearchPath", value); }
};

TEST_F(EditorContextMenuTest, OffersTheEditingCommandsAndTheIncludedScript) {
  const std::vector<MenuItem> editing = {
      {CMD_UNDO, L"&Undo\tCtrl+Z"},
      {CMD_REDO, L"&Redo\tCtrl+Y"},
      Separator(),
      {CMD_CUT, L"Cu&t\tCtrl+X"},
      {CMD_COPY, L"&Copy\tCtrl+C"},
      {CMD_PASTE, L"&Paste\tCtrl+V"},
      {CMD_DELETE, L"&Delete\tDel"},
      Separator(),
      {CMD_SELECT_ALL, L"Select A&ll\tCtrl+A"},
  };
  UniqueMenu plain = BuildEditorContextMenu(std::nullopt);
  EXPECT_EQ(MenuItems(plain.get()), editing);
  EXPECT_EQ(Joined(MnemonicProblems(plain.get())), L"");

  // A name with an '&' is shown as it is, and takes no mnemonic away.
  UniqueMenu withName = BuildEditorContextMenu("tom&jerry.lua");
  std::vector<MenuItem> expected = {{CMD_OPEN_INCLUDED, L"&Open Document 'tom&&jerry.lua'"}, Separator()};
  expected.insert(expected.end(), editing.begin(), editing.end());
  EXPECT_EQ(MenuItems(withName.get()), expected);
  EXPECT_EQ(Joined(MnemonicProblems(withName.get())), L"");
}

TEST_F(EditorContextMenuTest, ShiftF10OpensTheMenuAtTheCaretOfTheFocusedScript) {
  TempFolder scripts;
  WriteFileBytes(scripts.File(L"helper.lua"), std::string("-- helper\r\n"));
  EditorPage* page = AddLoadedPage("local a = 1\r\n  require \"helper\"\r\n", scripts.File(L"main.lua"));
  WorkInTheScript();
  ASSERT_TRUE(IsEditorFocused());

  // On the require line, the first item opens the script it names.
  ::SendMessageW(page->editor, WM_KEYDOWN, VK_DOWN, 1);
  TypeIntoTheComingMenu(L'o');
  PressAccelerator(window(), VK_F10, kShift);
  EXPECT_FALSE(KeyStillQueued());
  ASSERT_EQ(TabCount(), 3);
  ASSERT_NE(CurrentPage(), page);
  EXPECT_EQ(CurrentPage()->path, scripts.File(L"helper.lua"));
  EXPECT_EQ(EditorText(CurrentPage()->editor), "-- helper\r\n");

  // On another line there is no such item: O is nobody's, U is Undo's.
  SelectTab(TabOfPage(page));
  FocusCurrentEditor();
  ::SendMessageW(page->editor, WM_KEYDOWN, VK_UP, 1);
  Type(*page, "xyz");
  TypeIntoTheComingMenu(L'u');
  PressAccelerator(window(), VK_F10, kShift);
  EXPECT_FALSE(KeyStillQueued());
  EXPECT_EQ(EditorText(page->editor), "local a = 1\r\n  require \"helper\"\r\n");
  EXPECT_EQ(TabCount(), 3);

  // A search that lands on the require line moves the caret the menu opens
  // at, though no key moved it.
  FindState().findText = L"require";
  SendCommand(CMD_FIND_NEXT);
  ASSERT_EQ(Sci(page->editor, SCI_GETCURRENTPOS), 22);
  TypeIntoTheComingMenu(L'o');
  PressAccelerator(window(), VK_F10, kShift);
  EXPECT_FALSE(KeyStillQueued());
  EXPECT_EQ(TabCount(), 4);

  // With the focus outside the scripts, Shift+F10 opens no menu of theirs.
  SelectTab(TabOfPage(page));
  ::SetFocus(Main().functionList);
  Type(*page, "xyz");
  TypeIntoTheComingMenu(L'u');
  PressAccelerator(window(), VK_F10, kShift);
  EXPECT_TRUE(KeyStillQueued());
  EXPECT_NE(EditorText(page->editor).find("xyz"), std::string::npos);
}

TEST_F(EditorContextMenuTest, TheMousePointPicksTheLine) {
  TempFolder scripts;
  WriteFileBytes(scripts.File(L"first.lua"), std::string("-- 1"));
  WriteFileBytes(scripts.File(L"lib.second"), std::string("-- 2"));
  EditorPage* page = AddLoadedPage("require \"first\"\r\nSystem.Include(\"lib.second\")\r\n", scripts.File(L"m.lua"));
  WorkInTheScript();
  TypeIntoTheComingMenu(L'o');
  ShowEditorContextMenu(*page, PointOf(20));  // on the second line, whatever the caret's
  EXPECT_FALSE(KeyStillQueued());
  EXPECT_EQ(CurrentPage()->path, scripts.File(L"lib.second"));
}

// OpenIncludedDocument: the page's own folder first, then each folder of the
// search path as it is set at that moment.
TEST_F(EditorContextMenuTest, OpensTheScriptFromBesideThePageOrAlongTheSearchPath) {
  TempFolder beside, first, second;
  WriteFileBytes(beside.File(L"near.lua"), std::string("near"));
  WriteFileBytes(first.File(L"shared.lua"), std::string("first"));
  WriteFileBytes(second.File(L"shared.lua"), std::string("second"));
  WriteFileBytes(second.File(L"far.lua"), std::string("far"));
  WriteFileBytes(second.File(L"lib.util"), std::string("dotted"));
  ::CreateDirectoryW(first.File(L"folder.lua").c_str(), nullptr);  // a folder is no script
  WriteFileBytes(second.File(L"folder.lua"), std::string("file"));
  WriteSearchPath(L"|" + first.path() + L"||" + second.path() + L"\\|");
  EditorPage* page = AddLoadedPage("", beside.File(L"main.lua"));

  struct {
    const char* name;
    const char* opened;  // the text of the page it opens, or none
  } const cases[] = {
      {"near", "near"},        // beside the page
      {"shared", "first"},     // the first folder that has it
      {"far", "far"},          // the second folder, written with a trailing backslash
      {"lib.util", "dotted"},  // a dotted name, looked up as it is
      {"folder", "file"},      // a folder of that name is skipped
      {"missing", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxAnswers boxes;
    const int tabs = TabCount();
    OpenIncludedDocument(*page, c.name);
    if (c.opened) {
      EXPECT_EQ(TabCount(), tabs + 1);
      EXPECT_EQ(EditorText(CurrentPage()->editor), c.opened);
      EXPECT_TRUE(boxes.shown().empty());
    } else {
      EXPECT_EQ(TabCount(), tabs);
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_EQ(boxes.shown()[0].owner, window());
      EXPECT_EQ(boxes.shown()[0].text, L"Unable to open file.");
      EXPECT_EQ(boxes.shown()[0].caption, L"Velmora Script Editor");
      EXPECT_EQ(boxes.shown()[0].type, static_cast<UINT>(MB_OK));
    }
  }

  // The search path is read each time.
  WriteSearchPath(second.path());
  OpenIncludedDocument(*page, "shared");
  EXPECT_EQ(EditorText(CurrentPage()->editor), "second");

  // An Untitled page has no folder: nothing happens, nothing is said.
  MessageBoxAnswers boxes;
  EditorPage* untitled = AddLoadedPage("");
  const int tabs = TabCount();
  OpenIncludedDocument(*untitled, "far");
  EXPECT_EQ(TabCount(), tabs);
  EXPECT_TRUE(boxes.shown().empty());
}

// The editor's own context menu (the menu key, or a right click) is this
// menu too: the editor window hands WM_CONTEXTMENU to it.
TEST_F(EditorContextMenuTest, TheMenuKeyInTheEditorOpensTheSameMenu) {
  TempFolder scripts;
  WriteFileBytes(scripts.File(L"helper.lua"), std::string("-- helper\r\n"));
  EditorPage* page = AddLoadedPage("require \"helper\"\r\n", scripts.File(L"main.lua"));
  WorkInTheScript();
  ASSERT_TRUE(IsEditorFocused());
  TypeIntoTheComingMenu(L'o');
  // From the keyboard both coordinates are -1: the menu opens at the caret.
  ::SendMessageW(page->editor, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page->editor), -1);
  EXPECT_FALSE(KeyStillQueued());
  ASSERT_EQ(TabCount(), 3);
  EXPECT_EQ(CurrentPage()->path, scripts.File(L"helper.lua"));
}

}  // namespace
