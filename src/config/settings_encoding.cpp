#include "config/settings_encoding.h"

#include <windows.h>

#include <optional>

#include "base/handles.h"
#include "base/text_helpers.h"
#include "base/file_reader.h"
#include "base/file_writer.h"

namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr size_t kWriteBlock = 64 * 1024;

enum class Creation { Created, Exists, Failed };

// Creates the file holding only the UTF-16LE mark, unless something of that
// name is there already.
Creation CreateUtf16File(const std::wstring& path) {
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Creation::Exists : Creation::Failed;
  }
  if (WriteAll(file.get(), kUtf16LeMark.data(), kUtf16LeMark.size())) return Creation::Created;
  // A file without its mark would be taken for an 8-bit one.
  file.reset();
  ::DeleteFileW(path.c_str());
  return Creation::Failed;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

}  // namespace

bool AnsiCodePageHolds(std::wstring_view text) {
  if (text.empty()) return true;
  // With UTF-8 as the ANSI code page every character has its bytes (and the
  // conversion takes no default-character flags).
  if (::GetACP() == CP_UTF8) return true;
  BOOL usedDefault = FALSE;
  const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr,
                                      0, nullptr, &usedDefault);
  return n > 0 && !usedDefault;
}

bool StartsWithUtf16Mark(std::string_view bytes) {
  return bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark);
}

std::wstring DecodeEightBitSettings(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return WideFromUtf8(bytes.substr(kUtf8Mark.size()));
  return WideFromAnsi(bytes);
}

std::string EncodeUtf16Settings(std::wstring_view text) {
  std::string bytes(kUtf16LeMark);
  bytes.reserve(bytes.size() + text.size() * 2);
  for (wchar_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
  }
  return bytes;
}

bool PrepareSettingsFileFor(const std::wstring& path, std::wstring_view text) {
  switch (CreateUtf16File(path)) {
    case Creation::Created:
      return true;
    case Creation::Failed:
      // Nothing there that could be converted; the profile functions will
      // fail (or create it) on their own.
      return AnsiCodePageHolds(text);
    case Creation::Exists:
      break;
  }
  if (AnsiCodePageHolds(text)) return true;
  std::string bytes;
  if (ReadWholeFile(path, kMaxConvertedSettingsBytes, bytes) != ReadOutcome::Read) return false;
  if (StartsWithUtf16Mark(bytes)) return true;
  const std::wstring decoded = DecodeEightBitSettings(bytes);
  if (decoded.empty() && !bytes.empty()) return false;  // never trade the file for an empty one
  const std::string converted = EncodeUtf16Settings(decoded);
  return WriteFileSafely(path, converted, kWriteBlock) == ERROR_SUCCESS;
}
