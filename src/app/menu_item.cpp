#include "app/menu_item.h"

void AppendMenuItem(HMENU menu, UINT commandId, bool enabled, const std::optional<std::wstring>& text) {
  if (!text) {
    ::AppendMenuW(menu, MF_SEPARATOR, 0, L"");
    return;
  }
  const UINT state = enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED;
  ::AppendMenuW(menu, MF_STRING | state, commandId, text->c_str());
}
