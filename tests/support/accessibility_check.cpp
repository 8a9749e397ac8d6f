#include "support/accessibility_check.h"

#include <commctrl.h>

#include <cwctype>
#include <map>
#include <optional>
#include <utility>

#include "support/menu_items.h"

namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

bool ClassIs(HWND window, const wchar_t* name) { return _wcsicmp(ClassOf(window).c_str(), name) == 0; }

// The window's own text: for an editor, WM_GETTEXT would give its document.
std::wstring OwnText(HWND window) {
  wchar_t text[512] = {};
  ::InternalGetWindowText(window, text, 512);
  return text;
}

std::wstring WithoutMnemonic(const std::wstring& text) {
  std::wstring plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

bool TakesItsNameFromALabel(HWND control) {
  return ClassIs(control, L"Edit") || ClassIs(control, L"ComboBox") || ClassIs(control, L"ListBox") ||
         ClassIs(control, WC_LISTVIEWW) || ClassIs(control, WC_TREEVIEWW) || ClassIs(control, L"msctls_trackbar32");
}

bool CanTakeFocus(HWND control) {
  const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
  if (ClassIs(control, L"Scintilla") || TakesItsNameFromALabel(control)) return true;
  if (ClassIs(control, L"Button")) {
    const LONG_PTR kind = style & BS_TYPEMASK;
    return kind != BS_GROUPBOX;
  }
  return (style & WS_TABSTOP) != 0;
}

BOOL CALLBACK CollectUnnamed(HWND control, LPARAM context) {
  auto* problems = reinterpret_cast<std::vector<std::wstring>*>(context);
  // A combo box's own edit or list is named with the combo box.
  HWND parent = ::GetParent(control);
  if (parent && ClassIs(parent, L"ComboBox")) return TRUE;
  if (CanTakeFocus(control) && AccessibleName(control).empty()) {
    problems->push_back(L"no name: " + ClassOf(control) + L" id " + std::to_wstring(::GetDlgCtrlID(control)));
  }
  return TRUE;
}

std::vector<MenuEntry> ItemsOf(HMENU menu) {
  std::vector<MenuEntry> items;
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (std::optional<MenuEntry> entry = MenuEntryAt(menu, i)) items.push_back(std::move(*entry));
  }
  return items;
}

// The mnemonics of a menu text ("&&" is a plain '&').
std::vector<wchar_t> MnemonicsOf(const std::wstring& label) {
  std::vector<wchar_t> marks;
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != L'&') continue;
    if (label[i + 1] == L'&') {
      ++i;
      continue;
    }
    marks.push_back(static_cast<wchar_t>(std::towupper(label[i + 1])));
  }
  return marks;
}

void CheckMnemonics(HMENU menu, const std::wstring& path, std::vector<std::wstring>& problems) {
  std::map<wchar_t, std::wstring> taken;
  for (const MenuEntry& item : ItemsOf(menu)) {
    if (item.separator) continue;
    const std::wstring label = item.text.substr(0, item.text.find(L'\t'));
    const std::vector<wchar_t> marks = MnemonicsOf(label);
    if (marks.size() != 1) {
      problems.push_back(path + item.text + L": " + std::to_wstring(marks.size()) + L" mnemonics");
    } else if (auto [at, inserted] = taken.emplace(marks[0], item.text); !inserted) {
      problems.push_back(path + item.text + L": mnemonic shared with " + at->second);
    }
    if (item.submenu) CheckMnemonics(item.submenu, path + label + L" > ", problems);
  }
}

// The text whose mnemonic reaches a control: a field's label, or its caption.
std::wstring MnemonicTextOf(HWND control) {
  if (TakesItsNameFromALabel(control)) {
    HWND before = ::GetWindow(control, GW_HWNDPREV);
    return before && ClassIs(before, L"Static") ? OwnText(before) : std::wstring();
  }
  return OwnText(control);
}

struct Key {
  BYTE modifiers = 0;
  WORD virtualKey = 0;
};

std::optional<Key> ParseShownKey(const std::wstring& shown) {
  Key key;
  std::wstring rest = shown;
  for (;;) {
    const size_t plus = rest.find(L'+');
    if (plus == std::wstring::npos || plus + 1 == rest.size()) break;
    const std::wstring part = rest.substr(0, plus);
    if (part == L"Ctrl") {
      key.modifiers |= FCONTROL;
    } else if (part == L"Shift") {
      key.modifiers |= FSHIFT;
    } else if (part == L"Alt") {
      key.modifiers |= FALT;
    } else {
      return std::nullopt;
    }
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1 && (std::iswalnum(rest[0]))) {
    key.virtualKey = static_cast<WORD>(std::towupper(rest[0]));
  } else if (rest.size() >= 2 && rest[0] == L'F' && std::iswdigit(rest[1])) {
    const int n = std::stoi(rest.substr(1));
    if (n < 1 || n > 24) return std::nullopt;
    key.virtualKey = static_cast<WORD>(VK_F1 + n - 1);
  } else if (rest == L"Del") {
    key.virtualKey = VK_DELETE;
  } else if (rest == L"Tab") {
    key.virtualKey = VK_TAB;
  } else {
    return std::nullopt;
  }
  return key;
}

bool RunsTheItem(UINT keyCommand, UINT itemCommand, std::span<const SameCommand> twins) {
  if (keyCommand == itemCommand) return true;
  for (const SameCommand& twin : twins) {
    if (twin.item == itemCommand && twin.key == keyCommand) return true;
  }
  return false;
}

void CheckShownKeys(HMENU menu, const std::vector<ACCEL>& table, std::span<const EditorKey> editorKeys,
                    std::span<const SameCommand> twins, std::vector<std::wstring>& problems) {
  for (const MenuEntry& item : ItemsOf(menu)) {
    if (item.submenu) {
      CheckShownKeys(item.submenu, table, editorKeys, twins, problems);
      continue;
    }
    const size_t tab = item.text.find(L'\t');
    if (item.separator || tab == std::wstring::npos) continue;
    const std::wstring shown = item.text.substr(tab + 1);
    if (shown.empty()) {
      problems.push_back(item.text + L": an empty key after the TAB");
      continue;
    }
    const std::optional<Key> key = ParseShownKey(shown);
    if (!key) {
      problems.push_back(item.text + L": the key \"" + shown + L"\" cannot be read");
      continue;
    }
    bool bound = false;
    for (const ACCEL& row : table) {
      if (row.key == key->virtualKey && (row.fVirt & (FCONTROL | FSHIFT | FALT)) == key->modifiers) {
        // The first row with these keys is the one that runs.
        if (!RunsTheItem(row.cmd, item.id, twins))
          problems.push_back(item.text + L": the key runs command " + std::to_wstring(row.cmd));
        bound = true;
        break;
      }
    }
    if (bound) continue;
    bool editorHandles = false;
    for (const EditorKey& editorKey : editorKeys) {
      if (shown == editorKey.shown && editorKey.command == item.id) editorHandles = true;
    }
    if (!editorHandles) problems.push_back(item.text + L": the key runs nothing");
  }
}

}  // namespace

std::wstring AccessibleName(HWND control) {
  if (TakesItsNameFromALabel(control)) {
    HWND before = ::GetWindow(control, GW_HWNDPREV);
    if (before && ClassIs(before, L"Static")) return WithoutMnemonic(OwnText(before));
    return {};
  }
  return WithoutMnemonic(OwnText(control));
}

std::vector<std::wstring> UnnamedControls(HWND top) {
  std::vector<std::wstring> problems;
  ::EnumChildWindows(top, CollectUnnamed, reinterpret_cast<LPARAM>(&problems));
  return problems;
}

std::vector<std::wstring> DialogMnemonicProblems(HWND dialog) {
  std::vector<std::wstring> problems;
  std::map<wchar_t, std::wstring> taken;
  auto describe = [](HWND control) {
    return ClassOf(control) + L" id " + std::to_wstring(::GetDlgCtrlID(control)) + L" \"" + OwnText(control) + L"\"";
  };
  auto showsPrefixes = [](HWND control) { return (::GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) == 0; };
  auto take = [&](HWND control) {
    for (wchar_t mark : MnemonicsOf(OwnText(control))) {
      auto [at, inserted] = taken.emplace(mark, describe(control));
      if (!inserted) problems.push_back(describe(control) + L": mnemonic shared with " + at->second);
    }
  };
  HWND previous = nullptr;
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (ClassIs(control, L"Button")) {
      const bool groupBox = (::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
      // Enter and Escape reach OK and Cancel; a mnemonic of theirs is
      // welcome but not needed.
      const int id = ::GetDlgCtrlID(control);
      const size_t marks = MnemonicsOf(OwnText(control)).size();
      const bool enterOrEscape = (id == IDOK || id == IDCANCEL) && marks == 0;
      if (!groupBox && !enterOrEscape && marks != 1)
        problems.push_back(describe(control) + L": a button needs exactly one mnemonic");
      take(control);
    } else if (ClassIs(control, L"Static") && showsPrefixes(control)) {
      take(control);
    } else if (TakesItsNameFromALabel(control)) {
      const bool labelled = previous && ClassIs(previous, L"Static") && showsPrefixes(previous) &&
                            MnemonicsOf(OwnText(previous)).size() == 1;
      if (!labelled) problems.push_back(describe(control) + L": no label with one mnemonic directly before it");
    }
    previous = control;
  }
  return problems;
}

std::vector<std::wstring> MnemonicProblems(HMENU menu) {
  std::vector<std::wstring> problems;
  CheckMnemonics(menu, L"", problems);
  return problems;
}

std::vector<std::wstring> ShownKeyProblems(HMENU menu, HACCEL accelerators, std::span<const EditorKey> editorKeys,
                                           std::span<const SameCommand> twins) {
  std::vector<ACCEL> table(static_cast<size_t>(::CopyAcceleratorTableW(accelerators, nullptr, 0)));
  if (!table.empty()) ::CopyAcceleratorTableW(accelerators, table.data(), static_cast<int>(table.size()));
  std::vector<std::wstring> problems;
  CheckShownKeys(menu, table, editorKeys, twins, problems);
  return problems;
}
