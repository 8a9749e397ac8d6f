// How names of the API database are matched: prefixes without letter case,
// and wildcard patterns.
#pragma once

#include <string_view>

// True when the text begins with the prefix, the ASCII letters compared
// without case. An empty prefix matches everything; a prefix longer than the
// text never matches.
bool StartsWithNoCase(std::wstring_view prefix, std::wstring_view text);
bool StartsWithNoCaseAnsi(std::string_view prefix, std::string_view text);

// True when the pattern matches the whole text: "*" matches any run of
// characters (also none), "?" exactly one, "\" makes the next pattern
// character literal (a "\" at the very end never matches); every other
// character must be equal, letter case included.
bool MatchWildcard(std::wstring_view text, std::wstring_view pattern);
