// Checks that every control of a dialog that takes the focus can be reached
// by a key of its own: one mnemonic in its caption (buttons) or in the label
// directly before it (edit boxes, lists, drop-downs), shared with no other
// control of the dialog.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A line per problem; empty when every control has a mnemonic of its own.
std::vector<std::wstring> DialogMnemonicProblems(HWND dialog);
