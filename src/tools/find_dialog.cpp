#include "tools/find_dialog.h"

#include "base/dialog.h"
#include "base/exception_report.h"
#include "base/process_state.h"
#include "base/text_helpers.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/find_next.h"
#include "tools/search_state.h"
#include "tools/tool_dialogs.h"

namespace {

HWND findDialog = nullptr;

constexpr DialogText kTexts[] = {
    {IDOK, TextId::IDS_FIND_OK},
    {IDCANCEL, TextId::IDS_CANCEL},
    {IDC_FIND_TEXT_LABEL, TextId::IDS_FIND_FINDWHAT},
    {IDC_FIND_WHOLE_WORD, TextId::IDS_FIND_WHOLEWORD},
    {IDC_FIND_MATCH_CASE, TextId::IDS_FIND_MATCHCASE},
    {IDC_FIND_WRAP_AROUND, TextId::IDS_FIND_WRAP},
    {IDC_FIND_DIRECTION, TextId::IDS_FIND_DIRECTION},
    {IDC_FIND_UP, TextId::IDS_FIND_UP},
    {IDC_FIND_DOWN, TextId::IDS_FIND_DOWN},
};

// What the box starts with: the selection when it lies within the caret's
// line (nothing when it is empty), else the last search's text.
std::wstring InitialFindText() {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor || IsClosing()) return {};
  Editor& sci = page->sci;
  const Scintilla::Line caretLine = sci.LineFromPosition(sci.CurrentPos());
  if (sci.LineFromPosition(sci.SelectionStart()) == caretLine &&
      sci.LineFromPosition(sci.SelectionEnd()) == caretLine) {
    return WideFromAnsi(sci.GetSelText());
  }
  return FindState().findText;
}

void Initialise(HWND dialog) {
  SetDialogTexts(dialog, TextId::IDS_FIND_WINDOW_TITLE, kTexts);
  CheckItem(dialog, IDC_FIND_DOWN, true);
  SetItemText(dialog, IDC_FIND_TEXT, InitialFindText());
}

void SearchFromDialog(HWND dialog) {
  SearchState& state = FindState();
  const std::wstring typed = ItemText(dialog, IDC_FIND_TEXT);
  TakeFindText(state, typed);
  state.wholeWord = IsItemChecked(dialog, IDC_FIND_WHOLE_WORD);
  state.matchCase = IsItemChecked(dialog, IDC_FIND_MATCH_CASE);
  state.wrapAround = IsItemChecked(dialog, IDC_FIND_WRAP_AROUND);
  state.searchUpwards = IsItemChecked(dialog, IDC_FIND_UP);
  // Without a page there is nothing to search and nothing to say. The menu
  // bar's Find Next and Find Previous follow the new text when the menu or
  // their keys next look at them.
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  if (FindNext(page->sci, state) < 0) ShowNotFound(dialog, typed);
}

INT_PTR CALLBACK FindProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return GuardProcedure(FALSE, [&]() -> INT_PTR {
    FollowActiveDialog(dialog, message, wParam);
    switch (message) {
      case WM_INITDIALOG:
        Initialise(dialog);
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
          SearchFromDialog(dialog);
          return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
          ::DestroyWindow(dialog);
          return TRUE;
        }
        return FALSE;
      case WM_DESTROY:
        if (findDialog == dialog) findDialog = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  });
}

}  // namespace

HWND FindDialogWindow() { return findDialog; }

void OpenFindDialog() {
  if (findDialog && ::IsWindow(findDialog)) {
    ActivateDialog(findDialog);
    return;
  }
  findDialog = CreateModelessDialog(Pages().owner, IDD_FIND, FindProcedure);
}

void FindAgain(bool upwards) {
  SearchState& state = FindState();
  state.searchUpwards = upwards ? 1 : 0;
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  if (FindNext(page->sci, state) < 0) ShowNotFound(Pages().owner, state.findText);
}
