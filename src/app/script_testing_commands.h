// The commands of script testing and packaging: call the chosen function in
// test-client mode (Ctrl+R), Reload Script (F5), Encrypt Script (Ctrl+E) and
// Sign Script.
#pragma once

#include <span>

#include "app/command_table.h"

std::span<const CommandRow> ScriptTestingCommandRows();
