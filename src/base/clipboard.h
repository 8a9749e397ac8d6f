// Puts text on the clipboard without an owner window.
#pragma once

#include <string_view>

bool CopyWideToClipboard(std::wstring_view text);  // CF_UNICODETEXT
bool CopyAnsiToClipboard(std::string_view text);   // CF_TEXT
