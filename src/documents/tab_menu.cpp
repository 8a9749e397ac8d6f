#include "documents/tab_menu.h"

#include "base/menu_item.h"
#include "base/text_format.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {
wchar_t untitledTip[] = L"Untitled";

// The tab under the cursor, or -1; the cursor's screen point goes to *screen.
int TabUnderCursor(POINT* screen) {
  HWND tabControl = Pages().tabControl;
  POINT cursor{};
  if (!tabControl || !::GetCursorPos(&cursor)) return -1;
  if (screen) *screen = cursor;
  TCHITTESTINFO hit{};
  hit.pt = cursor;
  ::ScreenToClient(tabControl, &hit.pt);
  return static_cast<int>(::SendMessageW(tabControl, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}
}  // namespace

void OnTabTooltip(NMTTDISPINFOW& info) {
  EditorPage* page = PageOfTab(TabUnderCursor(nullptr));
  if (!page) return;
  // The tooltip copies the text at once, and the page's path outlives that.
  info.lpszText = page->path ? const_cast<wchar_t*>(page->path->c_str()) : untitledTip;
}

void OnTabRightClick() {
  POINT screen{};
  const int index = TabUnderCursor(&screen);
  if (index < 0 || index >= TabCount()) return;
  Pages().menuTab = index;
  ShowTabMenu(screen.x, screen.y, TabText(index, 100));
}

UniqueMenu BuildTabMenu(const std::wstring& label) {
  UniqueMenu menu(::CreatePopupMenu());
  if (!menu) return menu;
  const std::wstring& saveFormat = Text(TextId::ID_TABMENU_SAVE);
  // A translated text with the wrong placeholders still gives a usable item.
  AppendMenuItem(menu.get(), CMD_TAB_SAVE, true, FormatWide(saveFormat, MenuLiteral(label)).value_or(saveFormat));
  AppendMenuItem(menu.get(), CMD_TAB_CLOSE, true, Text(TextId::ID_TABMENU_CLOSE));
  AppendMenuItem(menu.get(), CMD_TAB_CLOSE_OTHERS, true, Text(TextId::ID_TABMENU_CLOSEALLBUTTHIS));
  return menu;
}

void ShowTabMenu(int x, int y, const std::wstring& label) {
  UniqueMenu menu = BuildTabMenu(label);
  if (menu) ::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, x, y, 0, Pages().owner, nullptr);
}
