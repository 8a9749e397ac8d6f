// The Output pane's context menu: Clear All, Pause or Resume, and Copy, which
// is greyed while nothing is selected. The chosen command reaches the main
// window's command table as a WM_COMMAND.
#pragma once

#include <windows.h>

#include <functional>

#include "base/handles.h"

// The menu for the pane's state: paused or not, a selection or none.
UniqueMenu BuildOutputContextMenu(bool paused, bool hasSelection);

// Shows the menu at the screen point (the mouse, the pane's corner or its
// caret), owned by the window the pane belongs to.
void ShowOutputContextMenu(POINT screenPoint);

// Tests: shows the menu in place of the system's popup, given the menu, the
// screen point and the owner; it may send the owner a command as a choice
// would. An empty one restores the system's popup; the previous is returned.
using OutputMenuTracker = std::function<void(HMENU menu, POINT screenPoint, HWND owner)>;
OutputMenuTracker SetOutputMenuTracker(OutputMenuTracker tracker);
