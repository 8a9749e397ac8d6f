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

// What an item of the source menu is.
enum class MenuItemKind { Popup, Separator, Command };

struct SourceMenuItem {
  MenuItemKind kind;
  std::wstring_view text;  // the placeholder text (used for popups only)
  UINT commandId;          // used for commands only
};

// What becomes of a source item: left out, or placed with the text of a row
// (a placed separator has no row).
struct MenuItemPlan {
  bool placed = false;
  std::optional<TextId> text;
};

// The decision for one source item, given what the destination holds so far.
// A separator is left out at the start of the destination and after another
// separator; Sign Script only appears with signingEnabled.
MenuItemPlan PlanMenuItem(const SourceMenuItem& item, bool destinationEmpty, bool lastPlacedIsSeparator,
                          bool signingEnabled);

// Fills an empty destination menu from a source menu.
void BuildLocalisedMenu(HMENU destination, HMENU source, bool signingEnabled);
