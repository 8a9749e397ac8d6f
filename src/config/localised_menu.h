// Builds the displayed menu bar from the placeholder menu resource, with the
// texts of the text table.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "config/text_table.h"

// The text row for a popup placeholder ("xFile" ...), compared exactly.
std::optional<TextId> PopupTextFor(std::wstring_view placeholder);
// The text row for a menu command; none for commands the menu bar leaves out.
std::optional<TextId> CommandTextFor(UINT commandId);

// Fills an empty destination menu from a source menu.
void BuildLocalisedMenu(HMENU destination, HMENU source, bool signingEnabled);
