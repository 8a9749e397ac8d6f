// Where a script's path really leads. Saving replaces a file by a new one; done
// on a symbolic link, that would swap the link for a plain file and leave the
// file it points at untouched, so a save first follows the path to the file
// itself.
#pragma once

#include <string>
#include <string_view>

// The path of the file that path leads to once every link is followed; path
// itself when nothing is there yet or the system cannot say.
std::wstring ResolveFinalPath(const std::wstring& path);

// Turns the name the system reports for an open file back into an ordinary
// path: "\\?\C:\dir\a.lua" becomes "C:\dir\a.lua" and "\\?\UNC\server\share\a.lua"
// becomes "\\server\share\a.lua". A name that would be too long without its
// "\\?\" prefix keeps it. Any other form (a volume name without a drive letter,
// a device) gives fallback.
std::wstring PathFromFinalName(std::wstring_view finalName, const std::wstring& fallback);
