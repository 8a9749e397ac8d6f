// F6 and Shift+F6: the keyboard focus goes round the panes of the main
// window, the current editor, the function list and the Output pane.
#pragma once

void CyclePaneFocus(bool backwards);
