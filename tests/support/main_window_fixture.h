// The real main window, created hidden in this process as the program creates
// it: the menu resource as its placeholder menu bar, replaced after creation by
// the localised one, and the one "Untitled" page its creation leaves. The
// settings are a file of a fresh temporary folder from before the window
// exists. Torn down after each test; tests drive it through its messages.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "documents/editor_page.h"
#include "support/temp_settings.h"

// The editor control's window class and the main window's, registered once
// per process; false when that failed.
bool RegisterWindowClasses();

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND window() const { return window_; }
  // The folder that holds the settings file; tests may put files of their own in it.
  const TempFolder& folder() const { return settings_.folder(); }
  // WM_COMMAND as a menu or key sends it.
  LRESULT SendCommand(UINT id, LPARAM lParam = 0, UINT notifyCode = 0) const;
  // A new page as New or Open makes it: appended, current, unmodified.
  EditorPage* AddPage(const std::optional<std::wstring>& path = std::nullopt) const;
  // The same, holding the text as a freshly loaded document: at its save
  // point, with nothing to undo, the caret at the start.
  EditorPage* AddLoadedPage(std::string_view text, const std::optional<std::wstring>& path = std::nullopt) const;
  // Takes a page out as no command does: its tab, editor and page go without a
  // prompt, no other tab is selected and no new page takes its place.
  static void DiscardPage(int tab);
  // Types into a page's editor, which leaves its save point.
  static void Type(const EditorPage& page, const char* text);
  static std::wstring TabLabel(int index);
  static std::string EditorText(HWND editor);
  // The menu bar item's state (MF_GRAYED and others) of a command.
  UINT MenuState(UINT id) const;

 private:
  TempSettings settings_;
  HWND window_ = nullptr;
};
