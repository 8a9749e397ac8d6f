#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "config/recent_files.h"
#include "config/settings_store.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/test_main_window.h"
#include "support/temp_folder.h"

namespace {

struct WindowItem {
  UINT id;
  std::wstring text;
  bool checked;
  bool operator==(const WindowItem&) const = default;
};

std::vector<WindowItem> WindowMenuItems(HWND window) {
  HMENU menu = ::GetSubMenu(::GetMenu(window), 4);
  std::vector<WindowItem> items;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    wchar_t text[300] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 300;
    ::GetMenuItemInfoW(menu, i, TRUE, &info);
    items.push_back({info.wID, text, (info.fState & MFS_CHECKED) != 0});
  }
  return items;
}

class WindowMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPath_ = SettingsPath();
    SetSettingsPath(folder_.File(L"ScriptEditor.ini"));
  }
  void TearDown() override { SetSettingsPath(savedPath_); }

  TempFolder folder_;
  TestMainWindow main_;

 private:
  std::wstring savedPath_;
};

TEST_F(WindowMenuTest, ListsTheTabsInOrderWithTheCurrentOneChecked) {
  main_.AddPage({}, folder_.File(L"one.lua"));
  main_.AddPage();
  main_.AddPage({}, folder_.File(L"three.lua"));
  SelectTab(1);
  RefreshWindowMenu();
  EXPECT_EQ(WindowMenuItems(main_.window()), (std::vector<WindowItem>{{CMD_WINDOW_FIRST, L"0 one.lua", false},
                                                                      {CMD_WINDOW_FIRST + 1, L"1 Untitled", true},
                                                                      {CMD_WINDOW_FIRST + 2, L"2 three.lua", false}}));

  // The first tab goes away: the menu is rebuilt, not added to.
  EditorPage* first = PageOfTab(0);
  ::SendMessageW(Main().tabControl, TCM_DELETEITEM, 0, 0);
  ::DestroyWindow(first->editor);
  delete first;
  Main().currentTab = 0;
  RefreshWindowMenu();
  EXPECT_EQ(WindowMenuItems(main_.window()), (std::vector<WindowItem>{{CMD_WINDOW_FIRST, L"0 Untitled", true},
                                                                      {CMD_WINDOW_FIRST + 1, L"1 three.lua", false}}));
}

TEST_F(WindowMenuTest, NoTabsLeaveItEmpty) {
  RefreshWindowMenu();
  EXPECT_TRUE(WindowMenuItems(main_.window()).empty());
}

TEST_F(WindowMenuTest, TabsBeyondTheCommandRangeAreNotListed) {
  const int tabs = CMD_WINDOW_LAST - CMD_WINDOW_FIRST + 3;
  for (int i = 0; i < tabs; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"t");
    ::SendMessageW(Main().tabControl, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  RefreshWindowMenu();
  const auto items = WindowMenuItems(main_.window());
  ASSERT_EQ(items.size(), static_cast<size_t>(CMD_WINDOW_LAST - CMD_WINDOW_FIRST + 1));
  EXPECT_EQ(items.back().id, static_cast<UINT>(CMD_WINDOW_LAST));
  ::SendMessageW(Main().tabControl, TCM_DELETEALLITEMS, 0, 0);
}

}  // namespace
