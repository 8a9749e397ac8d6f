// Texts as the tests compare them, a line at a time: split into lines, and
// lines joined again for a readable failure message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of a text, each without its line end; no line for an empty text,
// and none after a last line end.
std::vector<std::wstring> SplitLines(std::wstring_view text, std::wstring_view lineEnd = L"\r\n");

// The lines, each followed by "\n".
std::wstring Joined(const std::vector<std::wstring>& lines);
