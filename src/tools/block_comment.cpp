#include "tools/block_comment.h"

#include <string_view>

#include "base/process_state.h"

using Scintilla::Line;
using Scintilla::Position;

namespace {
constexpr std::string_view kMarker = kBlockCommentMarker;

bool StartsWithMarker(Editor& editor, Line line) {
  const Position start = editor.PositionFromLine(line);
  const Position end = editor.LineEndPosition(line);
  if (end - start < static_cast<Position>(kMarker.size())) return false;
  char head[kMarker.size() + 1] = {};
  Scintilla::TextRange range{};
  range.chrg.cpMin = static_cast<Scintilla::PositionCR>(start);
  range.chrg.cpMax = static_cast<Scintilla::PositionCR>(start + static_cast<Position>(kMarker.size()));
  range.lpstrText = head;
  editor.GetTextRange(&range);
  return std::string_view(head, kMarker.size()) == kMarker;
}
}  // namespace

void ToggleBlockComment(Editor& editor) {
  if (IsClosing() || !editor) return;
  const Position selectionStart = editor.SelectionStart();
  const Position selectionEnd = editor.SelectionEnd();
  const Line first = editor.LineFromPosition(selectionStart);
  Line last = editor.LineFromPosition(selectionEnd);
  if (last > first && selectionEnd == editor.PositionFromLine(last)) --last;

  editor.BeginUndoAction();
  for (Line line = first; line <= last; ++line) {
    const Position start = editor.PositionFromLine(line);
    if (StartsWithMarker(editor, line)) {
      editor.SetSel(start, start + static_cast<Position>(kMarker.size()));
      editor.ReplaceSel("");
    } else {
      editor.InsertText(start, kBlockCommentMarker);
    }
  }
  editor.EndUndoAction();
}
