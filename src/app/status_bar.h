// The status bar: the caret's line, the current file's name and the typing
// mode.
#pragma once

// Rewrites the three parts for the current page (and the Window menu, which
// follows the same changes).
void UpdateStatusBar();
