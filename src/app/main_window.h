// The main window: its children, its layout and its window procedure.
#pragma once

#include <windows.h>

inline constexpr wchar_t kMainWindowClass[] = L"VelmoraScriptMainWClass";

struct MainWindow {
  HWND window = nullptr;
  HWND toolbar = nullptr;
  HWND functionList = nullptr;
  HWND tabControl = nullptr;
  HWND statusBar = nullptr;
  HWND outputHeader = nullptr;
  HWND outputPane = nullptr;
  HWND savedFocus = nullptr;
  RECT layoutRect{};     // after a layout: the editor area
  int currentTab = -1;
  int menuTab = -1;
};

MainWindow& Main();

bool RegisterMainClass(HINSTANCE instance);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the children and shrinks layoutRect around them.
void CreateMainChildren(HWND window);
// Lays the children out in the client area (WM_SIZE).
void LayoutMainWindow();

// Inserts the text at the caret of the current page with UM_INSERTTEXT. The
// window acts on that message only while this call sends it: lParam points
// into the sender's memory, so a message posted, or sent from another thread
// or process, is ignored.
LRESULT SendInsertText(const wchar_t* text);
