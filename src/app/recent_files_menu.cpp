#include "app/recent_files_menu.h"

#include <windows.h>

#include "base/menu_item.h"
#include "app/main_window.h"
#include "base/text_format.h"
#include "config/recent_files.h"
#include "documents/document_io.h"
#include "resources/resource_ids.h"

std::optional<std::wstring> RecentFileMenuText(int n, const std::wstring& path) {
  return FormatWide(L"&%d %s", n, MenuLiteral(path));
}

void RefreshRecentFilesMenu() {
  HMENU menuBar = ::GetMenu(Main().window);
  if (!menuBar) return;
  const RecentFiles stored = ReadRecentFiles();
  int shown = 0;
  for (int n = 1; n <= kRecentFileCount; ++n) {
    const std::wstring& path = stored[n - 1];
    if (path.empty()) break;
    // Once the separator below the list exists, a new entry goes above it, or
    // it would land between the separator and Exit.
    const UINT before = HasMenuItem(menuBar, CMD_RECENT_SEPARATOR) ? CMD_RECENT_SEPARATOR : CMD_EXIT;
    SetOrInsertMenuItem(menuBar, CMD_RECENT_FILE_1 + n - 1, RecentFileMenuText(n, path), before, false);
    ++shown;
  }
  if (shown == 0) return;
  if (!HasMenuItem(menuBar, CMD_RECENT_SEPARATOR)) {
    SetOrInsertMenuItem(menuBar, CMD_RECENT_SEPARATOR, std::nullopt, CMD_EXIT, false);
  }
}

void OpenRecentFile(int n) {
  if (n < 1 || n > kRecentFileCount) return;
  const std::wstring path = ReadRecentFiles()[n - 1];
  if (!path.empty()) LoadDocument(path);
}
