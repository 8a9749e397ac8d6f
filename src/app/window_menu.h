// The Window menu: one item per open tab, the current one checked.
#pragma once

#include <optional>
#include <string>

// The item of tab `index` (counted from 0) with its label: the number, with a
// mnemonic for the first ten tabs and letters for the next 26, then the label
// as it is shown on the tab.
std::optional<std::wstring> WindowMenuText(int index, const std::wstring& label);

void RefreshWindowMenu();
