#include "app/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "base/text_helpers.h"

namespace {

bool IsSwitch(std::wstring_view argument, std::wstring_view name) {
  return argument.size() == name.size() && ContainsNoCase(argument, name).has_value();
}

// Every element is looked at, the first one too: a caller that passes no
// program name puts the switch there.
bool CommandLineHolds(std::wstring_view commandLine, bool (*isSwitch)(std::wstring_view)) {
  std::vector<std::wstring> elements;
  if (!SplitCommandLine(std::wstring(commandLine).c_str(), elements)) return false;
  return std::any_of(elements.begin(), elements.end(), [isSwitch](const std::wstring& e) { return isSwitch(e); });
}

}  // namespace

bool IsRegisterSwitch(std::wstring_view argument) { return IsSwitch(argument, L"-register"); }

bool IsSigningSwitch(std::wstring_view argument) { return IsSwitch(argument, L"-tqkmzv"); }

bool IsTestClientArgument(std::wstring_view argument) { return IsSwitch(argument, L"-testclient"); }

bool IsScriptArgument(std::wstring_view argument) {
  return argument.find(L".lua") != std::wstring_view::npos || argument.find(L".lux") != std::wstring_view::npos;
}

bool HasRegisterSwitch(std::wstring_view commandLine) { return CommandLineHolds(commandLine, IsRegisterSwitch); }

bool HasSigningSwitch(std::wstring_view commandLine) { return CommandLineHolds(commandLine, IsSigningSwitch); }

std::wstring ScriptPathFromArgument(std::wstring_view argument) {
  if (!argument.empty() && argument.back() == L'"') argument.remove_suffix(1);
  return std::wstring(argument);
}

bool SplitCommandLine(const wchar_t* commandLine, std::vector<std::wstring>& elements) {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(commandLine, &count);
  if (!arguments) return false;
  elements.assign(arguments, arguments + count);
  ::LocalFree(arguments);
  return true;
}
