// The commands of the script API assistance: the Insert Function dialog and
// the constant list.
#pragma once

#include <span>

#include "app/command_table.h"

std::span<const CommandRow> ApiCommandRows();
