#include "tools/search_state.h"

#include "base/text_helpers.h"

SearchState& FindState() {
  static SearchState state;
  return state;
}

SearchState& ReplaceState() {
  static SearchState state;
  return state;
}

bool TakeFindText(SearchState& state, std::wstring_view typed) {
  if (typed.size() > kSearchTextLimit) return false;
  state.findText = typed;
  return true;
}

bool TakeReplacementText(SearchState& state, std::wstring_view typed) {
  std::string bytes = AnsiFromWide(typed);
  if (bytes.size() > kSearchTextLimit) return false;
  state.replacementText = std::move(bytes);
  return true;
}
