// Every WM_COMMAND of the main window goes through one table that maps a
// command id (or a range of them) to the handler that does the work.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

struct Command {
  UINT id;          // low word of wParam
  UINT notifyCode;  // high word of wParam
  LPARAM lParam;    // 0 for menus and keys; the tab selector of the Save commands
};

using CommandHandler = LRESULT (*)(const Command&);

// Commands first to last (inclusive) go to the handler.
struct CommandRow {
  UINT first;
  UINT last;
  CommandHandler handler;
};

// The rows of each subsystem's commands, one table each; the shell's own
// (files, pages, editing, panes) are in command_table.cpp.
std::span<const CommandRow> ShellCommandRows();

// The handler's result, or none when the id is in no table.
std::optional<LRESULT> DispatchCommand(const Command& command);
