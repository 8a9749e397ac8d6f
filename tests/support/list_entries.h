// The entries of a list box, a combo box or a list view, read back through
// its messages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::vector<std::wstring> ListBoxEntries(HWND listBox);
std::vector<std::wstring> ComboBoxEntries(HWND comboBox);
// The text of a list view's cell (column 0 is the item itself).
std::wstring ListViewCell(HWND listView, int row, int column);
