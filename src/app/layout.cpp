#include "app/layout.h"

MainLayout ComputeMainLayout(const RECT& client, int toolbarHeight) {
  MainLayout layout{};
  RECT rest = client;
  layout.toolbar = {rest.left, rest.top, rest.right, rest.top};
  rest.top += toolbarHeight;
  layout.tabControl = {rest.left, rest.top, rest.right, rest.top + kTabControlHeight};
  rest.top += kTabControlHeight;
  layout.statusBar = {rest.left, rest.bottom - kStatusBarHeight, rest.right, rest.bottom};
  rest.bottom -= kStatusBarHeight;
  layout.outputPane = {rest.left, rest.bottom - kOutputPaneHeight, rest.right, rest.bottom};
  rest.bottom -= kOutputPaneHeight;
  layout.outputHeader = {rest.left, rest.bottom - kOutputHeaderHeight, rest.right, rest.bottom};
  rest.bottom -= kOutputHeaderHeight;
  layout.editors = rest;
  return layout;
}

FunctionListPlace PlaceFunctionList(int toolbarWidth, int lastButtonRight) {
  if (toolbarWidth - kFunctionListWidth < lastButtonRight) {
    // Too narrow for the full list: it starts after the buttons and takes what
    // is left, which is nothing when even the buttons do not fit.
    int width = toolbarWidth - lastButtonRight;
    return {lastButtonRight, width > 0 ? width : 0};
  }
  return {toolbarWidth - kFunctionListWidth, kFunctionListWidth};
}
