#include "tools/tool_dialogs.h"

#include "base/process_state.h"

namespace {
void LeaveActiveDialog(HWND dialog) {
  if (Process().activeDialog == dialog) Process().activeDialog = nullptr;
}
}  // namespace

void FollowActiveDialog(HWND dialog, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      Process().activeDialog = dialog;
      break;
    case WM_ACTIVATE:
      // With two tool dialogs open, the keys go to the one in front.
      if (LOWORD(wParam) != WA_INACTIVE) Process().activeDialog = dialog;
      break;
    case WM_SHOWWINDOW:
      if (wParam) {
        Process().activeDialog = dialog;
      } else {
        LeaveActiveDialog(dialog);
      }
      break;
    case WM_DESTROY:
      LeaveActiveDialog(dialog);
      break;
    default:
      break;
  }
}

void SetDialogTexts(HWND dialog, TextId title, std::span<const DialogText> texts) {
  ::SetWindowTextW(dialog, Text(title).c_str());
  for (const DialogText& item : texts) ::SetDlgItemTextW(dialog, item.control, Text(item.text).c_str());
}
