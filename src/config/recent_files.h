// The recently opened files, kept in the settings file ("File1" to "File4" of
// section "RecentDocs", the most recent first).
#pragma once

#include <array>
#include <string>

inline constexpr int kRecentFileCount = 4;
using RecentFiles = std::array<std::wstring, kRecentFileCount>;  // "File1" to "File4"; empty = no entry

// The list after opening path: path first, the other entries in their order.
RecentFiles PushRecentFile(const RecentFiles& stored, const std::wstring& path);

RecentFiles ReadRecentFiles();
// Puts path at the head of the stored list.
void AddRecentFile(const std::wstring& path);
