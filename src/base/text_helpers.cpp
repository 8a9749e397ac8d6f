#include "base/text_helpers.h"

#include "base/handles.h"

std::wstring WideFromAnsi(std::string_view text) {
  if (text.empty()) return {};
  int n = ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string AnsiFromWide(std::wstring_view text) {
  if (text.empty()) return {};
  int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

namespace {
wchar_t UpperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
}  // namespace

std::optional<size_t> ContainsNoCase(std::wstring_view text, std::wstring_view part) {
  if (part.size() > text.size()) return std::nullopt;
  for (size_t start = 0; start + part.size() <= text.size(); ++start) {
    size_t i = 0;
    while (i < part.size() && UpperAscii(text[start + i]) == UpperAscii(part[i])) ++i;
    if (i == part.size()) return start;
  }
  return std::nullopt;
}

std::optional<DWORD> QueryPathAttributes(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  UniqueFindHandle search(::FindFirstFileW(path.c_str(), &found));
  if (!search) return std::nullopt;
  return found.dwFileAttributes;
}

bool IsExistingFile(const std::wstring& path) {
  auto attributes = QueryPathAttributes(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring_view FileNameOf(std::wstring_view path) {
  size_t slash = path.rfind(L'\\');
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::optional<std::wstring_view> FolderOf(std::wstring_view path) {
  size_t slash = path.rfind(L'\\');
  if (slash == std::wstring_view::npos) return std::nullopt;
  return path.substr(0, slash);
}
