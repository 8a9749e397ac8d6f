// Test-client mode: the editor hosts the screen reader's script engine
// library itself, so that scripts can be tried without the screen reader.
// Every script opened into a page is added to the engine and its start-up
// function run; closing the page removes it; a command runs the function
// chosen in the function list; the library's timer message runs the script's
// timer function.
//
// Each library call is made by a worker thread while the user-interface
// thread waits and keeps serving window messages, so the messages that the
// engine sends to the editor's windows during the call are answered. Those
// messages can ask for more engine work (a timer tick, a closed page, a save,
// a command). One request can be with the worker and one function can run in
// the engine at a time, so such work is held back: it is queued, with its own
// copies of what it needs, and run in the order asked as soon as the work in
// progress has finished. Nothing is lost and nothing changes the request or
// the completion event under a wait that is still using them.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Loads the library that "script_engine.ini" in the program's folder names
// (section "Engine", key "Dll Path") and opens it for the main window with the
// "Packages" and "Extensions Path" values. True when test-client mode is on.
// Every failure is silent and leaves the mode off. Does nothing (false) while
// a library is loaded.
bool TestClientOpen(HWND mainWindow);
// Ends test-client mode and releases the library and everything opened for
// it; called while the main window is destroyed. Work still held back is
// dropped: the engine goes with everything it held.
void TestClientClose();
bool IsTestClientMode();

// Engine work. Each runs at once, or is held back as described above; `then`
// hears the outcome once the work has run (not when it was dropped).
// Adds the script and runs its "EventScriptStartup" function when it defines
// one; `then` hears whether the script was added.
void TestClientLoadScript(const std::wstring& path, std::function<void(bool added)> then = {});
// `then` hears whether the engine removed the script.
void TestClientRemoveScript(const std::wstring& path, std::function<void(bool removed)> then = {});
// Removes the script and adds it again, with its start-up function; silent.
void TestClientReloadScript(const std::wstring& path);
// Runs a function of the script: 0 when the path or the name is missing or
// empty, else 1, also when the name is one that runs nothing (see
// CallableFunctionName) and when the call is held back.
int TestClientCallFunction(const std::optional<std::wstring>& path, std::wstring_view name);
// UM_TESTCLIENTRESULT: lParam points to the library's TestClientTimerRecord. Runs
// "EventApplicationTimer" of that script with the timer value.
void TestClientTimer(LPARAM record);

// The function that runs for a function-list text: the text as it is when it
// has neither "(" nor ")", the text before the "(" when the first ")" follows
// the first "(" at once; none in every other case (only functions listed with
// an empty parameter list can be run).
std::optional<std::wstring> CallableFunctionName(std::wstring_view text);
