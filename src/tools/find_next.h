// The one search of the editing tools, on the editor's target search: whole
// word, match case, wrap around, upwards, and a range for Replace in
// Selection.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/scintilla_editor.h"
#include "tools/search_state.h"

// Searches from the selection (downwards from its end, upwards from its
// start), or within the state's range when its end is above 0, and selects
// the match, opening folded lines. Returns the match's position, or -1 with
// the selection unchanged. An empty find text finds nothing: a zero-length
// match would only ever find the caret again.
Scintilla::Position FindNext(Editor& editor, const SearchState& state);

// The search flags of a state (never regular expressions).
Scintilla::FindOption SearchFlagsOf(const SearchState& state);

// Searches the target from start to end (backwards when start is after end)
// for text with the editor's present search flags. The match's start, or -1;
// the target then holds the match.
Scintilla::Position SearchBetween(Editor& editor, std::string_view text, Scintilla::Position start,
                                  Scintilla::Position end);

// Opens the folded lines of a match, so that it can be seen.
void RevealLines(Editor& editor, Scintilla::Position start, Scintilla::Position end);

// "Cannot find '<text>'", owned by the window the search was started from.
void ShowNotFound(HWND owner, std::wstring_view findText);
