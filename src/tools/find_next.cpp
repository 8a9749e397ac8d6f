#include "tools/find_next.h"

#include <algorithm>

#include "base/message_box.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "base/text_helpers.h"
#include "config/text_table.h"
#include "tools/system_caret.h"

using Scintilla::FindOption;
using Scintilla::Position;

FindOption SearchFlagsOf(const SearchState& state) {
  FindOption flags = FindOption::None;
  if (state.matchCase) flags = flags | FindOption::MatchCase;
  if (state.wholeWord) flags = flags | FindOption::WholeWord;
  return flags;
}

Position SearchBetween(Editor& editor, std::string_view text, Position start, Position end) {
  editor.SetTargetRange(start, end);
  const Position found = editor.SearchInTarget(static_cast<Position>(text.size()), text.data());
  return found < 0 ? -1 : found;
}

void RevealLines(Editor& editor, Position start, Position end) {
  const Scintilla::Line last = editor.LineFromPosition(end);
  for (Scintilla::Line line = editor.LineFromPosition(start); line <= last; ++line) editor.EnsureVisible(line);
}

Position FindNext(Editor& editor, const SearchState& state) {
  if (IsClosing() || !editor) return -1;
  const std::string text = AnsiFromWide(state.findText);
  if (text.empty()) return -1;

  const Position length = editor.Length();
  const bool inRange = state.rangeEnd > 0;
  const bool upwards = state.searchUpwards != 0;
  Position start = 0;
  Position end = 0;
  if (inRange) {
    start = std::clamp<Position>(state.rangeStart, 0, length);
    end = std::clamp<Position>(state.rangeEnd, 0, length);
  } else if (upwards) {
    start = editor.SelectionStart();
    end = 0;
  } else {
    start = editor.SelectionEnd();
    end = length;
  }

  editor.SetSearchFlags(SearchFlagsOf(state));
  Position found = SearchBetween(editor, text, start, end);
  if (found < 0 && state.wrapAround && !inRange) {
    found = upwards ? SearchBetween(editor, text, length, 0) : SearchBetween(editor, text, 0, length);
  }
  if (found < 0) return -1;

  const Position matchStart = editor.TargetStart();
  const Position matchEnd = editor.TargetEnd();
  RevealLines(editor, matchStart, matchEnd);
  editor.SetSel(matchStart, matchEnd);
  PlaceSystemCaret(editor);
  return found;
}

void ShowNotFound(HWND owner, std::wstring_view findText) {
  const std::wstring& format = Text(TextId::IDS_FIND_NOTFOUND);
  // A translated text with the wrong placeholders is still shown.
  const std::wstring message = FormatWide(format, findText).value_or(format);
  ShowMessageBox(owner, message, Text(TextId::APP_NAME), MB_ICONINFORMATION);
}
