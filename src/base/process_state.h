// Values that the whole process shares, set up once during start-up.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

struct ProcessState {
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;

  bool isVistaOrLater = false;       // operating-system major version 6 or more
  std::wstring commonAppDataFolder;  // empty when the system cannot supply it
  std::wstring localAppDataFolder;   // empty when the system cannot supply it
  std::wstring exePath;              // full path of the running executable
  std::wstring exeFolder;            // exePath cut after its last backslash
  std::wstring promptsPath;          // exeFolder + "pro00044.ini"
  std::wstring helpPath;

  HWND otherInstance = nullptr;  // main window of an instance that was already running
  bool signingEnabled = false;   // the command line holds "-tqkmzv"
  HWND activeDialog = nullptr;   // modeless dialog offered IsDialogMessageW

  // Set while the main window closes. Worker threads read it, so it is atomic.
  std::atomic<bool> closing = false;
};

ProcessState& Process();

// True while the main window is closing: the editor queries and changes that
// must not run then read as 0 and are not sent.
inline bool IsClosing() { return Process().closing.load(); }
