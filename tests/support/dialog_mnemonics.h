// Checks a dialog's keyboard access: every label and every button other than
// OK and Cancel (which Enter and Escape reach) has exactly one mnemonic, and
// no two controls of the dialog share one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A line per problem; empty when there is none.
std::vector<std::wstring> DialogMnemonicProblems(HWND dialog);
