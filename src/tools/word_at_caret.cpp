#include "tools/word_at_caret.h"

#include "base/process_state.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::optional<std::string> WordInLine(std::string_view line, size_t column, bool caretAtDocumentStart) {
  if (column > line.size()) column = line.size();
  size_t start = 0;
  if (caretAtDocumentStart) {
    start = column;
  } else {
    for (size_t i = column + 1; i-- > 0;) {
      if (i < line.size() && IsBlank(line[i])) {
        start = i + 1;
        break;
      }
    }
  }
  size_t end = column;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != '(') ++end;
  if (end <= start) return std::nullopt;
  return std::string(line.substr(start, end - start));
}

std::optional<std::string> WordAtCaret(Editor& editor) {
  if (IsClosing()) return std::nullopt;
  const Scintilla::Position length = editor.GetCurLine(0, nullptr);
  if (length + 1 <= 1) return std::nullopt;
  std::string line(static_cast<size_t>(length) + 1, '\0');
  editor.GetCurLine(length + 1, line.data());
  line.resize(static_cast<size_t>(length));
  const Scintilla::Position caret = editor.CurrentPos();
  const Scintilla::Position column = caret - editor.PositionFromLine(editor.LineFromPosition(caret));
  return WordInLine(line, static_cast<size_t>(column), caret == 0);
}
