#include "tools/replace_dialog.h"

#include "base/dialog.h"
#include "base/exception_report.h"
#include "base/message_box.h"
#include "base/process_state.h"
#include "base/text_helpers.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/find_next.h"
#include "tools/replace_all.h"
#include "tools/search_state.h"
#include "tools/tool_dialogs.h"

namespace {

HWND replaceDialog = nullptr;
EditorPage* target = nullptr;

constexpr DialogText kTexts[] = {
    {IDC_FIND_TEXT_LABEL, TextId::IDS_FIND_FINDWHAT},
    {IDC_FIND_WHOLE_WORD, TextId::IDS_FIND_WHOLEWORD},
    {IDC_FIND_MATCH_CASE, TextId::IDS_FIND_MATCHCASE},
    {IDC_FIND_WRAP_AROUND, TextId::IDS_FIND_WRAP},
    {IDOK, TextId::IDS_REPLACE_OK},
    {IDCANCEL, TextId::IDS_REPLACE_CANCEL},
    {IDC_FIND_REPLACEMENT_LABEL, TextId::IDS_REPLACE_REPLACEWITH},
    {IDC_FIND_REPLACE, TextId::IDS_REPLACE_REPLACE},
    {IDC_FIND_REPLACE_ALL, TextId::IDS_REPLACE_ALL},
    {IDC_FIND_REPLACE_IN_SELECTION, TextId::IDS_REPLACE_SELECTION},
};

// The dialog's boxes and check boxes into the Replace state; its searches
// always go downwards.
void ReadDialog(HWND dialog, SearchState& state) {
  TakeFindText(state, ItemText(dialog, IDC_FIND_TEXT));
  TakeReplacementText(state, ItemText(dialog, IDC_FIND_REPLACEMENT));
  state.wholeWord = IsItemChecked(dialog, IDC_FIND_WHOLE_WORD);
  state.matchCase = IsItemChecked(dialog, IDC_FIND_MATCH_CASE);
  state.wrapAround = IsItemChecked(dialog, IDC_FIND_WRAP_AROUND);
  state.searchUpwards = 0;
}

void SetRange(SearchState& state, Scintilla::Position start, Scintilla::Position end) {
  state.rangeStart = static_cast<int32_t>(start);
  state.rangeEnd = static_cast<int32_t>(end);
}

// Whether the selection is the find text, whatever the case of its letters.
bool SelectionIsFindText(Editor& sci, const SearchState& state) {
  if (sci.SelectionEmpty()) return false;
  const std::wstring selected = WideFromAnsi(sci.GetSelText());
  return ::CompareStringOrdinal(selected.data(), static_cast<int>(selected.size()), state.findText.data(),
                                static_cast<int>(state.findText.size()), TRUE) == CSTR_EQUAL;
}

void NotFound(HWND dialog, const SearchState& state) { ShowNotFound(dialog, state.findText); }

void FindNextButton(HWND dialog, Editor& sci, SearchState& state) {
  SetRange(state, 0, 0);
  if (FindNext(sci, state) < 0) NotFound(dialog, state);
}

void ReplaceButton(HWND dialog, Editor& sci, SearchState& state) {
  SetRange(state, 0, 0);
  Scintilla::Position last = -1;
  if (SelectionIsFindText(sci, state)) {
    sci.ReplaceSel(state.replacementText.c_str());
    last = FindNext(sci, state);
  } else if (FindNext(sci, state) >= 0) {
    sci.ReplaceSel(state.replacementText.c_str());
    last = FindNext(sci, state);
  }
  if (last < 0) NotFound(dialog, state);
}

void ReplaceAllButton(Editor& sci, SearchState& state) {
  SetRange(state, 0, 0);
  ReplaceAll(sci, state, state.replacementText);
}

void ReplaceInSelectionButton(HWND dialog, Editor& sci, SearchState& state) {
  if (sci.SelectionEmpty()) {
    ShowMessageBox(dialog, Text(TextId::IDS_REPLACE_SELECTION_EMPTY), Text(TextId::APP_NAME), MB_ICONINFORMATION);
    return;
  }
  SetRange(state, sci.SelectionStart(), sci.SelectionEnd());
  ReplaceAll(sci, state, state.replacementText);
}

void OnButton(HWND dialog, int id) {
  // The page the dialog was opened for has been closed: nothing to work on.
  if (!target || !target->editor || IsClosing()) return;
  Editor& sci = target->sci;
  SearchState& state = ReplaceState();
  ReadDialog(dialog, state);
  switch (id) {
    case IDOK:
      FindNextButton(dialog, sci, state);
      break;
    case IDC_FIND_REPLACE:
      ReplaceButton(dialog, sci, state);
      break;
    case IDC_FIND_REPLACE_ALL:
      ReplaceAllButton(sci, state);
      break;
    case IDC_FIND_REPLACE_IN_SELECTION:
      ReplaceInSelectionButton(dialog, sci, state);
      break;
    default:
      break;
  }
}

INT_PTR CALLBACK ReplaceProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return GuardProcedure(FALSE, [&]() -> INT_PTR {
    FollowActiveDialog(dialog, message, wParam);
    switch (message) {
      case WM_INITDIALOG:
        SetDialogTexts(dialog, TextId::IDS_REPLACE_WINDOW_TITLE, kTexts);
        return TRUE;
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDOK:
          case IDC_FIND_REPLACE:
          case IDC_FIND_REPLACE_ALL:
          case IDC_FIND_REPLACE_IN_SELECTION:
            OnButton(dialog, LOWORD(wParam));
            return TRUE;
          case IDCANCEL:
            // Hidden, not closed: it comes back with its texts and check marks.
            ::ShowWindow(dialog, SW_HIDE);
            return TRUE;
          default:
            return FALSE;
        }
      case WM_DESTROY:
        if (replaceDialog == dialog) {
          replaceDialog = nullptr;
          target = nullptr;
        }
        return FALSE;
      default:
        return FALSE;
    }
  });
}

}  // namespace

HWND ReplaceDialogWindow() { return replaceDialog; }

EditorPage* ReplaceDialogTarget() { return target; }

void OpenReplaceDialog() {
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  target = page;
  if (replaceDialog && ::IsWindow(replaceDialog)) {
    ActivateDialog(replaceDialog);
    return;
  }
  replaceDialog = CreateModelessDialog(Pages().owner, IDD_REPLACE, ReplaceProcedure);
}

void ForgetReplaceTarget(const EditorPage& page) {
  if (target == &page) target = nullptr;
}
