#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
  const wchar_t* commandLine;
  bool registers;
  bool signs;
};

TEST(CommandLine, Switches) {
  const SwitchCase cases[] = {
      {L"ScriptEditor.exe -register", true, false},
      {L"ScriptEditor.exe -REGISTER", true, false},
      {L"ScriptEditor.exe -ReGiStEr", true, false},
      {L"ScriptEditor.exe C:\\x-registered.lua", true, false},   // found anywhere, even in a file name
      {L"ScriptEditor.exe -regist", false, false},
      {L"ScriptEditor.exe -tqkmzv", false, true},
      {L"ScriptEditor.exe -TQKMZV", false, false},                // the signing switch is exact
      {L"ScriptEditor.exe a.lua", false, false},
  };
  for (const SwitchCase& c : cases) {
    EXPECT_EQ(HasRegisterSwitch(c.commandLine), c.registers) << c.commandLine;
    EXPECT_EQ(HasSigningSwitch(c.commandLine), c.signs) << c.commandLine;
  }
}

struct ArgumentCase {
  const wchar_t* argument;
  bool script;
};

TEST(CommandLine, ScriptArgumentsAreFoundByCaseSensitiveText) {
  const ArgumentCase cases[] = {
      {L"script.lua", true},
      {L"script.lux", true},
      {L"SCRIPT.LUA", false},
      {L"script.Lua", false},
      {L"notes.lua.txt", true},
      {L"C:\\scripts\\a.luax", true},
      {L"readme.txt", false},
      {L"-testclient", false},
  };
  for (const ArgumentCase& c : cases) EXPECT_EQ(IsScriptArgument(c.argument), c.script) << c.argument;
  EXPECT_TRUE(IsTestClientArgument(L"-testclient"));
  EXPECT_TRUE(IsTestClientArgument(L"x-testclienty"));
  EXPECT_FALSE(IsTestClientArgument(L"-TESTCLIENT"));
}

TEST(CommandLine, StrayTrailingQuoteIsDropped) {
  EXPECT_EQ(ScriptPathFromArgument(L"C:\\dir\\a.lua\""), L"C:\\dir\\a.lua");
  EXPECT_EQ(ScriptPathFromArgument(L"C:\\dir\\a.lua"), L"C:\\dir\\a.lua");
}

TEST(CommandLine, SplitKeepsQuotedPathsWhole) {
  std::vector<std::wstring> elements;
  ASSERT_TRUE(SplitCommandLine(L"\"C:\\Program Files\\Editor\\ScriptEditor.exe\" \"my script.lua\" b.lux", elements));
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0], L"C:\\Program Files\\Editor\\ScriptEditor.exe");
  EXPECT_EQ(elements[1], L"my script.lua");
  EXPECT_EQ(elements[2], L"b.lux");
}

}  // namespace
