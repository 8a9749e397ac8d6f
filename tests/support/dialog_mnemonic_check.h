// Checks that a keyboard user reaches every field of a dialog by a mnemonic:
// every button's caption and every field's label (the static directly before
// it) holds exactly one, and no two controls of the dialog share one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One line per problem among the dialog's own controls.
std::vector<std::wstring> DialogMnemonicProblems(HWND dialog);
