// Checks that what a screen reader and a keyboard user rely on is there:
// every control that can take the focus has a name, every menu item has one
// mnemonic of its own, and every key a menu item shows really runs it.
// Each check returns a line per problem, so a failure says what is wrong.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

// The name Windows gives a control: its own caption for buttons, statics and
// editors; for edit boxes, combo boxes, list boxes and list views the text of
// the static label directly before it in the z-order. Without '&' marks.
std::wstring AccessibleName(HWND control);

// Controls under `top` that can take the keyboard focus but have no name.
std::vector<std::wstring> UnnamedControls(HWND top);

// Items of the menu and its submenus without exactly one mnemonic, or whose
// mnemonic another item of the same menu has too.
std::vector<std::wstring> MnemonicProblems(HMENU menu);

// Problems a keyboard user meets among a dialog's own controls: a button
// whose caption, or a field whose label (the static directly before it), does
// not hold exactly one mnemonic (OK and Cancel, which Enter and Escape reach,
// may have none), and mnemonics two controls share.
std::vector<std::wstring> DialogMnemonicProblems(HWND dialog);

// A key the editing component itself handles for a menu command (Ctrl+Z for
// Undo ...), so the accelerator table need not hold it.
struct EditorKey {
  const wchar_t* shown;
  UINT command;
};

// Two commands that do the same thing: a menu item may show a key bound to
// the other (the Insert Function item shows F2, which the table gives its
// twin).
struct SameCommand {
  UINT item;
  UINT key;
};

// Items whose shown key (the text after the TAB) is not bound to their
// command: by the first matching row of the accelerator table, or else as one
// of the editor's own keys.
std::vector<std::wstring> ShownKeyProblems(HMENU menu, HACCEL accelerators, std::span<const EditorKey> editorKeys,
                                           std::span<const SameCommand> twins = {});
