// Where the pages live: the window that owns their editors and the tab
// control that lists them, the rectangle new editors take, and the two tab
// indices the page commands work on. The shell fills it in when it creates
// its children and keeps `layoutRect` current on every layout.
#pragma once

#include <windows.h>

struct PageHost {
  HWND owner = nullptr;  // the main window: parent of the editors, owner of every prompt
  HWND tabControl = nullptr;
  RECT layoutRect{};  // the editor area; left is 0, so right is its width
  int currentTab = -1;
  int menuTab = -1;  // the tab last right-clicked, or the one Close is about to close
};

PageHost& Pages();
