// Configures an editor window from the settings: lexer, keywords, colours,
// font, tab width and line-number margin.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/scintilla_editor.h"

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

// The fixed keyword sets 0 to 3 of the Lua lexer: words each followed by a
// space (set 0 without the last one).
const std::array<std::string, 4>& LuaKeywordSets();

// Keyword set 4, the names of the script API functions, comes from the API
// database. Its owner installs a source that returns the list while one is
// loaded (each name followed by one space) and none otherwise; without a
// source, set 4 is not sent. An empty source removes it.
using ApiKeywordSource = std::function<std::optional<std::string>()>;
void SetApiKeywordSource(ApiKeywordSource source);

bool ApplyEditorSettings(Editor& editor);
COLORREF ReadStyleColour(const wchar_t* section, const wchar_t* name, bool background);
void SetBaseStyle(const std::wstring& fontName, Editor& editor, int style, COLORREF foreground, COLORREF background,
                  int size);
void UpdateLineNumberMargin(Editor& editor);
// F8 and F9: the colouring of one editor off and on, leaving the settings as
// they are.
void ColouringOff(Editor& editor);
void ColouringOn(Editor& editor);
