#include "tools/editor_context_menu.h"

#include "base/menu_item.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "base/text_helpers.h"
#include "config/text_table.h"
#include "documents/editor_page.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/included_document.h"

namespace {

struct EditItem {
  UINT command;
  TextId text;
};

// The editing commands, in menu order; 0 is a separator.
constexpr EditItem kEditItems[] = {
    {CMD_UNDO, TextId::IDM_EDIT_UNDO},
    {CMD_REDO, TextId::IDM_EDIT_REDO},
    {0, TextId::APP_NAME},
    {CMD_CUT, TextId::IDM_EDIT_CUT},
    {CMD_COPY, TextId::IDM_EDIT_COPY},
    {CMD_PASTE, TextId::IDM_EDIT_PASTE},
    {CMD_DELETE, TextId::IDM_EDIT_DELETE},
    {0, TextId::APP_NAME},
    {CMD_SELECT_ALL, TextId::IDM_EDIT_SELECTALL},
};

// The name included by the line under the screen point, if any.
std::optional<std::string> IncludedNameAt(EditorPage& page, POINT screenPoint) {
  if (!page.editor || IsClosing()) return std::nullopt;
  Editor& sci = page.sci;
  POINT client = screenPoint;
  ::ScreenToClient(page.editor, &client);
  const Scintilla::Position position = sci.PositionFromPoint(client.x, client.y);
  if (position < 0) return std::nullopt;
  const Scintilla::Line line = sci.LineFromPosition(position);
  if (sci.LineLength(line) < 3) return std::nullopt;
  return IncludedName(sci.GetLine(line));
}

}  // namespace

UniqueMenu BuildEditorContextMenu(const std::optional<std::string>& includedName) {
  UniqueMenu menu(::CreatePopupMenu());
  if (!menu) return menu;
  if (includedName) {
    const std::wstring& format = Text(TextId::ID_SCIMENU_OPEN);
    // The name is shown as it is: an '&' in it is no mnemonic.
    const std::wstring name = MenuLiteral(WideFromAnsi(*includedName));
    AppendMenuItem(menu.get(), CMD_OPEN_INCLUDED, true, FormatWide(format, name).value_or(format));
    AppendMenuItem(menu.get(), 0, true, std::nullopt);
  }
  for (const EditItem& item : kEditItems) {
    AppendMenuItem(menu.get(), item.command, true,
                   item.command ? std::optional<std::wstring>(Text(item.text)) : std::nullopt);
  }
  return menu;
}

void ShowEditorContextMenu(EditorPage& page, POINT screenPoint) {
  const std::optional<std::string> name = IncludedNameAt(page, screenPoint);
  UniqueMenu menu = BuildEditorContextMenu(name);
  if (!menu) return;
  HWND owner = Pages().owner;
  HWND editor = page.editor;
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, owner, nullptr));
  if (chosen == 0) return;
  if (chosen == CMD_OPEN_INCLUDED) {
    // The menu pumped messages while it was up: the page must still be there.
    if (name && editor && PageOfEditor(editor) == &page) OpenIncludedDocument(page, *name);
  } else if (owner) {
    ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  }
}
