// Small text and path helpers shared by every subsystem.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// ANSI code-page conversions (CP_ACP).
std::wstring WideFromAnsi(std::string_view text);
std::string AnsiFromWide(std::wstring_view text);

// Position of the first occurrence of part in text, ignoring the case of the
// ASCII letters a to z only; none when part does not occur.
std::optional<size_t> ContainsNoCase(std::wstring_view text, std::wstring_view part);

// The attributes of an existing path (FindFirstFileW), none when nothing is
// there. Callers treat a directory as missing.
std::optional<DWORD> QueryPathAttributes(const std::wstring& path);
bool IsExistingFile(const std::wstring& path);

// The text after the last backslash of a path, or the whole path when it has
// none.
std::wstring_view FileNameOf(std::wstring_view path);
// The text before the last backslash, or none when the path has none.
std::optional<std::wstring_view> FolderOf(std::wstring_view path);
