// Closing one page with its save prompt, and Close All But This.
#include "app/main_window.h"
#include "app/message_box.h"
#include "app/process_state.h"
#include "app/text_format.h"
#include "config/recent_files.h"
#include "config/text_table.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {
// The tab item goes first, so that nothing reached while the editor is being
// destroyed finds a tab that still points at the page.
void DiscardPage(int tab, EditorPage* page) {
  if (tab >= 0) ::SendMessageW(Main().tabControl, TCM_DELETEITEM, tab, 0);
  if (page->editor) ::DestroyWindow(page->editor);
  delete page;
}

enum class SaveAnswer { Save, Discard, Cancel };

SaveAnswer AskToSave(const EditorPage& page) {
  const std::wstring& format = Text(TextId::IDS_SAVE_CHANGES_TO);
  const std::wstring message = FormatWide(format, PageName(page)).value_or(format);
  switch (ShowMessageBox(Main().window, message, Text(TextId::APP_NAME), MB_ICONWARNING | MB_YESNOCANCEL)) {
    case IDYES:
      return SaveAnswer::Save;
    case IDNO:
      return SaveAnswer::Discard;
    default:
      // Cancel, or a box that could not be shown: keep the page and its text.
      return SaveAnswer::Cancel;
  }
}
}  // namespace

int ClosePage() {
  MainWindow& main = Main();
  EditorPage* page = PageOfTab(main.menuTab);
  const int count = TabCount();
  if (page && count >= 1) {
    if (page->modified == 1) {
      switch (AskToSave(*page)) {
        case SaveAnswer::Cancel:
          return 0;
        case SaveAnswer::Save:
          if (::SendMessageW(main.window, WM_COMMAND, CMD_SAVE, main.menuTab + 1) == 0) return 0;
          break;
        case SaveAnswer::Discard:
          break;
      }
    }
    DiscardPage(main.menuTab, page);
    if (count == 1) {
      main.currentTab = -1;
      if (IsClosing()) return 1;
      ::SendMessageW(main.window, WM_COMMAND, CMD_NEW, 0);
    } else {
      if (main.currentTab >= main.menuTab) {
        main.currentTab = main.currentTab > 0 ? main.currentTab - 1 : 0;
        ::SendMessageW(main.tabControl, TCM_SETCURSEL, main.currentTab, 0);
      }
      OnTabSelectionChange();
    }
  }
  if (!IsClosing()) RefreshWindowMenu();
  return 1;
}

void CloseOtherPages() {
  MainWindow& main = Main();
  EditorPage* keep = PageOfTab(main.menuTab);
  if (!keep) return;
  for (int tab = TabCount() - 1; tab >= 0; --tab) {
    if (tab != main.menuTab) ::SendMessageW(main.tabControl, TCM_DELETEITEM, tab, 0);
  }
  // Unsaved changes of the other pages are discarded without a prompt.
  for (EditorPage* page = FirstPage(); page;) {
    EditorPage* next = page->NextPage();
    if (page != keep) DiscardPage(-1, page);
    page = next;
  }
  SelectTab(0);
}
