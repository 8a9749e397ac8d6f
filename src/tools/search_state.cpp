#include "tools/search_state.h"

SearchState& FindState() {
  static SearchState state;
  return state;
}

SearchState& ReplaceState() {
  static SearchState state;
  return state;
}
