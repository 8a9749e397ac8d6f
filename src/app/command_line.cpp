#include "app/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "base/text_helpers.h"

bool HasRegisterSwitch(std::wstring_view commandLine) { return ContainsNoCase(commandLine, L"-register").has_value(); }

bool HasSigningSwitch(std::wstring_view commandLine) { return commandLine.find(L"-tqkmzv") != std::wstring_view::npos; }

bool IsTestClientArgument(std::wstring_view argument) {
  return argument.find(L"-testclient") != std::wstring_view::npos;
}

bool IsScriptArgument(std::wstring_view argument) {
  return argument.find(L".lua") != std::wstring_view::npos || argument.find(L".lux") != std::wstring_view::npos;
}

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
