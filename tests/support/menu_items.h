// The items of a menu as a test reads them: each as the menu holds it, with
// its popup, and as a test compares them: command, text and state, one entry
// a position.
#pragma once

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// One item as the menu holds it.
struct MenuEntry {
  UINT id = 0;  // as the menu reports it, also for a popup
  std::wstring text;
  UINT state = 0;
  HMENU submenu = nullptr;  // a popup's menu
  bool separator = false;
};

// The item at the position, or none when the menu has no item there.
std::optional<MenuEntry> MenuEntryAt(HMENU menu, int position);

struct MenuItem {
  UINT id = 0;
  std::wstring text;  // empty for a separator
  UINT state = 0;     // MFS_CHECKED, MFS_GRAYED and the others; 0 for a separator
  bool separator = false;
  bool operator==(const MenuItem&) const = default;
};

// A separator with the given command (0 for the resource's own separators).
MenuItem Separator(UINT id = 0);

// Every item of the menu, by position; a popup's item has its text and no command.
std::vector<MenuItem> MenuItems(HMENU menu);

// For readable failure messages.
void PrintTo(const MenuItem& item, std::ostream* out);
