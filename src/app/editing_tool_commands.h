// The commands of the editing tools: Find, Find Next and Previous, Replace,
// Go To Line, Block Comment, and the context menu at the caret (Shift+F10).
#pragma once

#include <span>

#include "app/command_table.h"

std::span<const CommandRow> EditingToolCommandRows();
