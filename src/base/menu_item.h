// Building menu items: appending to a popup menu, updating an item in place
// or inserting it, and the text rules of menu items.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// Appends a command item, or a separator when no text is given: enabled, or
// greyed and disabled.
void AppendMenuItem(HMENU menu, UINT commandId, bool enabled, const std::optional<std::wstring>& text);

// Updates the item with the command identifier (in the menu or its submenus)
// to the text and check state, or inserts it before the item `before` (at the
// end when there is none), as a separator when there is no text.
void SetOrInsertMenuItem(HMENU menu, UINT id, const std::optional<std::wstring>& text, UINT before, bool checked);
bool HasMenuItem(HMENU menu, UINT id);

// A name shown as it is in a menu item: every '&' doubled, so that a file
// called "a&b.lua" neither loses its '&' nor gains a false mnemonic.
std::wstring MenuLiteral(std::wstring_view text);
