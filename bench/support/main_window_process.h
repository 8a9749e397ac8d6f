// What the benchmarks that drive the real main window inside their own
// process share: the process made ready as start-up makes it, the window
// created as start-up creates it and destroyed again for the next run.
#pragma once

#include <windows.h>

#include <string>

// The common controls, the process's instance, the editing component's and
// the main window's classes, and a complete settings file at the path (in a
// scratch folder, so that the user's own settings stay as they are). False
// when the main window's class could not be registered.
bool PrepareMainWindowProcess(const std::wstring& settingsPath);

// The real main window, hidden, titled "benchmark", with the menu bar in the
// current texts: its creation handling makes the children and the first page.
// Null when it could not be made.
HWND CreateMainWindow();

// Destroys the main window as closing does and leaves the process ready for
// another CreateMainWindow: what the destruction queued dispatched, the quit
// request it posted dropped, the pages gone, nothing closing any more.
void DestroyMainWindow(HWND window);

// Dispatches what is queued, without waiting for more.
void PumpQueued();
