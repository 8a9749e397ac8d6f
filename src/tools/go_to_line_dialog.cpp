#include "tools/go_to_line_dialog.h"

#include <commctrl.h>

#include <climits>
#include <cwctype>
#include <string>

#include "base/dialog.h"
#include "base/exception_report.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "documents/page_host.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"
#include "tools/tool_dialogs.h"

namespace {

// The box is read as the first 19 characters of what it holds.
constexpr size_t kReadLimit = 19;

constexpr DialogText kTexts[] = {
    {IDOK, TextId::IDS_OK},
    {IDCANCEL, TextId::IDS_CANCEL},
};

void Initialise(HWND dialog, HWND statusBar) {
  SetDialogTexts(dialog, TextId::IDS_GOTO_WINDOW_TITLE, kTexts);
  EditorPage* page = CurrentPage();
  const bool hasEditor = page && page->editor && !IsClosing();
  // Without a script the label still names the box, as for an empty one.
  const Scintilla::Line lines = hasEditor ? page->sci.LineCount() : 1;
  const std::wstring& format = Text(TextId::IDS_LINE_NUMBER);
  SetItemText(dialog, IDC_GOTO_LINE_LABEL, FormatWide(format, lines).value_or(format));
  if (!hasEditor) return;
  Editor& sci = page->sci;
  const std::wstring caretLine = std::to_wstring(sci.LineFromPosition(sci.CurrentPos()) + 1);
  SetItemText(dialog, IDC_GOTO_LINE, caretLine);
  if (statusBar) ::SendMessageW(statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(caretLine.c_str()));
}

void GoToTypedLine(HWND dialog) {
  const std::wstring typed = ItemText(dialog, IDC_GOTO_LINE).substr(0, kReadLimit);
  const int number = LeadingNumber(typed);
  EditorPage* page = CurrentPage();
  // Beyond the last line the editor stops at the last one.
  if (number > 0 && page && page->editor && !IsClosing()) page->sci.GotoLine(number - 1);
}

INT_PTR CALLBACK GoToLineProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardProcedure(FALSE, [&]() -> INT_PTR {
    FollowActiveDialog(dialog, message, wParam);
    switch (message) {
      case WM_INITDIALOG:
        Initialise(dialog, reinterpret_cast<HWND>(lParam));
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
          GoToTypedLine(dialog);
          ::DestroyWindow(dialog);
          return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
          ::DestroyWindow(dialog);
          return TRUE;
        }
        return FALSE;
      default:
        return FALSE;
    }
  });
}

}  // namespace

int LeadingNumber(std::wstring_view text) {
  size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    value = value * 10 + (text[i] - L'0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

void OpenGoToLineDialog(HWND statusBar) {
  CreateModelessDialog(Pages().owner, IDD_GOTO_LINE, GoToLineProcedure, reinterpret_cast<LPARAM>(statusBar));
}
