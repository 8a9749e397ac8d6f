#include "base/final_path.h"

#include <windows.h>

#include <cwctype>
#include <vector>

#include "base/handles.h"

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool IsDriveRoot(std::wstring_view path) {
  return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
         path[1] == L':' && path[2] == L'\\';
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (::towupper(text[i]) != ::towupper(start[i])) return false;
  return true;
}

// Short enough for every file function without the long-path prefix (the
// limit counts the terminator).
bool FitsWithoutPrefix(std::wstring_view path) { return path.size() < MAX_PATH; }

}  // namespace

std::wstring PathFromFinalName(std::wstring_view finalName, const std::wstring& fallback) {
  if (StartsWithNoCase(finalName, kLongUncPrefix)) {
    std::wstring_view rest = finalName.substr(kLongUncPrefix.size());
    // At least "server\share": a name without its share is no file's path.
    size_t slash = rest.find(L'\\');
    if (slash == 0 || slash == std::wstring_view::npos || slash + 1 >= rest.size()) return fallback;
    std::wstring unc = L"\\\\" + std::wstring(rest);
    return FitsWithoutPrefix(unc) ? unc : std::wstring(finalName);
  }
  if (finalName.substr(0, kLongPrefix.size()) == kLongPrefix) {
    std::wstring_view rest = finalName.substr(kLongPrefix.size());
    if (!IsDriveRoot(rest)) return fallback;
    return FitsWithoutPrefix(rest) ? std::wstring(rest) : std::wstring(finalName);
  }
  return IsDriveRoot(finalName) ? std::wstring(finalName) : fallback;
}

std::wstring ResolveFinalPath(const std::wstring& path) {
  // No access is asked for, so even a file that another program holds
  // exclusively can be looked at; backup semantics let a folder be opened too.
  UniqueFile file(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return path;
  std::vector<wchar_t> name(MAX_PATH + 1);
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD size = ::GetFinalPathNameByHandleW(file.get(), name.data(), static_cast<DWORD>(name.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size == 0) return path;
    // Too small a buffer: the answer is the size needed, terminator included.
    if (size < name.size()) return PathFromFinalName(std::wstring_view(name.data(), size), path);
    name.resize(size + 1);
  }
  return path;
}
