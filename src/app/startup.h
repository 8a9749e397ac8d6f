// Start-up and shutdown of the process.
#pragma once

#include <windows.h>

#include <string>

// The whole program, from the entry point's arguments to its exit code.
int RunEditor(HINSTANCE instance, int showCommand);

bool InitInstance(HINSTANCE instance, int showCommand);
// Replaces the placeholder menu the main window was created with by the menu
// bar in the current texts, with the states, recent files and tabs it lists.
void InstallMenuBar(HWND window);

// The messages lower-integrity processes may send the main window: the
// hand-over from a second instance, and files dropped onto it
// (WM_COPYGLOBALDATA carries the drop's data).
inline constexpr UINT kLowIntegrityMessages[] = {WM_COPYDATA, WM_DROPFILES, 0x0049};
// Lets lower-integrity processes send those, and nothing more.
bool AllowLowIntegrityMessages(HMODULE user32, HWND mainWindow);

// The main window's creation handling (WM_CREATE): children, the command
// line's scripts, the first page. Only an instance that stays makes the
// window; a second one has handed its scripts over before.
bool OnMainWindowCreate(HWND mainWindow);
// The destruction handling (WM_DESTROY), ending with PostQuitMessage.
void OnMainWindowDestroy();
// Hands a full path to the running instance; it has opened it when this
// returns. A second instance sends it without a window of its own (null).
void HandOverToRunningInstance(HWND otherInstance, HWND sender, const std::wstring& path);
// What a second instance does instead of making a window: it hands every
// script of its command line to the running instance, then brings that one
// to the front, restoring it when minimised.
void HandOverCommandLine(HWND otherInstance);
