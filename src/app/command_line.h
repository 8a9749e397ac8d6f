// The rules for reading the editor's command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

bool HasRegisterSwitch(std::wstring_view commandLine);    // "-register", any case, anywhere
bool HasSigningSwitch(std::wstring_view commandLine);     // "-tqkmzv", exact case
bool IsTestClientArgument(std::wstring_view argument);    // contains "-testclient"
bool IsScriptArgument(std::wstring_view argument);        // contains ".lua" or ".lux", exact case

// A script argument as a path: the system's splitting leaves a stray double
// quote after a trailing backslash inside quotes; no path can hold one, so it
// is dropped.
std::wstring ScriptPathFromArgument(std::wstring_view argument);

// The command line split into its elements (the program path first); false
// when the system cannot split it.
bool SplitCommandLine(const wchar_t* commandLine, std::vector<std::wstring>& elements);
