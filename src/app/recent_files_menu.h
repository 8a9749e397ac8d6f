// The recent files in the File menu, just above Exit.
#pragma once

#include <optional>
#include <string>

// The item of recent file n (1 to 4): its number as the mnemonic, then the
// path as it is stored.
std::optional<std::wstring> RecentFileMenuText(int n, const std::wstring& path);

// Shows the stored list in the File menu of the main window's menu bar.
void RefreshRecentFilesMenu();
// Opens recent file n (1 to 4) into a new page.
void OpenRecentFile(int n);
