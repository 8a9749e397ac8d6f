#include "desktop/about_dialog.h"

#include "base/dialog.h"
#include "base/exception_report.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "config/text_table.h"
#include "resources/resource_ids.h"

namespace {

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  return GuardProcedure(FALSE, [&]() -> INT_PTR {
    switch (message) {
      case WM_INITDIALOG:
        SetItemText(dialog, IDOK, Text(TextId::IDS_OK));
        ::SetWindowTextW(dialog, Text(TextId::IDS_ABOUT_WINDOW_TITLE).c_str());
        Process().activeDialog = dialog;
        SetItemText(dialog, IDC_ABOUT_VERSION, AboutVersionLine());
        SetItemText(dialog, IDC_ABOUT_COPYRIGHT, kCopyrightLine);
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
        }
        return FALSE;
      case WM_DESTROY:
        if (Process().activeDialog == dialog) Process().activeDialog = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  });
}

}  // namespace

std::wstring AboutVersionLine() {
  const std::wstring& name = Text(TextId::APP_NAME);
  return FormatWide(L"%s %s.%s", name, kProductVersion, kProductBuild).value_or(name);
}

void ShowAboutDialog(HWND owner) { ShowModalDialog(owner, IDD_ABOUT, AboutProc); }
