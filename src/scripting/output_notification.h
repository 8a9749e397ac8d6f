// UI Automation notifications: a line the editor writes to the Output pane is
// also handed to the screen reader as a notification of the pane, so that the
// outcome of a save is spoken while the focus stays in the script. The system
// offers these from Windows 10 (1709) on; the functions are looked up at run
// time, and where they are missing nothing happens.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// On the window's thread.
void RaiseOutputNotification(HWND window, std::wstring_view text);

// Tests: the library the functions are looked up in (a bare name is looked
// for in the system folder only; a full path is loaded as it is). The next
// notification looks again; the previous name is returned.
std::wstring SetNotificationLibrary(std::wstring name);
