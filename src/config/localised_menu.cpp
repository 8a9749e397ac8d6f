#include "config/localised_menu.h"

#include <iterator>
#include <string>

#include "resources/resource_ids.h"

namespace {

struct PopupText {
  const wchar_t* placeholder;
  TextId text;
};

// The popup placeholders of menu resource 101 and the rows that name them.
constexpr PopupText kMenuPopupTexts[] = {
    {L"xFile", TextId::ID_FILE},   {L"xEdit", TextId::ID_EDIT},   {L"xView", TextId::ID_VIEW},
    {L"xDebug", TextId::ID_DEBUG}, {L"xTools", TextId::ID_TOOLS}, {L"xWindow", TextId::ID_WINDOW},
    {L"xHelp", TextId::ID_HELP},
};

struct CommandText {
  UINT command;
  TextId text;
};

// The commands of the menu bar and the rows that give their texts.
constexpr CommandText kMenuCommandTexts[] = {
    {CMD_NEW, TextId::IDM_NEW},
    {CMD_OPEN, TextId::IDM_OPEN},
    {CMD_CLOSE, TextId::ID_TABMENU_CLOSEA},
    {CMD_CLOSE_OTHER_PAGES, TextId::ID_TABMENU_CLOSEALLBUTTHIS},
    {CMD_REVERT, TextId::IDM_FILE_REVERT},
    {CMD_SAVE, TextId::IDM_SAVE},
    {CMD_SAVE_AS, TextId::IDM_SAVEAS},
    {CMD_SAVE_ALL, TextId::IDM_SAVEALL},
    {CMD_EXIT, TextId::ID_FILE_EXIT},
    {CMD_UNDO, TextId::IDM_EDIT_UNDO},
    {CMD_REDO, TextId::IDM_EDIT_REDO},
    {CMD_CUT, TextId::IDM_EDIT_CUT},
    {CMD_COPY, TextId::IDM_EDIT_COPY},
    {CMD_PASTE, TextId::IDM_EDIT_PASTE},
    {CMD_DELETE, TextId::IDM_EDIT_DELETE},
    {CMD_SELECT_ALL, TextId::IDM_EDIT_SELECTALL},
    {CMD_FIND, TextId::IDM_EDIT_FIND},
    {CMD_FIND_NEXT, TextId::IDM_FIND_NEXT},
    {CMD_FIND_PREVIOUS, TextId::IDM_FIND_PREV},
    {CMD_REPLACE, TextId::IDM_EDIT_REPLACE},
    {CMD_GOTO_LINE, TextId::IDM_EDIT_GOTO},
    {CMD_BLOCK_COMMENT, TextId::IDM_EDIT_BLOCK},
    {CMD_INSERT_FUNCTION, TextId::IDM_EDIT_INSERTFUNCTION},
    {CMD_RELOAD_SCRIPT, TextId::IDM_DEBUG_RELOADSCRIPT},
    {CMD_ENCRYPT, TextId::IDM_TOOLS_ENCRYPTSCRIPT},
    {CMD_SIGN, TextId::IDM_TOOLS_SIGNSCRIPT},
    {CMD_OPTIONS, TextId::ID_TOOLS_OPTIONS},
    {CMD_HELP_SEARCH, TextId::ID_HELP_SEARCH},
    {CMD_HELP_CONTENTS, TextId::ID_HELP_CONTENTS},
    {CMD_HELP_INDEX, TextId::ID_HELP_INDEX_LOCAL},
    {CMD_ABOUT, TextId::ID_HELP_ABOUTVELMORASCRIPTEDITOR},
};
static_assert(std::size(kMenuPopupTexts) == 7 && std::size(kMenuCommandTexts) == 31);

// The text of a source item by position; empty when it has none.
std::wstring MenuItemText(HMENU menu, UINT position) {
  int length = ::GetMenuStringW(menu, position, nullptr, 0, MF_BYPOSITION);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetMenuStringW(menu, position, text.data(), length + 1, MF_BYPOSITION);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

}  // namespace

std::optional<TextId> PopupTextFor(std::wstring_view placeholder) {
  for (const PopupText& row : kMenuPopupTexts)
    if (placeholder == row.placeholder) return row.text;
  return std::nullopt;
}

std::optional<TextId> CommandTextFor(UINT commandId) {
  for (const CommandText& row : kMenuCommandTexts)
    if (commandId == row.command) return row.text;
  return std::nullopt;
}

MenuItemPlan PlanMenuItem(const SourceMenuItem& item, bool destinationEmpty, bool lastPlacedIsSeparator,
                          bool signingEnabled) {
  switch (item.kind) {
    case MenuItemKind::Popup:
      if (auto text = PopupTextFor(item.text)) return {true, text};
      return {};
    case MenuItemKind::Separator:
      // Leading and doubled separators are dropped; a trailing one stays.
      if (destinationEmpty || lastPlacedIsSeparator) return {};
      return {true, std::nullopt};
    case MenuItemKind::Command:
      if (item.commandId == CMD_SIGN && !signingEnabled) return {};
      if (auto text = CommandTextFor(item.commandId)) return {true, text};
      return {};
  }
  return {};
}

void BuildLocalisedMenu(HMENU destination, HMENU source, bool signingEnabled) {
  int count = ::GetMenuItemCount(source);
  UINT placed = 0;
  bool lastPlacedIsSeparator = false;
  for (int position = 0; position < count; ++position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_FTYPE;
    if (!::GetMenuItemInfoW(source, static_cast<UINT>(position), TRUE, &info)) continue;
    std::wstring sourceText = MenuItemText(source, static_cast<UINT>(position));

    MenuItemKind kind = info.hSubMenu                  ? MenuItemKind::Popup
                        : (info.fType & MFT_SEPARATOR) ? MenuItemKind::Separator
                                                       : MenuItemKind::Command;
    MenuItemPlan plan = PlanMenuItem({kind, sourceText, info.wID}, placed == 0, lastPlacedIsSeparator, signingEnabled);
    if (!plan.placed) continue;

    HMENU popup = nullptr;
    if (kind == MenuItemKind::Popup) {
      popup = ::CreatePopupMenu();
      if (!popup) continue;
      BuildLocalisedMenu(popup, info.hSubMenu, signingEnabled);
    }

    // The text is copied by InsertMenuItemW, so a copy of the row's current
    // text is enough.
    std::wstring text = plan.text ? Text(*plan.text) : std::wstring();
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_FTYPE;
    item.fType = info.fType;
    item.fState = info.fState;
    item.wID = info.wID;
    item.hSubMenu = popup;
    item.hbmpChecked = info.hbmpChecked;
    item.hbmpUnchecked = info.hbmpUnchecked;
    if (kind != MenuItemKind::Separator) {
      item.fMask |= MIIM_STRING;
      item.dwTypeData = text.data();
      item.cch = static_cast<UINT>(text.size());
    }
    if (!::InsertMenuItemW(destination, placed, TRUE, &item)) {
      if (popup) ::DestroyMenu(popup);
      continue;
    }
    ++placed;
    lastPlacedIsSeparator = kind == MenuItemKind::Separator;
  }
}
