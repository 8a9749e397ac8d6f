// Every WM_COMMAND of the main window goes through one table that maps a
// command id (or a range of them) to the handler that does the work.
#pragma once

#include <windows.h>

#include <optional>

struct Command {
  UINT id;            // low word of wParam
  UINT notifyCode;    // high word of wParam
  LPARAM lParam;      // 0 for menus and keys; the tab selector of the Save commands
};

// The handler's result, or none when the id is not in the table.
std::optional<LRESULT> DispatchCommand(const Command& command);
