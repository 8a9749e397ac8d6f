// Copy (Ctrl+C, and the Output pane's Copy): with nothing selected, the caret
// line is copied.
#pragma once

void CopyCommand();
