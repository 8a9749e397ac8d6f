// A page's name and modified mark are shown wherever the page is named, at
// once: its tab, its editor's caption, the Window menu, the status bar and
// the title. And script pages hold the system code page's bytes.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <Scintilla.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "documents/document_io.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers.h"
#include "support/editor_messages.h"
#include "support/main_window_fixture.h"
#include "support/menu_items.h"
#include "support/temp_folder.h"
#include "support/window_text.h"

namespace {

std::vector<MenuItem> WindowMenuItems(HWND window) { return MenuItems(::GetSubMenu(::GetMenu(window), 4)); }

std::wstring StatusText(int part) {
  wchar_t text[260] = {};
  ::SendMessageW(Main().statusBar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
  return text;
}

class PageLabelsTest : public MainWindowFixture {
 protected:
  MessageBoxAnswers boxes_;
  FileDialogAnswers dialogs_;
};

TEST_F(PageLabelsTest, ASaveTakesTheStarOffTheWindowMenuAtOnce) {
  const std::wstring path = folder().File(L"saved.lua");
  WriteFileBytes(path, std::string("x = 1\n"));
  ASSERT_TRUE(LoadDocument(path));
  EditorPage* page = CurrentPage();
  Type(*page, "y");
  EXPECT_EQ(WindowMenuItems(window())[1].text, L"&1 saved.lua *");

  SendCommand(CMD_SAVE);  // as Ctrl+S sends it; the caret does not move
  EXPECT_EQ(page->modified, 0);
  EXPECT_EQ(WindowMenuItems(window())[1].text, L"&1 saved.lua");

  // Save All of a page that is not current relabels its item too.
  Type(*page, "z");
  SelectTab(0);
  EXPECT_EQ(WindowMenuItems(window())[1].text, L"&1 saved.lua *");
  dialogs_.Queue({false, L""});  // the Untitled page's Save As: cancelled
  SendCommand(CMD_SAVE_ALL);
  EXPECT_EQ(WindowMenuItems(window())[1].text, L"&1 saved.lua");
}

TEST_F(PageLabelsTest, SaveAsRenamesThePageEverywhereItIsNamed) {
  EditorPage* page = AddPage();
  Type(*page, "return 1\n");
  const std::wstring path = folder().File(L"renamed.lua");
  dialogs_.Queue({true, path, 1});
  ASSERT_EQ(SendCommand(CMD_SAVE_AS), 1);
  EXPECT_EQ(TabLabel(1), L"renamed.lua");
  EXPECT_EQ(WindowMenuItems(window())[1].text, L"&1 renamed.lua");
  EXPECT_EQ(StatusText(1), L"renamed.lua");
  EXPECT_EQ(WindowText(window()), L"renamed.lua - Velmora Script Editor");
  wchar_t caption[64] = {};
  ::InternalGetWindowText(page->editor, caption, 64);
  EXPECT_STREQ(caption, L"renamed.lua");
}

TEST_F(PageLabelsTest, ScriptPagesHoldTheBytesOfTheSystemCodePage) {
  const std::wstring path = folder().File(L"ansi.lua");
  // "café" in the system code page, as an older editor saved it.
  WriteFileBytes(path, std::string("function caf\xE9()\nend\n"));
  ASSERT_TRUE(LoadDocument(path));
  EditorPage* page = CurrentPage();
  EXPECT_EQ(Sci(page->editor, SCI_GETCODEPAGE), 0);
  // The function list shows the name as the system reads those bytes.
  wchar_t entry[64] = {};
  ::SendMessageW(Main().functionList, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
  EXPECT_STREQ(entry, L"caf\u00e9()");

  // A typed "é" is stored as that one byte, not as two bytes of UTF-8.
  Sci(page->editor, SCI_DOCUMENTEND);
  ::SendMessageW(page->editor, WM_CHAR, L'\u00e9', 0);
  EXPECT_EQ(EditorText(page->editor), "function caf\xE9()\nend\n\xE9");
  ASSERT_EQ(SendCommand(CMD_SAVE), 1);
  EXPECT_EQ(ReadFileString(path), "function caf\xE9()\nend\n\xE9");
}

// A tab control that refuses new tabs, as one does when it runs out of room.
LRESULT CALLBACK RefuseNewTabs(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == TCM_INSERTITEMW) return -1;
  return ::DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(PageLabelsTest, APageWhoseTabCannotBeMadeIsNotKept) {
  EditorPage* before = FirstPage();
  ::SetWindowSubclass(Pages().tabControl, RefuseNewTabs, 1, 0);
  EXPECT_EQ(CreatePage(folder().File(L"lost.lua")), nullptr);
  ::RemoveWindowSubclass(Pages().tabControl, RefuseNewTabs, 1);
  EXPECT_EQ(FirstPage(), before);  // no page without a tab in the list
  EXPECT_EQ(TabCount(), 1);
}

}  // namespace
