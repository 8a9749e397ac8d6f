// Start-up and shutdown of the process.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The whole program, from the entry point's arguments to its exit code.
int RunEditor(HINSTANCE instance, int showCommand);

bool InitInstance(HINSTANCE instance, int showCommand);

// Lets lower-integrity processes send what the hand-over from a second
// instance needs, and nothing more.
bool AllowLowIntegrityMessages(HMODULE user32, HWND mainWindow);

// Command-line rules.
bool HasRegisterSwitch(std::wstring_view commandLine);    // "-register", any case, anywhere
bool HasSigningSwitch(std::wstring_view commandLine);     // "-tqkmzv", exact case
bool IsTestClientArgument(std::wstring_view argument);    // contains "-testclient"
bool IsScriptArgument(std::wstring_view argument);        // contains ".lua" or ".lux", exact case

// The main window's creation handling (WM_CREATE): children, the command
// line's scripts or hand-over, the first page. False when this instance hands
// over to a running one and destroys its own window.
bool OnMainWindowCreate(HWND mainWindow);
// The destruction handling (WM_DESTROY), ending with PostQuitMessage.
void OnMainWindowDestroy();
// Hands a path to the running instance.
void HandOverToRunningInstance(HWND otherInstance, HWND sender, const std::wstring& path);
