// Replace All and Replace in Selection: every match replaced in one pass and
// one undo step.
#pragma once

#include <string_view>

#include "base/scintilla_editor.h"
#include "tools/search_state.h"

// Replaces the matches FindNext would find one after the other, starting
// from the selection (or, when the state's range end is above 0, within the
// range, whose end follows the replacements), and going on from the other end
// of the document once when wrap around is set. No search ever looks inside
// text already replaced by this run, so the run always ends, even when the
// replacement holds the find text. Returns how many were replaced; the caret
// is left after the last replacement.
int ReplaceAll(Editor& editor, const SearchState& state, std::string_view replacement);
