#include "documents/pages.h"

#include <commctrl.h>
#include <richedit.h>

#include <cwchar>
#include <vector>

#include "api/function_list.h"
#include "app/main_window.h"
#include "app/text_format.h"
#include "config/editor_styling.h"
#include "config/recent_files.h"
#include "config/text_table.h"
#include "documents/scintilla_editor.h"
#include "resources/resource_ids.h"
#include "tools/search_state.h"

namespace {
void EnableCommand(HMENU menu, UINT id, bool enabled) {
  ::EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

std::wstring StatusPartText(int part) {
  HWND statusBar = Main().statusBar;
  const auto length = LOWORD(::SendMessageW(statusBar, SB_GETTEXTLENGTHW, part, 0));
  std::wstring text(length + 1, L'\0');
  ::SendMessageW(statusBar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

void SetStatusPartText(int part, const std::wstring& text) {
  ::SendMessageW(Main().statusBar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}

long long CaretLineOf(HWND editor) { return Sci(editor, SCI_LINEFROMPOSITION, Sci(editor, SCI_GETCURRENTPOS)) + 1; }
}  // namespace

EditorPage* PageOfTab(int index) {
  if (index < 0 || !Main().tabControl) return nullptr;
  TCITEMW item{};
  item.mask = TCIF_PARAM;
  if (!::SendMessageW(Main().tabControl, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<EditorPage*>(item.lParam);
}

EditorPage* CurrentPage() { return PageOfTab(Main().currentTab); }

int TabCount() {
  if (!Main().tabControl) return 0;
  return static_cast<int>(::SendMessageW(Main().tabControl, TCM_GETITEMCOUNT, 0, 0));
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
  for (EditorPage* page = FirstPage(); page; page = page->NextPage()) {
    if (editor && page->editor == editor) return page;
  }
  return nullptr;
}

LRESULT SendToCurrentEditor(UINT message, WPARAM wParam, LPARAM lParam) {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return 0;
  return ::SendMessageW(page->editor, message, wParam, lParam);
}

bool IsEditorFocused() {
  EditorPage* page = CurrentPage();
  return page && page->editor && ::GetFocus() == page->editor;
}

void FocusCurrentEditor() {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  Sci(page->editor, SCI_GRABFOCUS);
  Sci(page->editor, WM_SETFOCUS);
}

HWND CreatePage(HWND parent, const RECT& rectangle, const std::optional<std::wstring>& path) {
  auto* page = new EditorPage();
  const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  page->editor = ::CreateWindowExW(
      0, L"Scintilla", L"Source", WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | 0x21, rectangle.left,
      rectangle.top, rectangle.right, rectangle.bottom - rectangle.top, parent, nullptr, instance, nullptr);
  if (!page->editor) {
    // A tab without an editor could hold no text; leave no half-made page.
    delete page;
    return nullptr;
  }
  ApplyEditorSettings(page->editor);

  if (path && path->find(L'\\') != std::wstring::npos) SetPagePath(*page, *path);
  const std::wstring label = PageName(*page);

  const int index = TabCount();
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = const_cast<wchar_t*>(label.c_str());
  item.iImage = -1;
  item.lParam = reinterpret_cast<LPARAM>(page);
  ::SendMessageW(Main().tabControl, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));

  SelectTab(index);
  ::InvalidateRect(page->editor, nullptr, FALSE);
  page->modified = 0;
  return page->editor;
}

void ResetDocumentState(HWND editor) {
  Sci(editor, SCI_SETUNDOCOLLECTION, 1);
  Sci(editor, EM_EMPTYUNDOBUFFER);
  Sci(editor, SCI_SETSAVEPOINT);
  Sci(editor, SCI_GOTOPOS, 0);
  Sci(editor, SCI_GRABFOCUS);
  if (Styling().lineNumbersEnabled) UpdateLineNumberMargin(editor);
  if (EditorPage* page = CurrentPage(); page && page->editor) page->modified = 0;
}

void CreateUntitledPage() {
  if (HWND editor = CreatePage(Main().window, Main().layoutRect, std::nullopt)) ResetDocumentState(editor);
}

void SetPagePath(EditorPage& page, const std::wstring& path) { page.path = path; }

void SelectTab(int index) {
  HWND tabControl = Main().tabControl;
  if (!tabControl) return;
  ::SendMessageW(tabControl, TCM_SETCURSEL, index, 0);
  // Raised as if the user had clicked the tab: the tab control hands the
  // notification on to the main window.
  NMHDR header{tabControl, IDC_TABS, static_cast<UINT>(TCN_SELCHANGE)};
  ::SendMessageW(tabControl, WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
}

void OnTabSelectionChange() {
  MainWindow& main = Main();
  const int selection = static_cast<int>(::SendMessageW(main.tabControl, TCM_GETCURSEL, 0, 0));
  if (EditorPage* previous = PageOfTab(main.currentTab); previous && previous->editor) {
    ::ShowWindow(previous->editor, SW_HIDE);
  }
  main.currentTab = selection;
  EditorPage* page = PageOfTab(selection);
  if (!page || !page->editor) return;
  ::ShowWindow(page->editor, SW_SHOW);
  Sci(page->editor, SCI_GRABFOCUS);
  UpdateMenuState(page);
  UpdateStatusBar();
  RefreshFunctionList(page->editor);
}

int CycledTabIndex(int current, int count, bool backwards) {
  if (count < 1) return -1;
  const int last = count - 1;
  if (backwards) return current > 0 ? current - 1 : last;
  return current < last ? current + 1 : 0;
}

void CycleTab(bool backwards) {
  const int index = CycledTabIndex(Main().currentTab, TabCount(), backwards);
  if (index >= 0) SelectTab(index);
}

void SetTabText(int index, const std::wstring& text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(Main().tabControl, TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}

std::wstring TabText(int index, size_t capacity) {
  std::wstring label(capacity, L'\0');
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = label.data();
  item.cchTextMax = static_cast<int>(capacity);
  if (capacity == 0 || !::SendMessageW(Main().tabControl, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item)))
    return {};
  // The control may hand back its own buffer instead of filling ours.
  const wchar_t* text = item.pszText ? item.pszText : label.data();
  return std::wstring(text, ::wcsnlen(text, capacity - 1));
}

void UpdateTabLabelAt(int index) {
  EditorPage* page = PageOfTab(index);
  if (!page) return;
  std::wstring label = PageName(*page);
  if (page->modified) label += L" *";
  SetTabText(index, label);
}

void UpdateTabLabel() { UpdateTabLabelAt(Main().currentTab); }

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
  EnableCommand(menu, CMD_UNDO, Sci(page->editor, EM_CANUNDO) != 0);
  EnableCommand(menu, CMD_REDO, Sci(page->editor, SCI_CANREDO) != 0);
  EnableCommand(menu, CMD_PASTE, Sci(page->editor, EM_CANPASTE) != 0);
}

void UpdateStatusBar() {
  RefreshWindowMenu();
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  if (auto line = FormatWide(L"Ln %d", CaretLineOf(page->editor))) SetStatusPartText(0, *line);
  // Rewriting the same name makes the status bar repaint and screen readers
  // announce it again on every caret move.
  const std::wstring name = PageName(*page);
  if (StatusPartText(1) != name) SetStatusPartText(1, name);
  const bool overtype = Sci(page->editor, SCI_GETOVERTYPE) != 0;
  SetStatusPartText(2, Text(overtype ? TextId::IDS_OVERWRITE : TextId::IDS_INSERT));
}

std::optional<int> FunctionListSelection(std::span<const long long> definitionLines, long long caretLine) {
  long long previous = 0;
  const int count = static_cast<int>(definitionLines.size());
  for (int i = 0; i < count; ++i) {
    const long long line = definitionLines[i];
    if (previous < caretLine && caretLine < line) return i - 1;
    previous = line;
  }
  const long long lastLine = count > 0 ? definitionLines.back() : 0;
  if (caretLine > lastLine) return count - 1;
  return std::nullopt;
}

void SyncFunctionList() {
  EditorPage* page = CurrentPage();
  HWND functionList = Main().functionList;
  if (!page || !page->editor || !functionList) return;
  if (auto selection = FunctionListSelection(ListedFunctionLines(), CaretLineOf(page->editor))) {
    ::SendMessageW(functionList, CB_SETCURSEL, *selection, 0);
  }
}

void OnEditorNotify(const NMHDR& header) {
  switch (header.code) {
    case SCN_CHARADDED:
      if (EditorPage* page = CurrentPage(); page && page->editor && Styling().lineNumbersEnabled) {
        UpdateLineNumberMargin(page->editor);
      }
      break;
    case SCN_SAVEPOINTREACHED:
    case SCN_SAVEPOINTLEFT: {
      // The flag belongs to the page whose editor reached or left its save
      // point: saving a page that is not current (Save All, or Yes to the
      // prompt when closing another tab) must not clear the flag of the
      // current page, or its unsaved changes would be closed without a prompt.
      EditorPage* page = PageOfEditor(header.hwndFrom);
      if (!page) break;
      page->modified = header.code == SCN_SAVEPOINTLEFT ? 1 : 0;
      if (page == CurrentPage()) UpdateMenuState(page);
      UpdateTabLabelAt(TabOfPage(page));
      break;
    }
    case SCN_UPDATEUI:
      UpdateStatusBar();
      SyncFunctionList();
      RefreshWindowMenu();
      break;
    default:
      break;
  }
}
