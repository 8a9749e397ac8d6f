#include "tools/replace_all.h"

#include <algorithm>
#include <string>

#include "base/process_state.h"
#include "base/text_helpers.h"
#include "tools/find_next.h"

using Scintilla::Position;

namespace {

// Where the run stands. Downwards, the text before `cursor` has been dealt
// with; upwards, the text after it. Once the search has wrapped, it stops at
// `fence`, the edge of the text the run replaced before wrapping, so it never
// comes back into that text.
struct Run {
  bool upwards = false;
  bool inRange = false;
  bool wrapped = false;
  Position cursor = 0;
  Position rangeEnd = 0;
  Position fence = -1;  // none until the first replacement before wrapping
};

// The far end of the next search.
Position Bound(Editor& editor, const Run& run) {
  if (run.inRange) return run.rangeEnd;
  if (run.upwards) return run.wrapped && run.fence >= 0 ? run.fence : 0;
  return run.wrapped && run.fence >= 0 ? run.fence : editor.Length();
}

}  // namespace

int ReplaceAll(Editor& editor, const SearchState& state, std::string_view replacement) {
  if (IsClosing() || !editor) return 0;
  const std::string text = AnsiFromWide(state.findText);
  if (text.empty()) return 0;

  const Position length = editor.Length();
  Run run;
  run.inRange = state.rangeEnd > 0;
  run.upwards = state.searchUpwards != 0 && !run.inRange;
  if (run.inRange) {
    run.cursor = std::clamp<Position>(state.rangeStart, 0, length);
    run.rangeEnd = std::clamp<Position>(state.rangeEnd, run.cursor, length);
  } else {
    run.cursor = run.upwards ? editor.SelectionStart() : editor.SelectionEnd();
  }
  const bool mayWrap = state.wrapAround != 0 && !run.inRange;
  const auto replacementLength = static_cast<Position>(replacement.size());

  editor.SetSearchFlags(SearchFlagsOf(state));
  editor.BeginUndoAction();
  int replaced = 0;
  Position lastEnd = -1;
  for (;;) {
    if (SearchBetween(editor, text, run.cursor, Bound(editor, run)) < 0) {
      if (!mayWrap || run.wrapped) break;
      run.wrapped = true;
      run.cursor = run.upwards ? editor.Length() : 0;
      continue;
    }
    const Position matchStart = editor.TargetStart();
    const Position matchEnd = editor.TargetEnd();
    RevealLines(editor, matchStart, matchEnd);
    editor.ReplaceTarget(replacementLength, replacement.data());
    const Position delta = replacementLength - (matchEnd - matchStart);
    ++replaced;
    lastEnd = matchStart + replacementLength;

    if (run.inRange) run.rangeEnd += delta;
    if (run.fence < 0 && !run.wrapped) {
      // The first replacement marks where the search stops once it has
      // wrapped: the far edge of the text this run replaces before wrapping.
      run.fence = run.upwards ? lastEnd : matchStart;
    } else if (run.fence >= 0 && matchStart < run.fence) {
      run.fence += delta;  // the edge moves with the text before it
    }
    run.cursor = run.upwards ? matchStart : lastEnd;
  }
  editor.EndUndoAction();

  if (replaced > 0) editor.SetSel(lastEnd, lastEnd);
  return replaced;
}
