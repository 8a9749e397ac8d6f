#include "app/command_table.h"

#include "api/function_list.h"
#include "app/api_commands.h"
#include "app/copy_command.h"
#include "app/editing_tool_commands.h"
#include "app/desktop_commands.h"
#include "app/main_window.h"
#include "app/output_commands.h"
#include "app/pane_focus.h"
#include "app/recent_files_menu.h"
#include "app/script_testing_commands.h"
#include "base/process_state.h"
#include "config/editor_styling.h"
#include "documents/document_io.h"
#include "documents/page_closing.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {
LRESULT Exit(const Command&) {
  Process().closing = true;
  ::SendMessageW(Main().window, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT CloseFocusedPage(const Command&) {
  // Ctrl+F4 reaches the table whatever has the focus; it closes a page only
  // from that page's editor.
  if (!IsEditorFocused()) return 0;
  Pages().menuTab = Pages().currentTab;
  return ClosePage();
}

LRESULT CloseOtherThanCurrent(const Command&) {
  if (Pages().currentTab < 0) return 0;
  Pages().menuTab = Pages().currentTab;
  return CloseOtherPages() ? 1 : 0;
}

LRESULT SavePageOfTabMenu(const Command&) {
  // The item reads "Save <label>", so it saves the tab that was right-clicked.
  if (Pages().menuTab < 0) return 0;
  return SaveCommand(Pages().menuTab + 1);
}

LRESULT SwitchPane(const Command& command) {
  CyclePaneFocus(command.id == CMD_SWITCH_PANE_BACK);
  return 0;
}

template <void (*kColouring)(Editor&)>
LRESULT ColouringOfCurrentPage(const Command&) {
  if (EditorPage* page = CurrentPage(); page && page->editor) kColouring(page->sci);
  return 0;
}

LRESULT SelectWindowMenuTab(const Command& command) {
  const int index = static_cast<int>(command.id - CMD_WINDOW_FIRST);
  // The menu may still list a tab that has been closed since it was built.
  if (index < TabCount()) SelectTab(index);
  return 0;
}

LRESULT Copy(const Command&) {
  CopyCommand();
  return 0;
}

template <UINT kMessage>
LRESULT ToCurrentEditor(const Command&) {
  SendToCurrentEditor(kMessage);
  return 0;
}

constexpr CommandRow kCommandRows[] = {
    {IDC_FUNCTION_LIST, IDC_FUNCTION_LIST,
     [](const Command& c) -> LRESULT {
       if (c.notifyCode == CBN_CLOSEUP) OnFunctionListCloseUp();
       return 0;
     }},
    {CMD_EXIT, CMD_EXIT, Exit},
    {CMD_NEW, CMD_NEW,
     [](const Command&) -> LRESULT {
       CreateUntitledPage();
       return 0;
     }},
    {CMD_OPEN, CMD_OPEN,
     [](const Command&) -> LRESULT {
       OpenCommand();
       return 0;
     }},
    {CMD_TAB_SAVE, CMD_TAB_SAVE, SavePageOfTabMenu},
    {CMD_TAB_CLOSE, CMD_TAB_CLOSE, [](const Command&) -> LRESULT { return ClosePage(); }},
    {CMD_TAB_CLOSE_OTHERS, CMD_TAB_CLOSE_OTHERS, [](const Command&) -> LRESULT { return CloseOtherPages() ? 1 : 0; }},
    {CMD_SAVE, CMD_SAVE, [](const Command& c) -> LRESULT { return SaveCommand(c.lParam); }},
    {CMD_SAVE_AS, CMD_SAVE_AS, [](const Command& c) -> LRESULT { return SaveAsCommand(c.lParam); }},
    {CMD_SAVE_ALL, CMD_SAVE_ALL,
     [](const Command&) -> LRESULT {
       SaveAllCommand();
       return 0;
     }},
    {CMD_CLOSE, CMD_CLOSE, CloseFocusedPage},
    {CMD_UNDO, CMD_UNDO, ToCurrentEditor<WM_UNDO>},
    {CMD_REDO, CMD_REDO, ToCurrentEditor<SCI_REDO>},
    {CMD_CUT, CMD_CUT, ToCurrentEditor<WM_CUT>},
    {CMD_COPY, CMD_COPY, Copy},
    {CMD_PASTE, CMD_PASTE, ToCurrentEditor<WM_PASTE>},
    {CMD_DELETE, CMD_DELETE, ToCurrentEditor<WM_CLEAR>},
    {CMD_SELECT_ALL, CMD_SELECT_ALL, ToCurrentEditor<SCI_SELECTALL>},
    {CMD_NEXT_TAB, CMD_PREVIOUS_TAB,
     [](const Command& c) -> LRESULT {
       CycleTab(c.id == CMD_PREVIOUS_TAB);
       return 0;
     }},
    {CMD_RECENT_FILE_1, CMD_RECENT_FILE_4,
     [](const Command& c) -> LRESULT {
       OpenRecentFile(static_cast<int>(c.id - CMD_RECENT_FILE_1) + 1);
       return 0;
     }},
    {CMD_WINDOW_FIRST, CMD_WINDOW_LAST, SelectWindowMenuTab},
    {CMD_TOOLBAR_SAVE, CMD_TOOLBAR_SAVE, [](const Command&) -> LRESULT { return SaveCommand(0); }},
    {CMD_REVERT, CMD_REVERT,
     [](const Command&) -> LRESULT {
       RevertCommand();
       return 0;
     }},
    {CMD_COLOURING_OFF, CMD_COLOURING_OFF, ColouringOfCurrentPage<ColouringOff>},
    {CMD_COLOURING_ON, CMD_COLOURING_ON, ColouringOfCurrentPage<ColouringOn>},
    {CMD_SWITCH_PANE, CMD_SWITCH_PANE, SwitchPane},
    {CMD_SWITCH_PANE_BACK, CMD_SWITCH_PANE_BACK, SwitchPane},
    {CMD_CLOSE_OTHER_PAGES, CMD_CLOSE_OTHER_PAGES, CloseOtherThanCurrent},
    {CMD_OUTPUT_COPY, CMD_OUTPUT_COPY, Copy},
    {CMD_FOCUS_FUNCTION_LIST, CMD_FOCUS_FUNCTION_LIST,
     [](const Command&) -> LRESULT {
       FocusFunctionList();
       return 0;
     }},
};
}  // namespace

std::span<const CommandRow> ShellCommandRows() { return kCommandRows; }

std::optional<LRESULT> DispatchCommand(const Command& command) {
  // One line per subsystem that has commands of its own.
  const std::span<const CommandRow> tables[] = {
      ShellCommandRows(),
      EditingToolCommandRows(),
      ScriptTestingCommandRows(),
      DesktopCommandRows(),
      ApiCommandRows(),
      OutputCommandRows(),
  };
  for (const std::span<const CommandRow> table : tables) {
    for (const CommandRow& row : table) {
      if (row.first <= command.id && command.id <= row.last) return row.handler(command);
    }
  }
  return std::nullopt;
}
