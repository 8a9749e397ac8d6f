#include "app/status_bar.h"

#include <windows.h>
#include <commctrl.h>

#include "app/main_window.h"
#include "app/window_menu.h"
#include "base/text_format.h"
#include "config/text_table.h"
#include "documents/pages.h"

namespace {
std::wstring StatusPartText(HWND statusBar, int part) {
  const auto length = LOWORD(::SendMessageW(statusBar, SB_GETTEXTLENGTHW, part, 0));
  std::wstring text(length + 1, L'\0');
  ::SendMessageW(statusBar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

void SetStatusPartText(HWND statusBar, int part, const std::wstring& text) {
  ::SendMessageW(statusBar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}
}  // namespace

void UpdateStatusBar() {
  RefreshWindowMenu();
  EditorPage* page = CurrentPage();
  HWND statusBar = Main().statusBar;
  if (!page || !page->editor || !statusBar) return;
  Editor& sci = page->sci;
  if (auto line = FormatWide(L"Ln %d", sci.LineFromPosition(sci.CurrentPos()) + 1))
    SetStatusPartText(statusBar, 0, *line);
  // Rewriting the same name makes the status bar repaint and screen readers
  // announce it again on every caret move.
  const std::wstring name = PageName(*page);
  if (StatusPartText(statusBar, 1) != name) SetStatusPartText(statusBar, 1, name);
  SetStatusPartText(statusBar, 2, Text(sci.Overtype() ? TextId::IDS_OVERWRITE : TextId::IDS_INSERT));
}
