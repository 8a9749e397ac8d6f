#include "base/dialog.h"

#include <cwchar>
#include <utility>

namespace {

DialogAnswerer& Answerer() {
  static DialogAnswerer answerer;
  return answerer;
}

HINSTANCE ProgramInstance() { return ::GetModuleHandleW(nullptr); }

// While a modal dialog is run for an answerer: the dialog's resource, and
// whether it has been handed over yet.
struct PendingAnswer {
  int resourceId = 0;
  HWND answered = nullptr;
  HHOOK hook = nullptr;
};
thread_local PendingAnswer* pending = nullptr;

bool IsDialogWindow(HWND window) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  return std::wcscmp(className, L"#32770") == 0;
}

void CALLBACK AnswerOnce(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(dialog, timer);
  if (!pending || !Answerer()) return;
  Answerer()(dialog, pending->resourceId);
}

// The dialog is handed to the answerer from its own message loop, once it is
// active and has done its initialisation.
LRESULT CALLBACK WatchForTheDialog(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && pending && !pending->answered) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (IsDialogWindow(window)) {
      pending->answered = window;
      ::SetTimer(window, 1, 0, AnswerOnce);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

INT_PTR ShowModalDialog(HWND owner, int resourceId, DLGPROC procedure, LPARAM parameter) {
  if (!Answerer()) {
    return ::DialogBoxParamW(ProgramInstance(), MAKEINTRESOURCEW(resourceId), owner, procedure, parameter);
  }
  PendingAnswer answer{resourceId, nullptr,
                       ::SetWindowsHookExW(WH_CBT, WatchForTheDialog, nullptr, ::GetCurrentThreadId())};
  PendingAnswer* outer = std::exchange(pending, &answer);
  const INT_PTR result =
      ::DialogBoxParamW(ProgramInstance(), MAKEINTRESOURCEW(resourceId), owner, procedure, parameter);
  pending = outer;
  if (answer.hook) ::UnhookWindowsHookEx(answer.hook);
  return result;
}

HWND CreateModelessDialog(HWND owner, int resourceId, DLGPROC procedure, LPARAM parameter) {
  HWND dialog = ::CreateDialogParamW(ProgramInstance(), MAKEINTRESOURCEW(resourceId), owner, procedure, parameter);
  if (dialog) ::ShowWindow(dialog, SW_SHOW);
  return dialog;
}

void ActivateDialog(HWND dialog) {
  if (!dialog) return;
  ::ShowWindow(dialog, SW_SHOW);
  ::SetActiveWindow(dialog);
  if (HWND first = ::GetNextDlgTabItem(dialog, nullptr, FALSE)) {
    ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  }
}

void SetItemText(HWND dialog, int id, const std::wstring& text) { ::SetDlgItemTextW(dialog, id, text.c_str()); }

std::wstring ItemText(HWND dialog, int id) {
  HWND item = ::GetDlgItem(dialog, id);
  if (!item) return {};
  const int length = ::GetWindowTextLengthW(item);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(item, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

void SetItemNumber(HWND dialog, int id, int value) { ::SetDlgItemInt(dialog, id, static_cast<UINT>(value), TRUE); }

std::optional<int> ItemNumber(HWND dialog, int id) {
  // Read whole: a text with anything but an optional sign and digits, or
  // beyond the range of a number, is no number.
  const std::wstring text = ItemText(dialog, id);
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == L'-';
  if (negative || (!text.empty() && text[0] == L'+')) ++i;
  if (i == text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    value = value * 10 + (text[i] - L'0');
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

void CheckItem(HWND dialog, int id, bool checked) {
  ::CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool IsItemChecked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void EnableItem(HWND dialog, int id, bool enabled) {
  if (HWND item = ::GetDlgItem(dialog, id)) ::EnableWindow(item, enabled ? TRUE : FALSE);
}

void PressButton(HWND dialog, int id) {
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

DialogAnswerer SetDialogAnswerer(DialogAnswerer answerer) { return std::exchange(Answerer(), std::move(answerer)); }
