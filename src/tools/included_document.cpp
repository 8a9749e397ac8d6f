#include "tools/included_document.h"

#include <windows.h>

#include "base/message_box.h"
#include "base/text_helpers.h"
#include "config/settings_store.h"
#include "config/text_table.h"
#include "documents/document_io.h"
#include "documents/editor_page.h"
#include "documents/page_host.h"

namespace {

bool IsKept(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= '!' && byte <= '}';
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && !IsKept(line.front())) line.remove_prefix(1);
  while (!line.empty() && !IsKept(line.back())) line.remove_suffix(1);
  return line;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(prefix[i])) return false;
  }
  return true;
}

// A file (not a folder) for the name in the folder is opened into a page.
bool TryFolder(std::wstring_view folder, std::string_view name) {
  const std::wstring path = IncludedPathIn(folder, name);
  if (!IsExistingFile(path)) return false;
  // Found is found: what the loading then reports is its own business.
  LoadDocument(path);
  return true;
}

}  // namespace

std::optional<std::string> IncludedName(std::string_view line) {
  constexpr std::string_view kRequire = "require ";
  constexpr std::string_view kInclude = "System.Include";
  const std::string_view trimmed = Trimmed(line);
  std::string_view name;
  if (StartsWithNoCase(trimmed, kRequire)) {
    name = trimmed.substr(kRequire.size());
  } else if (StartsWithNoCase(trimmed, kInclude)) {
    const std::string_view rest = trimmed.substr(kInclude.size());
    const size_t open = rest.find('(');
    name = open != std::string_view::npos && open + 1 < rest.size() ? rest.substr(open + 1) : rest;
  } else {
    return std::nullopt;
  }
  if (!name.empty() && name.front() == '"') {
    name.remove_prefix(1);
    name = name.substr(0, name.find('"'));
  }
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

std::wstring IncludedPathIn(std::wstring_view folder, std::string_view name) {
  std::wstring path(folder);
  if (path.empty() || path.back() != L'\\') path += L'\\';
  path += WideFromAnsi(name);
  if (name.find('.') == std::string_view::npos) path += L".lua";
  return path;
}

void OpenIncludedDocument(EditorPage& page, std::string_view name) {
  if (!page.path) return;
  const size_t slash = page.path->rfind(L'\\');
  if (slash == std::wstring::npos) return;
  if (TryFolder(std::wstring_view(*page.path).substr(0, slash + 1), name)) return;

  // Read now: the Options dialog may have changed it since the start.
  const std::wstring searchPath = ReadSetting(L"Editor", L"SearchPath");
  for (size_t start = 0; start <= searchPath.size();) {
    size_t bar = searchPath.find(L'|', start);
    if (bar == std::wstring::npos) bar = searchPath.size();
    const std::wstring_view folder = std::wstring_view(searchPath).substr(start, bar - start);
    if (!folder.empty() && TryFolder(folder, name)) return;
    start = bar + 1;
  }
  ShowMessageBox(Pages().owner, Text(TextId::IDS_UNABLE_TO_OPENFILE), Text(TextId::APP_NAME), MB_OK);
}
