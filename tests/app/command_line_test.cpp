#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
  const wchar_t* commandLine;
  bool registers;
  bool signs;
};

// The raw command line, as the program reads it at start-up.
TEST(CommandLine, SwitchesCountOnlyAsWholeArguments) {
  const SwitchCase cases[] = {
      {L"ScriptEditor.exe -register", true, false},
      {L"ScriptEditor.exe -REGISTER", true, false},
      {L"ScriptEditor.exe -ReGiStEr", true, false},
      {L"ScriptEditor.exe a.lua -register b.lua", true, false},
      {L"\"C:\\Program Files\\Editor\\ScriptEditor.exe\" \"-register\"", true, false},  // quoted, still whole
      {L"-register", true, false},  // started without a program name
      {L"ScriptEditor.exe \"C:\\scripts\\pre-register.lua\"", false, false},
      {L"ScriptEditor.exe C:\\x-registered.lua", false, false},
      {L"ScriptEditor.exe -registerx", false, false},
      {L"ScriptEditor.exe -regist", false, false},
      {L"ScriptEditor.exe register", false, false},
      {L"ScriptEditor.exe \"-register b.lua\"", false, false},   // one argument holding more
      {L"C:\\-register\\ScriptEditor.exe a.lua", false, false},  // inside the program's own path
      {L"ScriptEditor.exe -tqkmzv", false, true},
      {L"ScriptEditor.exe -TQKMZV", false, true},
      {L"ScriptEditor.exe a.lua -TqKmZv", false, true},
      {L"ScriptEditor.exe my-tqkmzv.lua", false, false},
      {L"ScriptEditor.exe -tqkmzvx", false, false},
      {L"ScriptEditor.exe -tqkmzv -register", true, true},
      {L"ScriptEditor.exe a.lua", false, false},
      {L"ScriptEditor.exe", false, false},
      {L"", false, false},
  };
  for (const SwitchCase& c : cases) {
    EXPECT_EQ(HasRegisterSwitch(c.commandLine), c.registers) << c.commandLine;
    EXPECT_EQ(HasSigningSwitch(c.commandLine), c.signs) << c.commandLine;
  }
}

struct SwitchArgumentCase {
  const wchar_t* argument;
  bool registers;
  bool signs;
  bool testClient;
};

// One element of the split command line, as the window's creation walks them.
TEST(CommandLine, SwitchArguments) {
  const SwitchArgumentCase cases[] = {
      {L"-register", true, false, false},
      {L"-Register", true, false, false},
      {L"pre-register.lua", false, false, false},
      {L"-registerx", false, false, false},
      {L"-tqkmzv", false, true, false},
      {L"-TQKMZV", false, true, false},
      {L"x-tqkmzv.lua", false, false, false},
      {L"-testclient", false, false, true},
      {L"-TESTCLIENT", false, false, true},
      {L"-TestClient", false, false, true},
      {L"x-testclienty", false, false, false},
      {L"my-testclient.lua", false, false, false},
      {L"-testclient2", false, false, false},
      {L"testclient", false, false, false},
      {L"", false, false, false},
  };
  for (const SwitchArgumentCase& c : cases) {
    EXPECT_EQ(IsRegisterSwitch(c.argument), c.registers) << c.argument;
    EXPECT_EQ(IsSigningSwitch(c.argument), c.signs) << c.argument;
    EXPECT_EQ(IsTestClientArgument(c.argument), c.testClient) << c.argument;
  }
}

struct ArgumentCase {
  const wchar_t* argument;
  bool script;
};

TEST(CommandLine, ScriptArgumentsAreFoundByCaseSensitiveText) {
  const ArgumentCase cases[] = {
      {L"script.lua", true},       {L"script.lux", true},          {L"SCRIPT.LUA", false}, {L"script.Lua", false},
      {L"notes.lua.txt", true},    {L"C:\\scripts\\a.luax", true}, {L"readme.txt", false}, {L"-testclient", false},
      {L"pre-register.lua", true}, {L"my-testclient.lua", true},
  };
  for (const ArgumentCase& c : cases) EXPECT_EQ(IsScriptArgument(c.argument), c.script) << c.argument;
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
