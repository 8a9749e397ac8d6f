#include "packaging/packaging_rules.h"

#include <windows.h>

#include "config/text_table.h"

std::wstring PlainCopyPath(std::wstring_view scriptPath) {
  const size_t nameStart = scriptPath.find_last_of(L"\\/:");
  const size_t dot = scriptPath.rfind(L'.');
  const bool dotInName = dot != std::wstring_view::npos && (nameStart == std::wstring_view::npos || dot > nameStart);
  std::wstring plain(dotInName ? scriptPath.substr(0, dot) : scriptPath);
  plain += L"_plaintext.lua";
  return plain;
}

bool IsSamePathIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::wstring EncryptOutcomeText(int32_t result) {
  switch (result) {
    case 0:
      return Text(TextId::IDS_ENCRYPT_OK);
    case 1:
      return Text(TextId::IDS_ENCRYPT_OPEN_FAILED);
    case 2:
      return Text(TextId::IDS_ENCRYPT_READ_FAILED);
    case 3:
      return Text(TextId::IDS_ENCRYPT_ALREADY_ENCRYPTED);
    case 4:
      return Text(TextId::IDS_ENCRYPT_WRITE_FAILED);
    default:
      return EncryptUnavailableText();
  }
}

// A fixed text, as the library's other failures have no row of their own.
std::wstring EncryptUnavailableText() { return L"xFile encryption failed."; }
