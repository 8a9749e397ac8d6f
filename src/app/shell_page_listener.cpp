#include "app/shell_page_listener.h"

#include <windows.h>

#include "app/menu_state.h"
#include "app/recent_files_menu.h"
#include "app/status_bar.h"
#include "app/window_menu.h"
#include "app/main_window.h"
#include "config/recent_files.h"
#include "config/text_table.h"
#include "documents/page_events.h"
#include "documents/pages.h"

namespace {
bool IsCurrent(const EditorPage& page) { return &page == CurrentPage(); }

class ShellUpdates : public PageListener {
 public:
  void PageOpened(EditorPage& page) override {
    if (page.path) {
      AddRecentFile(*page.path);
      RefreshRecentFilesMenu();
    }
  }
  void PageSelected(EditorPage& page) override {
    UpdateMenuState(&page);
    UpdateStatusBar();
    UpdateMainWindowTitle();
  }
  void CaretMoved(EditorPage& page) override {
    if (IsCurrent(page)) UpdateStatusBar();
  }
  void SavePointChanged(EditorPage& page) override {
    if (IsCurrent(page)) UpdateMenuState(&page);
  }
  // A label that changes (a save's star, a new name) is shown at once
  // wherever the page is named.
  void PageRelabelled(EditorPage& page) override {
    if (IsCurrent(page)) {
      UpdateStatusBar();
      UpdateMainWindowTitle();
    } else {
      RefreshWindowMenu();
    }
  }
  void TabsChanged() override { RefreshWindowMenu(); }
};
}  // namespace

PageListener& ShellPageListener() {
  static ShellUpdates listener;
  return listener;
}

std::wstring MainWindowTitle(const EditorPage* page) {
  const std::wstring& program = Text(TextId::APP_NAME);
  if (!page || !page->path) return program;
  return PageName(*page) + L" - " + program;
}

void UpdateMainWindowTitle() {
  HWND window = Main().window;
  if (!window) return;
  const std::wstring title = MainWindowTitle(CurrentPage());
  // Setting the same title again would make screen readers announce it.
  wchar_t shown[512] = {};
  ::GetWindowTextW(window, shown, 512);
  if (title != shown) ::SetWindowTextW(window, title.c_str());
}
