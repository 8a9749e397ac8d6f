// The rules of the Options dialog that need no window: the choices of a
// colour drop-down, how a cell's text is read as a colour and which choice it
// opens on, the text a row shows, and the value written back for it.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/settings_store.h"
#include "config/text_table.h"

struct NamedColour {
  TextId name;
  COLORREF colour;
};

// The sixteen named colours, in the order of the drop-down.
std::span<const NamedColour> NamedColours();
// The seventeenth choice, "Custom...", whose colour is the row's own.
inline constexpr int kCustomColourChoice = 16;
inline constexpr int kColourChoiceCount = 17;
// The current text of a choice (0 to 16).
const std::wstring& ColourChoiceName(int choice);

// The colour of a cell's text: split at commas, empty pieces skipped, the
// first three pieces read as decimal numbers (low 8 bits each, red first).
// None when the text holds fewer than three.
std::optional<COLORREF> CellColour(std::wstring_view text);
// The named colour (0 to 15) equal to a colour, or none.
std::optional<int> NamedColourIndex(COLORREF colour);
// A colour as a cell and the settings file hold it: "%d,%d,%d", red first.
std::wstring ColourCellText(COLORREF colour);

// Whether a colour key names a background ("... Background").
bool IsBackgroundKey(std::wstring_view key);
// The colour a style without a colour of its own is painted in: the editors'
// "FontColor Background" or "FontColor Foreground" from the file, else the
// system's window or window-text colour.
COLORREF UncolouredStyleColour(const std::wstring& settingsFile, bool background);

// Which choice a colour drop-down opens on for a cell, and the colour that
// becomes the row's "Custom..." colour when none of the named ones fits.
struct ColourSelection {
  int choice;
  std::optional<COLORREF> customColour;
};
// `withoutNumbers` is the colour taken for a text that holds fewer than three
// numbers (an empty value: the colour the editor paints such a style in).
ColourSelection SelectionForCell(std::wstring_view text, COLORREF withoutNumbers);

// The value a row shows when the dialog opens: the stored one, or the
// table's default when nothing is stored.
std::wstring ShownValue(const SettingDef& row, const std::wstring& stored);
// The value written for a row on OK: one trailing line feed or carriage
// return is dropped from a value longer than one character.
std::wstring ValueToWrite(std::wstring value);
