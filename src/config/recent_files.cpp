#include "config/recent_files.h"

#include "base/text_format.h"
#include "config/settings_store.h"

namespace {

constexpr wchar_t kRecentSection[] = L"RecentDocs";

std::wstring RecentKey(int n) { return FormatWide(L"File%d", n).value_or(std::wstring()); }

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

RecentFiles ReadRecentFiles() {
  // The whole list in one read of its section.
  const SettingsSection section = SettingsSection::Read(SettingsPath(), kRecentSection);
  RecentFiles stored;
  for (int n = 1; n <= kRecentFileCount; ++n) stored[n - 1] = section.Value(RecentKey(n));
  return stored;
}

void AddRecentFile(const std::wstring& path) {
  const RecentFiles updated = PushRecentFile(ReadRecentFiles(), path);
  // The most recent entry is written last, once the others have moved down.
  for (int n = 2; n <= kRecentFileCount; ++n) WriteSetting(kRecentSection, RecentKey(n).c_str(), updated[n - 1]);
  WriteSetting(kRecentSection, RecentKey(1).c_str(), updated[0]);
}
