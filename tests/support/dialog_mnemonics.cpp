#include "support/dialog_mnemonics.h"

#include <commctrl.h>

#include <cwctype>
#include <map>

namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

bool ClassIs(HWND window, const wchar_t* name) { return _wcsicmp(ClassOf(window).c_str(), name) == 0; }

std::wstring OwnText(HWND window) {
  wchar_t text[512] = {};
  ::InternalGetWindowText(window, text, 512);
  return text;
}

bool IsLabelled(HWND control) {
  return ClassIs(control, L"Edit") || ClassIs(control, L"ComboBox") || ClassIs(control, L"ListBox") ||
         ClassIs(control, WC_LISTVIEWW) || ClassIs(control, WC_TREEVIEWW);
}

// The text that carries the control's mnemonic.
std::wstring MnemonicText(HWND control) {
  if (!IsLabelled(control)) return OwnText(control);
  HWND before = ::GetWindow(control, GW_HWNDPREV);
  return before && ClassIs(before, L"Static") ? OwnText(before) : std::wstring();
}

std::vector<wchar_t> Mnemonics(const std::wstring& text) {
  std::vector<wchar_t> marks;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    marks.push_back(static_cast<wchar_t>(std::towupper(text[i + 1])));
  }
  return marks;
}

bool TakesFocus(HWND control) {
  if (!::IsWindowVisible(control)) return false;
  if (IsLabelled(control)) return true;
  if (ClassIs(control, L"Button")) return (::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
  return (::GetWindowLongPtrW(control, GWL_STYLE) & WS_TABSTOP) != 0;
}

}  // namespace

std::vector<std::wstring> DialogMnemonicProblems(HWND dialog) {
  std::vector<std::wstring> problems;
  std::map<wchar_t, std::wstring> taken;
  // The dialog's own controls: what the dialog manager's mnemonics reach.
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (!TakesFocus(control)) continue;
    const std::wstring text = MnemonicText(control);
    const std::wstring name = ClassOf(control) + L" \"" + text + L"\"";
    const std::vector<wchar_t> marks = Mnemonics(text);
    if (marks.size() != 1) {
      problems.push_back(name + L": " + std::to_wstring(marks.size()) + L" mnemonics");
    } else if (auto [at, inserted] = taken.emplace(marks[0], name); !inserted) {
      problems.push_back(name + L": mnemonic shared with " + at->second);
    }
  }
  return problems;
}
