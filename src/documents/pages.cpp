#include "documents/pages.h"

#include <commctrl.h>

#include <cwchar>

#include "base/cycling.h"
#include "base/process_state.h"
#include "config/editor_styling.h"
#include "documents/page_events.h"
#include "resources/resource_ids.h"

namespace {
HINSTANCE InstanceOf(HWND window) { return reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window, GWLP_HINSTANCE)); }

// The editor's caption is its accessible name. The editing component takes
// WM_SETTEXT as its document's new text, so the caption goes straight to the
// default window handling.
void SetEditorCaption(HWND editor, const std::wstring& caption) {
  if (editor) ::DefWindowProcW(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
}

void SetTabText(int index, const std::wstring& text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(Pages().tabControl, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}
}  // namespace

EditorPage* PageOfTab(int index) {
  if (index < 0 || !Pages().tabControl) return nullptr;
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  if (!::SendMessageW(Pages().tabControl, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<EditorPage*>(item.lParam);
}

EditorPage* CurrentPage() { return PageOfTab(Pages().currentTab); }

int TabCount() {
  if (!Pages().tabControl) return 0;
  return static_cast<int>(::SendMessageW(Pages().tabControl, TCM_GETITEMCOUNT, 0, 0));
}

int TabOfPage(const EditorPage* page) {
  if (!page) return -1;
  const int count = TabCount();
  for (int i = 0; i < count; ++i) {
    if (PageOfTab(i) == page) return i;
  }
  return -1;
}

EditorPage* PageOfEditor(HWND editor) {
  if (!editor) return nullptr;
  for (EditorPage* page = FirstPage(); page; page = page->NextPage()) {
    if (page->editor == editor) return page;
  }
  return nullptr;
}

LRESULT SendToCurrentEditor(UINT message, WPARAM wParam, LPARAM lParam) {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return 0;
  return page->sci.CallWindowsMessage(message, wParam, lParam);
}

bool IsEditorFocused() {
  EditorPage* page = CurrentPage();
  return page && page->editor && ::GetFocus() == page->editor;
}

void FocusCurrentEditor() {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  page->sci.GrabFocus();
  page->sci.CallWindowsMessage(WM_SETFOCUS);
}

EditorPage* CreatePage(const std::optional<std::wstring>& path) {
  const PageHost& host = Pages();
  if (!host.tabControl) return nullptr;
  auto* page = new EditorPage();
  const RECT& area = host.layoutRect;
  page->AttachEditor(::CreateWindowExW(
      0, L"Scintilla", L"Source", WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | 0x21, area.left, area.top,
      area.right, area.bottom - area.top, host.owner, nullptr, InstanceOf(host.owner), nullptr));
  if (!page->editor || !page->sci.IsValid()) {
    // A tab without an editor could hold no text; leave no half-made page.
    if (page->editor) ::DestroyWindow(page->editor);
    delete page;
    return nullptr;
  }
  // Scripts are bytes in the system's code page, shown as such; the
  // component's own default would take them as UTF-8.
  page->sci.SetCodePage(0);
  ApplyEditorSettings(page->sci);

  if (path && path->find(L'\\') != std::wstring::npos) SetPagePath(*page, *path);
  const std::wstring label = PageName(*page);

  const int index = TabCount();
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = const_cast<wchar_t*>(label.c_str());
  item.iImage = -1;
  item.lParam = reinterpret_cast<LPARAM>(page);
  if (::SendMessageW(host.tabControl, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item)) < 0) {
    // Without its tab the page could never be shown, chosen or closed.
    ::DestroyWindow(page->editor);
    delete page;
    return nullptr;
  }
  SetEditorCaption(page->editor, label);
  page_events::TabsChanged();

  SelectTab(index);
  ::InvalidateRect(page->editor, nullptr, FALSE);
  page->modified = 0;
  page_events::Created(*page);
  return page;
}

void ResetDocumentState(EditorPage& page) {
  Editor& sci = page.sci;
  sci.SetUndoCollection(true);
  sci.CallWindowsMessage(EM_EMPTYUNDOBUFFER);
  sci.SetSavePoint();
  sci.GotoPos(0);
  sci.GrabFocus();
  if (Styling().lineNumbersEnabled) UpdateLineNumberMargin(sci);
  page.modified = 0;
}

EditorPage* CreateUntitledPage() {
  EditorPage* page = CreatePage(std::nullopt);
  if (page) ResetDocumentState(*page);
  return page;
}

void SetPagePath(EditorPage& page, const std::wstring& path) { page.path = path; }

void SelectTab(int index) {
  HWND tabControl = Pages().tabControl;
  if (!tabControl) return;
  ::SendMessageW(tabControl, TCM_SETCURSEL, index, 0);
  // Raised as if the user had clicked the tab: the tab control hands the
  // notification on to the main window, which comes back here.
  NMHDR header{tabControl, IDC_TABS, static_cast<UINT>(TCN_SELCHANGE)};
  ::SendMessageW(tabControl, WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
}

void OnTabSelectionChange() {
  PageHost& host = Pages();
  const int selection = static_cast<int>(::SendMessageW(host.tabControl, TCM_GETCURSEL, 0, 0));
  if (EditorPage* previous = PageOfTab(host.currentTab); previous && previous->editor) {
    ::ShowWindow(previous->editor, SW_HIDE);
  }
  host.currentTab = selection;
  EditorPage* page = PageOfTab(selection);
  if (!page || !page->editor) return;
  ::ShowWindow(page->editor, SW_SHOW);
  page->sci.GrabFocus();
  page_events::Selected(*page);
}

void CycleTab(bool backwards) {
  const int index = CycledIndex(Pages().currentTab, TabCount(), backwards);
  if (index >= 0) SelectTab(index);
}

std::wstring TabText(int index, size_t capacity) {
  std::wstring label(capacity, L'\0');
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = label.data();
  item.cchTextMax = static_cast<int>(capacity);
  if (capacity == 0 || !::SendMessageW(Pages().tabControl, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item)))
    return {};
  // The control may hand back its own buffer instead of filling ours.
  const wchar_t* text = item.pszText ? item.pszText : label.data();
  return std::wstring(text, ::wcsnlen(text, capacity - 1));
}

void RelabelTab(int index) {
  EditorPage* page = PageOfTab(index);
  if (!page) return;
  const std::wstring label = PageLabel(*page);
  SetTabText(index, label);
  SetEditorCaption(page->editor, label);
  page_events::Relabelled(*page);
}

void RelabelCurrentTab() { RelabelTab(Pages().currentTab); }

void OnEditorNotify(const NMHDR& header) {
  EditorPage* page = PageOfEditor(header.hwndFrom);
  if (!page) return;
  switch (header.code) {
    case SCN_CHARADDED:
      page_events::CharAdded(*page, reinterpret_cast<const SCNotification&>(header).ch);
      if (page->editor && Styling().lineNumbersEnabled) UpdateLineNumberMargin(page->sci);
      break;
    case SCN_SAVEPOINTREACHED:
    case SCN_SAVEPOINTLEFT:
      // The flag belongs to the page whose editor reached or left its save
      // point: saving a page that is not current (Save All, or Yes to the
      // prompt when closing another tab) must not clear the flag of the
      // current page, or its unsaved changes would be closed without a prompt.
      page->modified = header.code == SCN_SAVEPOINTLEFT ? 1 : 0;
      RelabelTab(TabOfPage(page));
      page_events::SavePointChanged(*page);
      break;
    case SCN_UPDATEUI:
      page_events::CaretMoved(*page);
      break;
    case SCN_MODIFIED:
      // Told before the change, while the editor still holds the old text.
      if (reinterpret_cast<const SCNotification&>(header).modificationType &
          (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
        page_events::TextChanging(*page);
      break;
    default:
      break;
  }
}

void DiscardPage(int tab, EditorPage* page) {
  if (!page) return;
  page_events::Destroying(*page);
  // The tab item goes first, so that nothing reached while the editor is being
  // destroyed finds a tab that still points at the page.
  if (tab >= 0) ::SendMessageW(Pages().tabControl, TCM_DELETEITEM, tab, 0);
  if (page->editor) ::DestroyWindow(page->editor);
  delete page;
}
