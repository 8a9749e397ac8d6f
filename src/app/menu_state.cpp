#include "app/menu_state.h"

#include <richedit.h>

#include <richedit.h>

#include "app/main_window.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/search_state.h"

namespace {
void EnableCommand(HMENU menu, UINT id, bool enabled) {
  ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}
}  // namespace

void UpdateMenuState(EditorPage* page) {
  if (!page) page = CurrentPage();
  if (!page) return;
  HMENU menu = ::GetMenu(Main().window);
  if (!menu) return;
  EnableCommand(menu, CMD_SAVE, page->modified != 0);
  const bool canSearch = !FindState().findText.empty();
  EnableCommand(menu, CMD_FIND_NEXT, canSearch);
  EnableCommand(menu, CMD_FIND_PREVIOUS, canSearch);
  if (!page->editor) return;
  Editor& sci = page->sci;
  EnableCommand(menu, CMD_UNDO, sci.CallWindowsMessage(EM_CANUNDO) != 0);
  EnableCommand(menu, CMD_REDO, sci.CanRedo());
  EnableCommand(menu, CMD_PASTE, sci.CallWindowsMessage(EM_CANPASTE) != 0);
}
