#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/recent_files_menu.h"
#include "base/handles.h"
#include "base/menu_item.h"
#include "app/startup.h"
#include "config/recent_files.h"
#include "config/settings_store.h"
#include "documents/editor_page.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/dialog_answers.h"
#include "support/main_window_fixture.h"
#include "support/menu_items.h"
#include "support/temp_folder.h"

namespace {

class RecentFilesTest : public MainWindowFixture {
 protected:
  // The items of the File menu from its last fixed separator on.
  std::vector<MenuItem> RecentPart() const {
    const std::vector<MenuItem> all = MenuItems(::GetSubMenu(::GetMenu(window()), 0));
    return {all.begin() + 10, all.end()};
  }
  static std::wstring Stored(int n) { return ReadSetting(L"RecentDocs", (L"File" + std::to_wstring(n)).c_str()); }
};

TEST_F(RecentFilesTest, EmptyListAddsNothingAboveExit) {
  RefreshRecentFilesMenu();
  EXPECT_EQ(RecentPart(), (std::vector<MenuItem>{Separator(), {CMD_EXIT, L"E&xit"}}));
}

TEST_F(RecentFilesTest, EachOpenedPathGoesFirstWithOneSeparatorAboveExit) {
  AddRecentFile(L"C:\\a.lua");
  RefreshRecentFilesMenu();
  EXPECT_EQ(
      RecentPart(),
      (std::vector<MenuItem>{
          Separator(), {CMD_RECENT_FILE_1, L"&1 C:\\a.lua"}, Separator(CMD_RECENT_SEPARATOR), {CMD_EXIT, L"E&xit"}}));
  AddRecentFile(L"C:\\b.lua");
  AddRecentFile(L"C:\\a.lua");
  RefreshRecentFilesMenu();
  EXPECT_EQ(RecentPart(), (std::vector<MenuItem>{Separator(),
                                                 {CMD_RECENT_FILE_1, L"&1 C:\\a.lua"},
                                                 {CMD_RECENT_FILE_1 + 1, L"&2 C:\\b.lua"},
                                                 Separator(CMD_RECENT_SEPARATOR),
                                                 {CMD_EXIT, L"E&xit"}}));
  EXPECT_EQ(Stored(1), L"C:\\a.lua");
  EXPECT_EQ(Stored(2), L"C:\\b.lua");
  EXPECT_EQ(Stored(3), L"");
}

TEST_F(RecentFilesTest, FiveFilesKeepTheLastFourNewestFirst) {
  for (const wchar_t* path : {L"A", L"B", L"C", L"D", L"E"}) AddRecentFile(path);
  AddRecentFile(L"C");
  RefreshRecentFilesMenu();
  EXPECT_EQ((std::vector<std::wstring>{Stored(1), Stored(2), Stored(3), Stored(4)}),
            (std::vector<std::wstring>{L"C", L"E", L"D", L"B"}));
  const auto part = RecentPart();
  ASSERT_EQ(part.size(), 7u);
  EXPECT_EQ(part[1], (MenuItem{CMD_RECENT_FILE_1, L"&1 C"}));
  EXPECT_EQ(part[4], (MenuItem{CMD_RECENT_FILE_4, L"&4 B"}));
  EXPECT_EQ(part[5], Separator(CMD_RECENT_SEPARATOR));
}

TEST_F(RecentFilesTest, ListStopsAtTheFirstEmptyEntry) {
  WriteSetting(L"RecentDocs", L"File1", std::wstring(L"X"));
  WriteSetting(L"RecentDocs", L"File3", std::wstring(L"Z"));
  RefreshRecentFilesMenu();
  EXPECT_EQ(RecentPart(),
            (std::vector<MenuItem>{
                Separator(), {CMD_RECENT_FILE_1, L"&1 X"}, Separator(CMD_RECENT_SEPARATOR), {CMD_EXIT, L"E&xit"}}));
}

TEST_F(RecentFilesTest, OpeningAnEntryLoadsItIntoANewPageAndMovesItUp) {
  const std::wstring first = folder().File(L"first.lua");
  const std::wstring second = folder().File(L"second.lua");
  WriteFileBytes(first, std::string("function One()\n"));
  WriteFileBytes(second, std::string("x = 2\n"));
  AddRecentFile(first);
  AddRecentFile(second);

  ASSERT_EQ(TabCount(), 1);  // the window's own Untitled page
  OpenRecentFile(2);
  ASSERT_EQ(TabCount(), 2);
  ASSERT_NE(CurrentPage(), nullptr);
  EXPECT_EQ(CurrentPage(), PageOfTab(1));
  EXPECT_EQ(CurrentPage()->path, first);
  EXPECT_EQ(EditorText(CurrentPage()->editor), "function One()\n");
  EXPECT_EQ(Stored(1), first);
  EXPECT_EQ(Stored(2), second);
}

// Names outside the ANSI code page come back whole from the settings file, in
// the menu and when opened from it.
TEST_F(RecentFilesTest, PathsOutsideTheAnsiCodePageAreListedAndOpenedWhole) {
  const std::wstring omega = folder().File(L"\u03a9mega.lua");
  const std::wstring japanese = folder().File(L"\u65e5\u672c.lua");
  WriteFileBytes(omega, std::string("omega = 1\n"));
  WriteFileBytes(japanese, std::string("nihon = 2\n"));
  // The list starts in an 8-bit file, as an earlier version left it.
  WriteFileBytes(SettingsPath(), std::string("[RecentDocs]\r\nFile1=C:\\old.lua\r\n"));
  AddRecentFile(omega);
  AddRecentFile(japanese);
  EXPECT_EQ((std::vector<std::wstring>{Stored(1), Stored(2), Stored(3)}),
            (std::vector<std::wstring>{japanese, omega, L"C:\\old.lua"}));

  // A fresh menu bar, filled from what the file holds.
  InstallMenuBar(window());
  const auto part = RecentPart();
  ASSERT_EQ(part.size(), 6u);
  EXPECT_EQ(part[1], (MenuItem{CMD_RECENT_FILE_1, L"&1 " + japanese}));
  EXPECT_EQ(part[2], (MenuItem{CMD_RECENT_FILE_1 + 1, L"&2 " + omega}));
  EXPECT_EQ(part[3], (MenuItem{CMD_RECENT_FILE_1 + 2, L"&3 C:\\old.lua"}));

  MessageBoxAnswers boxes;  // a path that cannot be opened is reported, not waited on
  SendCommand(CMD_RECENT_FILE_1 + 1);
  EXPECT_TRUE(boxes.shown().empty());
  ASSERT_EQ(TabCount(), 2);
  ASSERT_NE(CurrentPage(), nullptr);
  EXPECT_EQ(CurrentPage()->path, omega);
  EXPECT_EQ(EditorText(CurrentPage()->editor), "omega = 1\n");
  EXPECT_EQ(Stored(1), omega);
  EXPECT_EQ(Stored(2), japanese);
}

TEST_F(RecentFilesTest, OpeningAnEmptyOrOutOfRangeEntryDoesNothing) {
  AddRecentFile(L"C:\\only.lua");
  EditorPage* untitled = CurrentPage();
  ASSERT_EQ(TabCount(), 1);  // the window's own Untitled page
  OpenRecentFile(2);
  OpenRecentFile(0);
  OpenRecentFile(5);
  EXPECT_EQ(TabCount(), 1);
  EXPECT_EQ(CurrentPage(), untitled);
}

TEST(SetOrInsertMenuItemTest, UpdatesInPlaceOrInsertsBeforeTheGivenItem) {
  UniqueMenu menu(::CreatePopupMenu());
  ::AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, 10, L"ten");
  ::AppendMenuW(menu.get(), MF_STRING, 20, L"twenty");

  SetOrInsertMenuItem(menu.get(), 15, std::wstring(L"fifteen"), 20, true);
  SetOrInsertMenuItem(menu.get(), 30, std::nullopt, 99, false);  // no item 99: goes to the end
  SetOrInsertMenuItem(menu.get(), 10, std::wstring(L"TEN"), 20, false);
  EXPECT_EQ(MenuItems(menu.get()),
            (std::vector<MenuItem>{{10, L"TEN"}, {15, L"fifteen", MFS_CHECKED}, {20, L"twenty"}, Separator(30)}));
  EXPECT_EQ(::GetMenuState(menu.get(), 10, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
  EXPECT_EQ(::GetMenuState(menu.get(), 15, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
}

}  // namespace
