#include "support/menu_items.h"

#include <gtest/gtest.h>

MenuItem Separator(UINT id) { return {id, std::wstring(), 0, true}; }

std::vector<MenuItem> MenuItems(HMENU menu) {
  std::vector<MenuItem> items;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[300] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = 300;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) {
      ADD_FAILURE() << "no item at position " << i;
      continue;
    }
    const bool separator = (info.fType & MFT_SEPARATOR) != 0;
    // A popup's identifier is its menu handle where the call reports one.
    const UINT id = info.hSubMenu ? 0 : info.wID;
    // A separator's state shows nowhere (the resource compiler greys them).
    if (separator)
      items.push_back(Separator(id));
    else
      items.push_back({id, std::wstring(text), info.fState, false});
  }
  return items;
}

void PrintTo(const MenuItem& item, std::ostream* out) {
  *out << "{" << item.id << ", " << ::testing::PrintToString(item.text) << ", state " << item.state
       << (item.separator ? ", separator}" : "}");
}
