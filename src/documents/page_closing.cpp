#include "documents/page_closing.h"

#include "base/message_box.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "config/text_table.h"
#include "documents/page_events.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

namespace {
enum class SaveAnswer { Save, Discard, Cancel };

SaveAnswer AskToSave(const EditorPage& page) {
  const std::wstring& format = Text(TextId::IDS_SAVE_CHANGES_TO);
  const std::wstring message = FormatWide(format, PageName(page)).value_or(format);
  switch (ShowMessageBox(Pages().owner, message, Text(TextId::APP_NAME), MB_ICONWARNING | MB_YESNOCANCEL)) {
    case IDYES:
      return SaveAnswer::Save;
    case IDNO:
      return SaveAnswer::Discard;
    default:
      // Cancel, or a box that could not be shown: keep the page and its text.
      return SaveAnswer::Cancel;
  }
}

// Whether the page of the tab may close: it has no unsaved changes, or the
// user had them saved or let them go. A page without a path is saved through
// the Save command, which asks for a name.
bool ReadyToClose(EditorPage& page, int tab) {
  if (page.modified != 1) return true;
  switch (AskToSave(page)) {
    case SaveAnswer::Cancel:
      return false;
    case SaveAnswer::Save:
      return ::SendMessageW(Pages().owner, WM_COMMAND, CMD_SAVE, tab + 1) != 0;
    case SaveAnswer::Discard:
      return true;
  }
  return false;
}
}  // namespace

int ClosePage() {
  PageHost& host = Pages();
  EditorPage* page = PageOfTab(host.menuTab);
  const int count = TabCount();
  if (page && count >= 1) {
    if (!ReadyToClose(*page, host.menuTab)) return 0;
    page_events::Closing(*page);
    DiscardPage(host.menuTab, page);
    if (count == 1) {
      host.currentTab = -1;
      if (IsClosing()) return 1;
      ::SendMessageW(host.owner, WM_COMMAND, CMD_NEW, 0);
    } else {
      if (host.currentTab >= host.menuTab) {
        host.currentTab = host.currentTab > 0 ? host.currentTab - 1 : 0;
        ::SendMessageW(host.tabControl, TCM_SETCURSEL, host.currentTab, 0);
      }
      OnTabSelectionChange();
    }
  }
  if (!IsClosing()) page_events::TabsChanged();
  return 1;
}

bool CloseOtherPages() {
  PageHost& host = Pages();
  EditorPage* keep = PageOfTab(host.menuTab);
  if (!keep) return false;
  // Every other page with unsaved changes is asked about first, as closing it
  // alone would be: one click must not throw away the work of several
  // scripts. Cancel, or a save that fails, keeps every page open.
  for (int tab = 0; tab < TabCount(); ++tab) {
    EditorPage* page = PageOfTab(tab);
    if (page && page != keep && !ReadyToClose(*page, tab)) return false;
  }
  // Told while still whole, as for a single close: the test client lets
  // their scripts go.
  for (EditorPage* page = FirstPage(); page; page = page->NextPage()) {
    if (page != keep) page_events::Closing(*page);
  }
  for (int tab = TabCount() - 1; tab >= 0; --tab) {
    if (tab != host.menuTab) ::SendMessageW(host.tabControl, TCM_DELETEITEM, tab, 0);
  }
  for (EditorPage* page = FirstPage(); page;) {
    EditorPage* next = page->NextPage();
    if (page != keep) DiscardPage(-1, page);
    page = next;
  }
  host.currentTab = -1;
  SelectTab(0);
  page_events::TabsChanged();
  return true;
}
