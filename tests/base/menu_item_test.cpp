#include "base/menu_item.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "base/handles.h"

namespace {

struct MenuItemCase {
  const char* label;
  UINT commandId;
  bool enabled;
  std::optional<std::wstring> text;
  UINT expectedType;
  UINT expectedId;
  bool expectedGreyed;
};

void PrintTo(const MenuItemCase& item, std::ostream* out) { *out << item.label; }

const MenuItemCase kMenuItemCases[] = {
    {"enabled", 40014, true, L"&Save\tCtrl+S", MFT_STRING, 40014, false},
    {"greyed", 40200, false, L"Close all but this", MFT_STRING, 40200, true},
    {"separator", 40300, true, std::nullopt, MFT_SEPARATOR, 0, false},
    // The text arrives formatted; a percent sign in it is shown as it is.
    {"percent", 40201, true, L"100% done", MFT_STRING, 40201, false},
};

class AppendMenuItemTest : public testing::TestWithParam<MenuItemCase> {};

TEST_P(AppendMenuItemTest, ItemReadsBackAsAppended) {
  const MenuItemCase& item = GetParam();
  UniqueMenu menu(::CreatePopupMenu());
  ASSERT_TRUE(menu);
  AppendMenuItem(menu.get(), item.commandId, item.enabled, item.text);
  ASSERT_EQ(::GetMenuItemCount(menu.get()), 1);

  wchar_t text[64] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING;
  info.dwTypeData = text;
  info.cch = static_cast<UINT>(std::size(text));
  ASSERT_TRUE(::GetMenuItemInfoW(menu.get(), 0, TRUE, &info));

  EXPECT_EQ(info.fType & (MFT_STRING | MFT_SEPARATOR), item.expectedType);
  EXPECT_EQ(info.wID, item.expectedId);
  EXPECT_EQ(std::wstring(text), item.text.value_or(L""));
  if (item.text) {
    const UINT state = ::GetMenuState(menu.get(), 0, MF_BYPOSITION);
    EXPECT_EQ((state & MF_GRAYED) != 0, item.expectedGreyed);
    EXPECT_EQ((state & MF_DISABLED) != 0, item.expectedGreyed);
  }
}

INSTANTIATE_TEST_SUITE_P(Items, AppendMenuItemTest, testing::ValuesIn(kMenuItemCases),
                         [](const testing::TestParamInfo<MenuItemCase>& info) { return info.param.label; });

TEST(AppendMenuItem, ItemsFollowEachOtherInOrder) {
  UniqueMenu menu(::CreatePopupMenu());
  AppendMenuItem(menu.get(), 1, true, L"One");
  AppendMenuItem(menu.get(), 0, true, std::nullopt);
  AppendMenuItem(menu.get(), 2, false, L"Two");
  ASSERT_EQ(::GetMenuItemCount(menu.get()), 3);
  EXPECT_EQ(::GetMenuItemID(menu.get(), 0), 1u);
  EXPECT_TRUE(::GetMenuState(menu.get(), 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(::GetMenuItemID(menu.get(), 2), 2u);
}

}  // namespace
