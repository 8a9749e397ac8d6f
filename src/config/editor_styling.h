// Configures an editor window from the settings: lexer, keywords, colours,
// font, tab width and line-number margin.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

struct StylingSwitches {
  bool autoCompleteEnabled = true;
  bool lineNumbersEnabled = true;
  bool functionTracingEnabled = false;
};
// Set each time an editor is styled.
StylingSwitches& Styling();

// A colour written as three decimal numbers (red first); none when the value
// does not hold exactly three pieces.
std::optional<COLORREF> ParseColour(std::wstring_view value);

// Width in pixels of margin 0 for the given line count and digit width.
int LineNumberMarginWidth(long long lineCount, int digitWidth);

bool ApplyEditorSettings(HWND editor);
COLORREF ReadStyleColour(const wchar_t* section, const wchar_t* name, bool background);
void UpdateLineNumberMargin(HWND editor);
void ColouringOff();   // F8, current page
void ColouringOn();    // F9, current page
