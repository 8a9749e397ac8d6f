// The main window: its children, its layout and its window procedure.
#pragma once

#include <windows.h>

inline constexpr wchar_t kMainWindowClass[] = L"VelmoraScriptMainWClass";

// The shell's children. The tab control, the editors and the tab indices
// belong to the pages (documents/page_host.h).
struct MainWindow {
  HWND window = nullptr;
  HWND toolbar = nullptr;
  HWND functionListLabel = nullptr;  // names the function list for screen readers
  HWND functionList = nullptr;
  HWND statusBar = nullptr;
  HWND outputHeader = nullptr;
  HWND outputLabel = nullptr;  // names the Output pane for screen readers
  HWND outputPane = nullptr;
  HWND savedFocus = nullptr;
};

MainWindow& Main();

bool RegisterMainClass(HINSTANCE instance);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the children where the layout puts them.
void CreateMainChildren(HWND window);
// Lays the children out in the client area (WM_SIZE).
void LayoutMainWindow();
