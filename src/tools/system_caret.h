// The system caret of an editor, which screen readers follow and keyboard
// context menus open at.
#pragma once

#include "base/scintilla_editor.h"

// The editor moves its system caret along when keys move the caret, but not
// when a program selects or jumps (a search, Go To Line): this puts it at the
// caret again. Only a focused editor has a system caret.
void PlaceSystemCaret(Editor& editor);
