// A stand-in main window for tests that drive editor pages: the real children
// (toolbar, function list, tabs, status bar, Output pane) and a menu bar
// shaped like the localised one, on a top-level window that hands its
// notifications and commands to the real window procedure. Put tests that use
// it in a _serial_test file.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

class TestMainWindow {
 public:
  TestMainWindow();
  ~TestMainWindow();
  TestMainWindow(const TestMainWindow&) = delete;
  TestMainWindow& operator=(const TestMainWindow&) = delete;

  HWND window() const { return window_; }
  // A new current page holding the text, as a freshly loaded document.
  HWND AddPage(std::string_view text = {}, const std::optional<std::wstring>& path = std::nullopt);

 private:
  HWND window_ = nullptr;
};

// Registers the editor's window classes once per process.
void RegisterEditorClasses();
