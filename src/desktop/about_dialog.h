// The About box: the program's name and version, and its copyright line.
#pragma once

#include <windows.h>

#include <string>

#include "resources/version.h"

inline constexpr wchar_t kProductVersion[] = L"" SCRIPT_EDITOR_RELEASE;
inline constexpr wchar_t kProductBuild[] = L"" SCRIPT_EDITOR_BUILD;
inline constexpr wchar_t kCopyrightLine[] = L"Copyright \u00A9 2025 the Velmora Script Editor project.";

// "<name> 1.07.125", with the program's name in the current texts.
std::wstring AboutVersionLine();

// Runs the About box, owned by `owner`, until it is closed.
void ShowAboutDialog(HWND owner);
