#include "config/prompts_file.h"

#include <windows.h>

#include "base/file_reader.h"
#include "base/handles.h"
#include "base/text_helpers.h"
#include "config/text_table.h"

namespace {

constexpr wchar_t kSection[] = L"prompts";

// The byte-order mark and the section line, in UTF-16LE: 24 bytes.
constexpr unsigned char kHeader[] = {
    0xFF, 0xFE, '[', 0, 'p', 0, 'r', 0, 'o', 0, 'm', 0, 'p', 0, 't', 0, 's', 0, ']', 0, '\r', 0, '\n', 0,
};
static_assert(sizeof kHeader == 24);

}  // namespace

void ReplaceAllText(std::wstring_view find, std::wstring& text, std::wstring_view replacement) {
  if (find.empty()) return;
  size_t count = 0;
  for (size_t at = text.find(find); at != std::wstring::npos; at = text.find(find, at + find.size())) ++count;
  if (count == 0) return;
  std::wstring result;
  result.reserve(text.size() - find.size() * count + replacement.size() * count);
  size_t from = 0;
  for (size_t at = text.find(find); at != std::wstring::npos; at = text.find(find, at + find.size())) {
    result.append(text, from, at - from);
    result.append(replacement);
    from = at + find.size();
  }
  result.append(text, from, std::wstring::npos);
  text = std::move(result);
}

std::wstring EscapePromptText(std::wstring_view text) {
  std::wstring escaped(text);
  ReplaceAllText(L"\"", escaped, L"\\\"");
  escaped = L"\"" + escaped + L"\"";
  ReplaceAllText(L"\n", escaped, L"\\n");
  return escaped;
}

std::wstring UnescapePromptText(std::wstring_view value) {
  std::wstring text(value);
  ReplaceAllText(L"\\n", text, L"\n");
  ReplaceAllText(L"\\\"", text, L"\"");
  return text;
}

std::wstring DecodePromptsFile(std::string_view bytes) {
  const auto byte = [bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    // UTF-16LE, the mark included; an odd last byte is no whole unit.
    std::wstring text(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<wchar_t>(byte(2 * i) | (static_cast<unsigned>(byte(2 * i + 1)) << 8));
    return text;
  }
  return WideFromAnsi(bytes);
}

std::vector<std::optional<std::wstring>> ParsePrompts(std::wstring_view text) {
  std::vector<std::optional<std::wstring>> values(kTextCount);
  size_t position = 0;
  for (int row = 0; row < kTextCount; ++row) {
    std::wstring pattern = std::wstring(TextTable()[row].key) + L"=\"";
    size_t found = text.find(pattern, position);
    if (found == std::wstring_view::npos) found = text.find(pattern);
    if (found == std::wstring_view::npos) continue;
    size_t start = found + pattern.size();
    // The value ends at the first quote not directly after a backslash; the
    // character before the first one is the opening quote. Without a closing
    // quote the value runs to the end of the text.
    size_t end = start;
    while (end < text.size() && !(text[end] == L'"' && text[end - 1] != L'\\')) ++end;
    values[row] = UnescapePromptText(text.substr(start, end - start));
    position = end;
  }
  return values;
}

void WritePromptsTemplate(const std::wstring& path) {
  // An existing file (or folder) is never changed.
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    if (!::WriteFile(file.get(), kHeader, sizeof kHeader, &written, nullptr) || written != sizeof kHeader) return;
  }
  // The mark makes the profile functions go on writing in UTF-16LE.
  for (const TextEntry& entry : TextTable())
    ::WritePrivateProfileStringW(kSection, entry.key, EscapePromptText(entry.text).c_str(), path.c_str());
}

void LoadPrompts(const std::wstring& path) {
  // A file too large to be a translation is not one: reading it, and looking
  // for every key through it, would hold start-up for no use.
  std::string bytes;
  if (ReadWholeFile(path, kMaxPromptsFileBytes, bytes) != ReadOutcome::Read) return;
  std::vector<std::optional<std::wstring>> values = ParsePrompts(DecodePromptsFile(bytes));
  for (int row = 0; row < kTextCount; ++row) {
    RestoreDefaultText(row);
    if (values[row]) SetLoadedText(row, std::move(*values[row]));
  }
}
