#include "support/menu_items.h"

#include <gtest/gtest.h>

std::optional<MenuEntry> MenuEntryAt(HMENU menu, int position) {
  wchar_t text[512] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
  info.dwTypeData = text;
  info.cch = 512;
  if (!::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) return std::nullopt;
  return MenuEntry{info.wID, text, info.fState, info.hSubMenu, (info.fType & MFT_SEPARATOR) != 0};
}

MenuItem Separator(UINT id) { return {id, std::wstring(), 0, true}; }

std::vector<MenuItem> MenuItems(HMENU menu) {
  std::vector<MenuItem> items;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const std::optional<MenuEntry> entry = MenuEntryAt(menu, i);
    if (!entry) {
      ADD_FAILURE() << "no item at position " << i;
      continue;
    }
    // A popup's identifier is its menu handle where the call reports one.
    const UINT id = entry->submenu ? 0 : entry->id;
    // A separator's state shows nowhere (the resource compiler greys them).
    if (entry->separator)
      items.push_back(Separator(id));
    else
      items.push_back({id, entry->text, entry->state, false});
  }
  return items;
}

void PrintTo(const MenuItem& item, std::ostream* out) {
  *out << "{" << item.id << ", " << ::testing::PrintToString(item.text) << ", state " << item.state
       << (item.separator ? ", separator}" : "}");
}
