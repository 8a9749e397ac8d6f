#include "documents/document_rules.h"

#include <cstring>

#include "documents/document_io.h"
#include "resources/resource_ids.h"

bool IsEncryptedScript(const void* bytes, size_t size) { return size >= 4 && std::memcmp(bytes, "DES!", 4) == 0; }

std::wstring ApplySaveAsNameRule(const std::wstring& chosen, DWORD filterIndex) {
  if (chosen.size() <= 4 || chosen[chosen.size() - 4] == L'.') return chosen;
  return chosen + (filterIndex == 2 ? L".lux" : L".lua");
}

bool IsIniPath(std::wstring_view path) { return path.find(L".ini") != std::wstring_view::npos; }

std::optional<std::string> Utf8FromUtf16File(std::string_view bytes) {
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
    return std::nullopt;
  std::wstring wide((bytes.size() - 2) / 2, L'\0');
  std::memcpy(wide.data(), bytes.data() + 2, wide.size() * sizeof(wchar_t));
  wide.resize(std::wcslen(wide.c_str()));  // up to the first zero character
  if (wide.empty()) return std::string();
  int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string text(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
  return text;
}

std::string Utf16FileFromUtf8(std::string_view text) {
  std::string bytes = "\xFF\xFE";
  if (text.empty()) return bytes;
  int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return bytes;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
  return bytes;
}

std::optional<std::wstring> PathFromOpenRequest(const COPYDATASTRUCT& data) {
  if (data.dwData != COPYDATA_OPEN_FILE || data.lpData == nullptr) return std::nullopt;
  if (data.cbData < sizeof(wchar_t) || data.cbData % sizeof(wchar_t) != 0) return std::nullopt;
  const size_t units = data.cbData / sizeof(wchar_t);
  if (units > kMaxHandedOverPath + 1) return std::nullopt;
  std::wstring_view received(static_cast<const wchar_t*>(data.lpData), units);
  size_t end = received.find(L'\0');
  if (end == std::wstring_view::npos || end == 0) return std::nullopt;
  return std::wstring(received.substr(0, end));
}
