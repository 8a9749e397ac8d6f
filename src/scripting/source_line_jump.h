// The jump from an Output pane line that names an open script, such as
// "C:\scripts\tool.lua(12): attempt to call a nil value", to that line of the
// script: a double click on the line, or Enter.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The number at the start of the text, up to the first ")" or the end: blanks
// and one sign may lead, digits follow, and anything else ends it; 0 without
// digits. Numbers beyond the int range stop at its ends.
int LineNumberBefore(std::wstring_view text);

struct SourceReference {
  int tab;
  int line;  // as written: 1 for the first line
};

// The target of a pane line, given the paths of the pages by tab (none for a
// page without one): looking from the last tab to the first, the first page
// whose full path occurs in the line, ignoring the case of ASCII letters, with
// "(" directly after the path's first occurrence. None when no page fits.
std::optional<SourceReference> FindSourceReference(std::wstring_view line,
                                                   std::span<const std::optional<std::wstring>> pathsByTab);

// Selects the pane line that holds the caret and, when it names an open
// script, brings that script's tab forward with the focus in its editor and
// the caret on that line.
void JumpToSourceLine(HWND pane);
