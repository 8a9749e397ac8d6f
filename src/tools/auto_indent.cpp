#include "tools/auto_indent.h"

#include "base/process_state.h"

using Scintilla::EndOfLine;
using Scintilla::Position;

namespace {
bool EndsALine(EndOfLine mode, int character) {
  switch (mode) {
    case EndOfLine::CrLf:
    case EndOfLine::Lf:
      return character == '\n';
    case EndOfLine::Cr:
      return character == '\r';
  }
  return false;
}
}  // namespace

Position PositionAfterReindent(Position position, Position before, Position after) {
  const Position delta = after - before;
  if (after > before) return position >= before ? position + delta : position;
  if (after < before) {
    if (position >= before) return position + delta;
    if (position >= after) return after;
  }
  return position;
}

void AutoIndent(Editor& editor, int character) {
  if (IsClosing() || !editor) return;
  if (!EndsALine(editor.EOLMode(), character)) return;
  const Scintilla::Line line = editor.LineFromPosition(editor.CurrentPos());
  if (line < 0) return;
  const int indentation = line > 0 ? editor.LineIndentation(line - 1) : 0;
  if (indentation == 0) return;

  const Position selectionStart = editor.SelectionStart();
  const Position selectionEnd = editor.SelectionEnd();
  const Position before = editor.LineIndentPosition(line);
  editor.SetLineIndentation(line, indentation);
  const Position after = editor.LineIndentPosition(line);
  editor.SetSel(PositionAfterReindent(selectionStart, before, after),
                PositionAfterReindent(selectionEnd, before, after));
}
