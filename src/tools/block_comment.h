// Ctrl+Q: the selected lines commented out with "--! ", or back in.
#pragma once

#include "base/scintilla_editor.h"

inline constexpr char kBlockCommentMarker[] = "--! ";

// Toggles each line of the selection on its own: a line that starts with the
// marker loses it, any other line gets it at its very start. A selection that
// ends at the start of a line leaves that line alone. One undo step.
void ToggleBlockComment(Editor& editor);
