// Text conversions of the engine: scripts, their output and the names they
// use are 8-bit text in the system's ANSI code page; the editor speaks UTF-16.
#pragma once

#include <string>
#include <string_view>

std::wstring WideFromAnsi(std::string_view text);
std::string AnsiFromWide(std::wstring_view text);
// Letter case ignored, as the file system does for paths.
bool SamePath(std::wstring_view a, std::wstring_view b);
// The length of a text the editor handed over, at most `limit` units; the
// limit when no terminator comes before it.
size_t BoundedLength(const wchar_t* text, size_t limit);
size_t BoundedLength(const char* text, size_t limit);
