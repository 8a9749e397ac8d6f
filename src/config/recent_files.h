// The recent-files list in the File menu, and the Window menu of open tabs.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

inline constexpr int kRecentFileCount = 4;
using RecentFiles = std::array<std::wstring, kRecentFileCount>;   // "File1" to "File4"; empty = no entry

// The list after opening path: path first, the other entries in their order.
RecentFiles PushRecentFile(const RecentFiles& stored, const std::wstring& path);

void SetOrInsertMenuItem(HMENU menu, UINT id, const std::optional<std::wstring>& text, UINT before, bool checked);
void AddRecentFile(const std::wstring& path);
void RefreshRecentFilesMenu();
void OpenRecentFile(int n);
void RefreshWindowMenu();
