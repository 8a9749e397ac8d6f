// The word around the caret, for the help index and the Insert Function
// dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/scintilla_editor.h"

// The word in `line` (the caret's line with its line end) around `column`:
// from just after the last tab or space at or before the column (the line's
// start when there is none; the column itself when the caret is at the start
// of the document) to the first tab, space or "(" at or after the column.
// None when that is empty.
std::optional<std::string> WordInLine(std::string_view line, size_t column, bool caretAtDocumentStart);

// The word around the editor's caret, as 8-bit text; none when there is none.
std::optional<std::string> WordAtCaret(Editor& editor);
