// The real main window, created hidden in this process with the menu resource
// as its menu bar and one "Untitled" page, and torn down after each test.
// Tests drive it through its messages.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "documents/editor_page.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND window() const { return window_; }
  // WM_COMMAND as a menu or key sends it.
  LRESULT SendCommand(UINT id, LPARAM lParam = 0, UINT notifyCode = 0) const;
  // A new page as New or Open makes it: appended, current, unmodified.
  EditorPage* AddPage(const std::optional<std::wstring>& path = std::nullopt) const;
  // Types into a page's editor, which leaves its save point.
  static void Type(const EditorPage& page, const char* text);
  static std::wstring TabLabel(int index);
  static std::string EditorText(HWND editor);
  // The menu bar item's state (MF_GRAYED and others) of a command.
  UINT MenuState(UINT id) const;

 private:
  HWND window_ = nullptr;
};
