// Appends a command item, or a separator when no text is given, to a popup
// menu: enabled, or greyed and disabled.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

void AppendMenuItem(HMENU menu, UINT commandId, bool enabled, const std::optional<std::wstring>& text);
