// What the Find and Replace dialogs and F3 search for. Two states live for the
// whole run: the Find state (Find dialog, F3, Shift+F3) and the Replace state.
#pragma once

#include <cstdint>
#include <string>

struct SearchState {
  std::wstring findText;          // at most 259 characters
  std::string replacementText;    // ANSI bytes, Replace state only
  int32_t wholeWord = 0;
  int32_t matchCase = 0;
  int32_t wrapAround = 0;
  int32_t searchUpwards = 0;
  int32_t rangeStart = 0;         // a range end above 0 restricts the search to the range
  int32_t rangeEnd = 0;
};

SearchState& FindState();
SearchState& ReplaceState();
