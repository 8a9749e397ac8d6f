// The Output pane's own commands: Clear All, Pause and Resume. (Its Copy is
// the shell's Copy command, which acts on the pane while it has the focus.)
#pragma once

#include <span>

#include "app/command_table.h"

std::span<const CommandRow> OutputCommandRows();
