#include "config/recent_files.h"

#include "app/main_window.h"
#include "app/text_format.h"
#include "config/settings_store.h"
#include "documents/document_io.h"
#include "resources/resource_ids.h"

namespace {

constexpr wchar_t kRecentSection[] = L"RecentDocs";

std::wstring RecentKey(int n) { return FormatWide(L"File%d", n).value_or(std::wstring()); }

std::wstring ReadRecentEntry(int n) { return ReadSetting(kRecentSection, RecentKey(n).c_str()); }

bool HasMenuItem(HMENU menu, UINT id) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID;
  return ::GetMenuItemInfoW(menu, id, FALSE, &info) != FALSE;
}

}  // namespace

RecentFiles PushRecentFile(const RecentFiles& stored, const std::wstring& path) {
  // Entries left over when the path was listed more than once stay empty.
  RecentFiles result{};
  result[0] = path;
  size_t next = 1;
  for (const std::wstring& entry : stored) {
    if (next == result.size()) break;
    if (entry != path) result[next++] = entry;
  }
  return result;
}

void SetOrInsertMenuItem(HMENU menu, UINT id, const std::optional<std::wstring>& text, UINT before, bool checked) {
  std::wstring label = text.value_or(std::wstring());
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE;
  if (::GetMenuItemInfoW(menu, id, FALSE, &info)) {
    info = MENUITEMINFOW{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | (text ? MIIM_STRING : 0);
    info.fState = checked ? MFS_CHECKED : 0;
    info.dwTypeData = label.data();
    ::SetMenuItemInfoW(menu, id, FALSE, &info);
    return;
  }
  info = MENUITEMINFOW{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | (text ? MIIM_STRING : 0);
  info.fType = text ? MFT_STRING : MFT_SEPARATOR;
  info.fState = checked ? MFS_CHECKED : 0;
  info.wID = id;
  info.dwTypeData = text ? label.data() : nullptr;
  if (HasMenuItem(menu, before)) {
    ::InsertMenuItemW(menu, before, FALSE, &info);
  } else {
    ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
  }
}

void AddRecentFile(const std::wstring& path) {
  RecentFiles stored;
  for (int n = 1; n <= kRecentFileCount; ++n) stored[n - 1] = ReadRecentEntry(n);
  const RecentFiles updated = PushRecentFile(stored, path);
  // The most recent entry is written last, once the others have moved down.
  for (int n = 2; n <= kRecentFileCount; ++n) WriteSetting(kRecentSection, RecentKey(n).c_str(), updated[n - 1]);
  WriteSetting(kRecentSection, RecentKey(1).c_str(), updated[0]);
  RefreshRecentFilesMenu();
}

void RefreshRecentFilesMenu() {
  HMENU menuBar = ::GetMenu(Main().window);
  if (!menuBar) return;
  int shown = 0;
  for (int n = 1; n <= kRecentFileCount; ++n) {
    const std::wstring path = ReadRecentEntry(n);
    if (path.empty()) break;
    SetOrInsertMenuItem(menuBar, CMD_RECENT_FILE_1 + n - 1, path, CMD_EXIT, false);
    ++shown;
  }
  if (shown == 0) return;
  if (!HasMenuItem(menuBar, CMD_RECENT_SEPARATOR)) {
    SetOrInsertMenuItem(menuBar, CMD_RECENT_SEPARATOR, std::nullopt, CMD_EXIT, false);
  }
}

void OpenRecentFile(int n) {
  if (n < 1 || n > kRecentFileCount) return;
  const std::wstring path = ReadRecentEntry(n);
  if (path.empty()) return;
  LoadDocument(path, Main().window, Main().layoutRect);
}
