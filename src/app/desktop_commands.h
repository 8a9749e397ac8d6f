// The commands of the Help and Tools menus that open the help, the About box
// and the Options dialog.
#pragma once

#include <span>

#include "app/command_table.h"

std::span<const CommandRow> DesktopCommandRows();
