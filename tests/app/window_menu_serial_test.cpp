#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/window_menu.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "support/main_window_fixture.h"
#include "support/menu_items.h"

namespace {

class WindowMenuTest : public MainWindowFixture {
 protected:
  // The items of the menu bar's "&Window" popup, found by its text rather than
  // by the position the refresh itself relies on.
  std::vector<MenuItem> WindowMenuItems() const {
    HMENU bar = ::GetMenu(window());
    const std::vector<MenuItem> popups = MenuItems(bar);
    for (size_t i = 0; i < popups.size(); ++i) {
      if (popups[i].text == L"&Window") return MenuItems(::GetSubMenu(bar, static_cast<int>(i)));
    }
    ADD_FAILURE() << "the menu bar has no Window menu";
    return {};
  }
};

TEST_F(WindowMenuTest, ListsThePageTheWindowStartsWith) {
  EXPECT_EQ(WindowMenuItems(), (std::vector<MenuItem>{{CMD_WINDOW_FIRST, L"&0 Untitled", MFS_CHECKED}}));
}

TEST_F(WindowMenuTest, ListsTheTabsInOrderWithTheCurrentOneChecked) {
  // Tab 0 is the Untitled page the window starts with.
  AddPage(folder().File(L"one.lua"));
  AddPage();
  AddPage(folder().File(L"three.lua"));
  SelectTab(2);
  RefreshWindowMenu();
  EXPECT_EQ(WindowMenuItems(), (std::vector<MenuItem>{{CMD_WINDOW_FIRST, L"&0 Untitled"},
                                                      {CMD_WINDOW_FIRST + 1, L"&1 one.lua"},
                                                      {CMD_WINDOW_FIRST + 2, L"&2 Untitled", MFS_CHECKED},
                                                      {CMD_WINDOW_FIRST + 3, L"&3 three.lua"}}));

  // The first tab goes away: the menu is rebuilt, not added to.
  DiscardPage(0);
  Pages().currentTab = 1;
  RefreshWindowMenu();
  EXPECT_EQ(WindowMenuItems(), (std::vector<MenuItem>{{CMD_WINDOW_FIRST, L"&0 one.lua"},
                                                      {CMD_WINDOW_FIRST + 1, L"&1 Untitled", MFS_CHECKED},
                                                      {CMD_WINDOW_FIRST + 2, L"&2 three.lua"}}));
}

TEST_F(WindowMenuTest, NoTabsLeaveItEmpty) {
  RefreshWindowMenu();
  ASSERT_EQ(WindowMenuItems(), (std::vector<MenuItem>{{CMD_WINDOW_FIRST, L"&0 Untitled", MFS_CHECKED}}));
  // No command leaves the window without a page; the refresh still copes.
  DiscardPage(0);
  Pages().currentTab = -1;
  RefreshWindowMenu();
  EXPECT_TRUE(WindowMenuItems().empty());
}

TEST_F(WindowMenuTest, TabsBeyondTheCommandRangeAreNotListed) {
  const int listed = CMD_WINDOW_LAST - CMD_WINDOW_FIRST + 1;
  ASSERT_EQ(TabCount(), 1);  // the window's own Untitled page
  for (int i = 1; i <= listed + 1; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"t");
    ::SendMessageW(Pages().tabControl, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  ASSERT_EQ(TabCount(), listed + 2);
  RefreshWindowMenu();
  const auto items = WindowMenuItems();
  ASSERT_EQ(items.size(), static_cast<size_t>(listed));
  EXPECT_EQ(items.back().id, static_cast<UINT>(CMD_WINDOW_LAST));
  EXPECT_EQ(items.back().text, std::to_wstring(listed - 1) + L" t");  // past the mnemonics
  while (TabCount() > 1) ::SendMessageW(Pages().tabControl, TCM_DELETEITEM, 1, 0);
}

}  // namespace
