// The items of a menu as a test compares them: command, text and state, one
// entry a position.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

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
