// The rules for reading the editor's command line.
//
// A switch counts only as a whole argument, in any letter case: "-register"
// and "-REGISTER" do, a script named "pre-register.lua" or an argument
// "-registerx" does not, so a script's name can never act as a switch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

bool IsRegisterSwitch(std::wstring_view argument);      // "-register"
bool IsSigningSwitch(std::wstring_view argument);       // "-tqkmzv"
bool IsTestClientArgument(std::wstring_view argument);  // "-testclient"
bool IsScriptArgument(std::wstring_view argument);      // contains ".lua" or ".lux", exact case

// Whether the raw command line (as GetCommandLineW gives it) holds the switch
// as one of its arguments. A command line the system cannot split holds no
// switch: the program then starts as usual and says so.
bool HasRegisterSwitch(std::wstring_view commandLine);
bool HasSigningSwitch(std::wstring_view commandLine);

// A script argument as a path: the system's splitting leaves a stray double
// quote after a trailing backslash inside quotes; no path can hold one, so it
// is dropped.
std::wstring ScriptPathFromArgument(std::wstring_view argument);

// The command line split into its elements (the program path first); false
// when the system cannot split it.
bool SplitCommandLine(const wchar_t* commandLine, std::vector<std::wstring>& elements);
