// The entries of a list box or a combo box, read back through its messages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

std::vector<std::wstring> ListBoxEntries(HWND listBox);
std::vector<std::wstring> ComboBoxEntries(HWND comboBox);
