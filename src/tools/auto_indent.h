// A new line starts with the indentation of the line above.
#pragma once

#include "base/scintilla_editor.h"

// Called with each character added to the current page's editor: after the
// end-of-line character of the editor's mode (a line feed in CR LF and LF
// mode, a carriage return in CR mode), gives the caret's line the indentation
// of the line above, keeping the selection on the same text.
void AutoIndent(Editor& editor, int character);

// Where a selection position goes when a line's indentation, which ended at
// `before`, is changed to end at `after`.
Scintilla::Position PositionAfterReindent(Scintilla::Position position, Scintilla::Position before,
                                          Scintilla::Position after);
