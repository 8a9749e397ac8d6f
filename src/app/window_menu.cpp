#include "app/window_menu.h"

#include <windows.h>

#include <algorithm>

#include "base/menu_item.h"
#include "app/main_window.h"
#include "base/text_format.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kWindowMenuPosition = 4;
// Identifiers past the range would run other commands, so tabs beyond it are
// not listed.
constexpr int kMaxWindowItems = CMD_WINDOW_LAST - CMD_WINDOW_FIRST + 1;
constexpr int kDigitMnemonics = 10;
constexpr int kLetterMnemonics = 26;

}  // namespace

std::optional<std::wstring> WindowMenuText(int index, const std::wstring& label) {
  const std::wstring shown = MenuLiteral(label);
  if (index < kDigitMnemonics) return FormatWide(L"&%d %s", index, shown);
  if (index < kDigitMnemonics + kLetterMnemonics) {
    const wchar_t letter = static_cast<wchar_t>(L'A' + index - kDigitMnemonics);
    return FormatWide(L"&%c %d %s", letter, index, shown);
  }
  return FormatWide(L"%d %s", index, shown);
}

void RefreshWindowMenu() {
  HMENU windowMenu = ::GetSubMenu(::GetMenu(Main().window), kWindowMenuPosition);
  if (!windowMenu) return;
  for (int count = ::GetMenuItemCount(windowMenu); count > 0; --count) ::DeleteMenu(windowMenu, 0, MF_BYPOSITION);

  const int tabs = std::min(TabCount(), kMaxWindowItems);
  UINT before = 0;  // nothing yet: the first item goes to the end
  for (int i = tabs - 1; i >= 0; --i) {
    const UINT id = CMD_WINDOW_FIRST + i;
    if (auto text = WindowMenuText(i, TabText(i, 260))) {
      SetOrInsertMenuItem(windowMenu, id, *text, before, i == Pages().currentTab);
      before = id;
    }
  }
}
