#include "support/dialog_mnemonic_check.h"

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

bool IsField(HWND control) {
  return ClassIs(control, L"Edit") || ClassIs(control, L"ComboBox") || ClassIs(control, L"ListBox") ||
         ClassIs(control, WC_LISTVIEWW) || ClassIs(control, WC_TREEVIEWW) || ClassIs(control, L"msctls_trackbar32");
}

bool IsGroupBox(HWND control) {
  return ClassIs(control, L"Button") && (::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool ShowsPrefixes(HWND staticControl) {
  return (::GetWindowLongPtrW(staticControl, GWL_STYLE) & SS_NOPREFIX) == 0;
}

std::wstring Describe(HWND control) {
  return ClassOf(control) + L" id " + std::to_wstring(::GetDlgCtrlID(control)) + L" \"" + OwnText(control) + L"\"";
}

}  // namespace

std::vector<std::wstring> DialogMnemonicProblems(HWND dialog) {
  std::vector<std::wstring> problems;
  std::map<wchar_t, std::wstring> taken;
  auto take = [&](HWND control) {
    for (wchar_t mark : Mnemonics(OwnText(control))) {
      auto [at, inserted] = taken.emplace(mark, Describe(control));
      if (!inserted) problems.push_back(Describe(control) + L": mnemonic shared with " + at->second);
    }
  };
  HWND previous = nullptr;
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (ClassIs(control, L"Button")) {
      if (!IsGroupBox(control) && Mnemonics(OwnText(control)).size() != 1)
        problems.push_back(Describe(control) + L": a button needs exactly one mnemonic");
      take(control);
    } else if (ClassIs(control, L"Static") && ShowsPrefixes(control)) {
      take(control);
    } else if (IsField(control)) {
      const bool labelled = previous && ClassIs(previous, L"Static") && ShowsPrefixes(previous) &&
                            Mnemonics(OwnText(previous)).size() == 1;
      if (!labelled) problems.push_back(Describe(control) + L": no label with one mnemonic directly before it");
    }
    previous = control;
  }
  return problems;
}
