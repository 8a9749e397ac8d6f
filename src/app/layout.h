// The arithmetic of the main window's layout, apart from any window.
#pragma once

#include <windows.h>

inline constexpr int kTabControlHeight = 25;
inline constexpr int kStatusBarHeight = 20;
inline constexpr int kOutputPaneHeight = 100;
inline constexpr int kOutputHeaderHeight = 25;
inline constexpr int kFunctionListWidth = 300;
inline constexpr int kFunctionListDropHeight = 400;
inline constexpr int kStatusBarParts[3] = {100, 400, -1};

struct MainLayout {
  RECT toolbar;        // height 0: the toolbar sizes itself
  RECT tabControl;
  RECT editors;        // the editor area (layoutRect)
  RECT outputHeader;
  RECT outputPane;
  RECT statusBar;
};

// Rectangles as left, top, right, bottom; widths follow the client's right.
MainLayout ComputeMainLayout(const RECT& client, int toolbarHeight);

struct FunctionListPlace {
  int x;
  int width;
};
// Where the function list goes on a toolbar of the given width whose last
// button ends at lastButtonRight.
FunctionListPlace PlaceFunctionList(int toolbarWidth, int lastButtonRight);
