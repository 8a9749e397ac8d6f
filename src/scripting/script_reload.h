// Reloading a script after it was saved or on Reload Script: the running
// screen reader is asked to load it again, or, in test-client mode, the
// hosted engine removes it and adds it again.
#pragma once

#include <windows.h>

#include <string>

// The screen reader's main window class, and the request code of a reload.
inline constexpr wchar_t kReaderWindowClass[] = L"Velmora_qorel_reader";
inline constexpr ULONG_PTR kReloadRequestCode = 0xBEADFEED;
// How long the reader may take to answer.
inline constexpr UINT kReloadTimeoutMs = 5000;

enum class ReloadAnswer {
  NoReader,     // no window of the reader's class
  TimedOut,     // no answer in time, a hung reader, or a failed send
  Reloaded,     // the reader answered non-zero
  NotReloaded,  // the reader answered 0
};

// Sends the path, with its terminating 0, to the reader's window in a
// WM_COPYDATA request and waits at most kReloadTimeoutMs for its answer.
ReloadAnswer AskReaderToReload(const std::wstring& path);

// Reloads the script and writes the reader's answer to the Output pane; in
// test-client mode the engine reloads it silently.
void ReloadScript(const std::wstring& path);
