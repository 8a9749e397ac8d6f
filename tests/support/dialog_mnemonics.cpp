#include "support/dialog_mnemonics.h"

#include <cwctype>
#include <map>

namespace {
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

// The mnemonic letters of a text ("&&" is a plain ampersand).
std::vector<wchar_t> Mnemonics(const std::wstring& text) {
  std::vector<wchar_t> letters;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    letters.push_back(static_cast<wchar_t>(std::towlower(text[i + 1])));
  }
  return letters;
}

bool NeedsMnemonic(HWND control) {
  const std::wstring kind = ClassOf(control);
  const int id = ::GetDlgCtrlID(control);
  if (_wcsicmp(kind.c_str(), L"Static") == 0) return !TextOf(control).empty();
  if (_wcsicmp(kind.c_str(), L"Button") == 0) {
    const LONG_PTR type = ::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type != BS_GROUPBOX && id != IDOK && id != IDCANCEL;
  }
  return false;
}
}  // namespace

std::vector<std::wstring> DialogMnemonicProblems(HWND dialog) {
  std::vector<std::wstring> problems;
  std::map<wchar_t, std::wstring> owners;
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
    const std::wstring text = TextOf(control);
    const std::vector<wchar_t> letters = Mnemonics(text);
    if (NeedsMnemonic(control) && letters.size() != 1) {
      problems.push_back(L"not one mnemonic: \"" + text + L"\"");
    }
    for (wchar_t letter : letters) {
      auto [it, added] = owners.emplace(letter, text);
      if (!added)
        problems.push_back(L"mnemonic " + std::wstring(1, letter) + L" of \"" + text + L"\" and \"" + it->second +
                           L"\"");
    }
  }
  return problems;
}
