// What the Find and Replace dialogs and F3 search for. Two states live for the
// whole run: the Find state (Find dialog, F3, Shift+F3) and the Replace state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Room for a text of the state, its terminator not counted.
inline constexpr size_t kSearchTextLimit = 259;

struct SearchState {
  std::wstring findText;        // at most kSearchTextLimit characters
  std::string replacementText;  // ANSI bytes, at most kSearchTextLimit; Replace state only
  int32_t wholeWord = 0;
  int32_t matchCase = 0;
  int32_t wrapAround = 0;
  int32_t searchUpwards = 0;
  int32_t rangeStart = 0;  // a range end above 0 restricts the search to the range
  int32_t rangeEnd = 0;
};

SearchState& FindState();
SearchState& ReplaceState();

// Takes a typed text over when it fits; a longer one leaves the state's text
// as it was. True when it was taken.
bool TakeFindText(SearchState& state, std::wstring_view typed);
// The same for the replacement text, measured in ANSI bytes.
bool TakeReplacementText(SearchState& state, std::wstring_view typed);
