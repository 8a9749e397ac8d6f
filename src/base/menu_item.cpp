#include "base/menu_item.h"

void AppendMenuItem(HMENU menu, UINT commandId, bool enabled, const std::optional<std::wstring>& text) {
  if (!text) {
    ::AppendMenuW(menu, MF_SEPARATOR, 0, L"");
    return;
  }
  const UINT state = enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED;
  ::AppendMenuW(menu, MF_STRING | state, commandId, text->c_str());
}

bool HasMenuItem(HMENU menu, UINT id) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID;
  return ::GetMenuItemInfoW(menu, id, FALSE, &info) != FALSE;
}

void SetOrInsertMenuItem(HMENU menu, UINT id, const std::optional<std::wstring>& text, UINT before, bool checked) {
  std::wstring label = text.value_or(std::wstring());
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING | MIIM_FTYPE;
  if (::GetMenuItemInfoW(menu, id, FALSE, &info)) {
    info = MENUITEMINFOW{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | (text ? MIIM_STRING : 0);
    info.fState = checked ? MFS_CHECKED : 0;
    info.dwTypeData = label.data();
    ::SetMenuItemInfoW(menu, id, FALSE, &info);
    return;
  }
  info = MENUITEMINFOW{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | (text ? MIIM_STRING : 0);
  info.fType = text ? MFT_STRING : MFT_SEPARATOR;
  info.fState = checked ? MFS_CHECKED : 0;
  info.wID = id;
  info.dwTypeData = text ? label.data() : nullptr;
  if (HasMenuItem(menu, before)) {
    ::InsertMenuItemW(menu, before, FALSE, &info);
  } else {
    ::InsertMenuItemW(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info);
  }
}

std::wstring MenuLiteral(std::wstring_view text) {
  std::wstring literal;
  literal.reserve(text.size());
  for (wchar_t c : text) {
    literal += c;
    if (c == L'&') literal += L'&';
  }
  return literal;
}
