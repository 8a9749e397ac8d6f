#include "app/editing_tool_commands.h"

#include "app/main_window.h"
#include "base/caret_point.h"
#include "documents/pages.h"
#include "scripting/output_context_menu.h"
#include "resources/resource_ids.h"
#include "tools/block_comment.h"
#include "tools/editor_context_menu.h"
#include "tools/find_dialog.h"
#include "tools/go_to_line_dialog.h"
#include "tools/replace_dialog.h"
#include "tools/system_caret.h"

namespace {

LRESULT Find(const Command&) {
  OpenFindDialog();
  return 0;
}

LRESULT FindAgainCommand(const Command& command) {
  FindAgain(command.id == CMD_FIND_PREVIOUS);
  return 0;
}

LRESULT Replace(const Command&) {
  OpenReplaceDialog();
  return 0;
}

LRESULT GoToLine(const Command&) {
  OpenGoToLineDialog(Main().statusBar);
  return 0;
}

LRESULT BlockComment(const Command&) {
  if (EditorPage* page = CurrentPage(); page && page->editor) ToggleBlockComment(page->sci);
  return 0;
}

// Shift+F10 reaches the table wherever the focus is: the menu opens at the
// caret of the window that has it, and only there.
LRESULT ContextMenuAtCaret(const Command&) {
  HWND focus = ::GetFocus();
  if (!focus) return 0;
  if (focus == Main().outputPane) {
    // The Output pane has a menu of its own, which opens here at its caret.
    ShowOutputContextMenu(CaretScreenPoint(focus));
    return 0;
  }
  if (IsEditorFocused()) {
    EditorPage& page = *CurrentPage();
    PlaceSystemCaret(page.sci);
    ShowEditorContextMenu(page, CaretScreenPoint(focus));
  }
  return 0;
}

constexpr CommandRow kRows[] = {
    {CMD_FIND, CMD_FIND, Find},
    {CMD_FIND_NEXT, CMD_FIND_PREVIOUS, FindAgainCommand},
    {CMD_REPLACE, CMD_REPLACE, Replace},
    {CMD_GOTO_LINE, CMD_GOTO_LINE, GoToLine},
    {CMD_BLOCK_COMMENT, CMD_BLOCK_COMMENT, BlockComment},
    {CMD_CONTEXT_MENU_ALTERNATE, CMD_CONTEXT_MENU, ContextMenuAtCaret},
};

}  // namespace

std::span<const CommandRow> EditingToolCommandRows() { return kRows; }
