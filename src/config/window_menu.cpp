// The Window menu: one item per open tab, the current one checked.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "app/main_window.h"
#include "app/text_format.h"
#include "config/recent_files.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kWindowMenuPosition = 4;
// Identifiers past the range would run other commands, so tabs beyond it are
// not listed.
constexpr int kMaxWindowItems = CMD_WINDOW_LAST - CMD_WINDOW_FIRST + 1;

}  // namespace

void RefreshWindowMenu() {
  HMENU windowMenu = ::GetSubMenu(::GetMenu(Main().window), kWindowMenuPosition);
  if (!windowMenu) return;
  for (int count = ::GetMenuItemCount(windowMenu); count > 0; --count) ::DeleteMenu(windowMenu, 0, MF_BYPOSITION);

  const int tabs = std::min(TabCount(), kMaxWindowItems);
  UINT before = 0;  // nothing yet: the first item goes to the end
  for (int i = tabs - 1; i >= 0; --i) {
    const UINT id = CMD_WINDOW_FIRST + i;
    if (auto text = FormatWide(L"%d %s", i, TabText(i, 260))) {
      SetOrInsertMenuItem(windowMenu, id, *text, before, i == Main().currentTab);
      before = id;
    }
  }
}
