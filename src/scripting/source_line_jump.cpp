#include "scripting/source_line_jump.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/text_helpers.h"
#include "documents/pages.h"

int LineNumberBefore(std::wstring_view text) {
  text = text.substr(0, text.find(L')'));
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - L'0'), static_cast<long long>(INT_MAX) + 1);
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::optional<SourceReference> FindSourceReference(std::wstring_view line,
                                                   std::span<const std::optional<std::wstring>> pathsByTab) {
  for (int tab = static_cast<int>(pathsByTab.size()) - 1; tab >= 0; --tab) {
    const std::optional<std::wstring>& path = pathsByTab[static_cast<size_t>(tab)];
    if (!path || path->empty()) continue;
    const std::optional<size_t> at = ContainsNoCase(line, *path);
    if (!at) continue;
    const size_t after = *at + path->size();
    if (after < line.size() && line[after] == L'(')
      return SourceReference{tab, LineNumberBefore(line.substr(after + 1))};
  }
  return std::nullopt;
}

namespace {
// The caret's line, selected, and its text; the whole line, however long, so
// that a number far along it is read whole.
std::wstring SelectCaretLine(HWND pane) {
  const LRESULT start = ::SendMessageW(pane, EM_LINEINDEX, static_cast<WPARAM>(-1), 0);
  if (start < 0) return {};
  const LRESULT length = ::SendMessageW(pane, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  ::SendMessageW(pane, EM_SETSEL, static_cast<WPARAM>(start), start + length);
  // EM_GETLINE takes the buffer's size in its first 16-bit word.
  const LRESULT room = std::min<LRESULT>(length, 0xFFFF);
  if (room < 1) return {};
  std::wstring text(static_cast<size_t>(room) + 1, L'\0');
  text[0] = static_cast<wchar_t>(room);
  const LRESULT index = ::SendMessageW(pane, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0);
  const LRESULT copied =
      ::SendMessageW(pane, EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, room)));
  return text;
}
}  // namespace

void JumpToSourceLine(HWND pane) {
  const std::wstring line = SelectCaretLine(pane);
  if (line.empty()) return;
  std::vector<std::optional<std::wstring>> paths;
  for (int tab = 0; tab < TabCount(); ++tab) {
    const EditorPage* page = PageOfTab(tab);
    paths.push_back(page ? page->path : std::nullopt);
  }
  const std::optional<SourceReference> target = FindSourceReference(line, paths);
  if (!target) return;
  SelectTab(target->tab);
  EditorPage* page = PageOfTab(target->tab);
  if (!page || !page->editor) return;
  page->sci.GrabFocus();
  // The editor keeps a line outside the script within it.
  page->sci.GotoLine(static_cast<Scintilla::Line>(target->line) - 1);
}
