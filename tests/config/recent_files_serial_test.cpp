#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "config/recent_files.h"
#include "config/settings_store.h"
#include "documents/editor_page.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/test_main_window.h"
#include "support/temp_folder.h"

namespace {

struct MenuEntry {
  UINT id;
  std::wstring text;  // empty for a separator
  bool operator==(const MenuEntry&) const = default;
};

std::vector<MenuEntry> Entries(HMENU menu) {
  std::vector<MenuEntry> entries;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[300] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 300;
    ::GetMenuItemInfoW(menu, i, TRUE, &info);
    entries.push_back({info.wID, (info.fType & MFT_SEPARATOR) ? std::wstring() : std::wstring(text)});
  }
  return entries;
}

// The entries of the File menu from its last fixed separator on.
std::vector<MenuEntry> RecentPart(HWND window) {
  const std::vector<MenuEntry> all = Entries(::GetSubMenu(::GetMenu(window), 0));
  return {all.begin() + 9, all.end()};
}

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPath_ = SettingsPath();
    SetSettingsPath(folder_.File(L"ScriptEditor.ini"));
  }
  void TearDown() override { SetSettingsPath(savedPath_); }

  std::wstring Stored(int n) { return ReadSetting(L"RecentDocs", (L"File" + std::to_wstring(n)).c_str()); }

  TempFolder folder_;
  TestMainWindow main_;

 private:
  std::wstring savedPath_;
};

TEST_F(RecentFilesTest, EmptyListAddsNothingAboveExit) {
  RefreshRecentFilesMenu();
  EXPECT_EQ(RecentPart(main_.window()), (std::vector<MenuEntry>{{0, L""}, {CMD_EXIT, L"xE&xit"}}));
}

TEST_F(RecentFilesTest, EachOpenedPathGoesFirstWithOneSeparatorAboveExit) {
  AddRecentFile(L"C:\\a.lua");
  EXPECT_EQ(RecentPart(main_.window()),
            (std::vector<MenuEntry>{
                {0, L""}, {CMD_RECENT_FILE_1, L"C:\\a.lua"}, {CMD_RECENT_SEPARATOR, L""}, {CMD_EXIT, L"xE&xit"}}));
  AddRecentFile(L"C:\\b.lua");
  AddRecentFile(L"C:\\a.lua");
  EXPECT_EQ(RecentPart(main_.window()), (std::vector<MenuEntry>{{0, L""},
                                                                {CMD_RECENT_FILE_1, L"C:\\a.lua"},
                                                                {CMD_RECENT_FILE_1 + 1, L"C:\\b.lua"},
                                                                {CMD_RECENT_SEPARATOR, L""},
                                                                {CMD_EXIT, L"xE&xit"}}));
  EXPECT_EQ(Stored(1), L"C:\\a.lua");
  EXPECT_EQ(Stored(2), L"C:\\b.lua");
  EXPECT_EQ(Stored(3), L"");
}

TEST_F(RecentFilesTest, FiveFilesKeepTheLastFourNewestFirst) {
  for (const wchar_t* path : {L"A", L"B", L"C", L"D", L"E"}) AddRecentFile(path);
  AddRecentFile(L"C");
  EXPECT_EQ((std::vector<std::wstring>{Stored(1), Stored(2), Stored(3), Stored(4)}),
            (std::vector<std::wstring>{L"C", L"E", L"D", L"B"}));
  const auto part = RecentPart(main_.window());
  ASSERT_EQ(part.size(), 7u);
  EXPECT_EQ(part[1], (MenuEntry{CMD_RECENT_FILE_1, L"C"}));
  EXPECT_EQ(part[4], (MenuEntry{CMD_RECENT_FILE_4, L"B"}));
  EXPECT_EQ(part[5], (MenuEntry{CMD_RECENT_SEPARATOR, L""}));
}

TEST_F(RecentFilesTest, ListStopsAtTheFirstEmptyEntry) {
  WriteSetting(L"RecentDocs", L"File1", std::wstring(L"X"));
  WriteSetting(L"RecentDocs", L"File3", std::wstring(L"Z"));
  RefreshRecentFilesMenu();
  EXPECT_EQ(RecentPart(main_.window()),
            (std::vector<MenuEntry>{
                {0, L""}, {CMD_RECENT_FILE_1, L"X"}, {CMD_RECENT_SEPARATOR, L""}, {CMD_EXIT, L"xE&xit"}}));
}

TEST_F(RecentFilesTest, OpeningAnEntryLoadsItIntoANewPageAndMovesItUp) {
  const std::wstring first = folder_.File(L"first.lua");
  const std::wstring second = folder_.File(L"second.lua");
  WriteFileBytes(first, std::string("function One()\n"));
  WriteFileBytes(second, std::string("x = 2\n"));
  AddRecentFile(first);
  AddRecentFile(second);

  OpenRecentFile(2);
  ASSERT_EQ(TabCount(), 1);
  ASSERT_NE(CurrentPage(), nullptr);
  EXPECT_EQ(CurrentPage()->path, first);
  EXPECT_EQ(Stored(1), first);
  EXPECT_EQ(Stored(2), second);
}

TEST_F(RecentFilesTest, OpeningAnEmptyOrOutOfRangeEntryDoesNothing) {
  AddRecentFile(L"C:\\only.lua");
  OpenRecentFile(2);
  OpenRecentFile(0);
  OpenRecentFile(5);
  EXPECT_EQ(TabCount(), 0);
}

TEST(SetOrInsertMenuItemTest, UpdatesInPlaceOrInsertsBeforeTheGivenItem) {
  UniqueMenu menu(::CreatePopupMenu());
  ::AppendMenuW(menu.get(), MF_STRING | MF_GRAYED, 10, L"ten");
  ::AppendMenuW(menu.get(), MF_STRING, 20, L"twenty");

  SetOrInsertMenuItem(menu.get(), 15, std::wstring(L"fifteen"), 20, true);
  SetOrInsertMenuItem(menu.get(), 30, std::nullopt, 99, false);  // no item 99: goes to the end
  SetOrInsertMenuItem(menu.get(), 10, std::wstring(L"TEN"), 20, false);
  EXPECT_EQ(Entries(menu.get()), (std::vector<MenuEntry>{{10, L"TEN"}, {15, L"fifteen"}, {20, L"twenty"}, {30, L""}}));
  EXPECT_EQ(::GetMenuState(menu.get(), 10, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
  EXPECT_EQ(::GetMenuState(menu.get(), 15, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
}

}  // namespace
