// The include rule of the editor context menu: which lines name a script,
// and the file a folder would hold for it.
#include "tools/included_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct NameCase {
  const char* line;
  std::optional<std::string> name;
};

const NameCase kNames[] = {
    {"require \"x\"", "x"},
    {"REQUIRE x.y", "x.y"},
    {"System.Include(\"a.b\")", "a.b"},
    {"require(\"x\")", std::nullopt},  // no space after the keyword
    {"    Require \"helpers\"\r\n", "helpers"},
    {"\trequire \"open", "open"},  // no closing quote: to the end of the line
    {"require \"x\" -- the tools", "x"},
    {"require lib -- tail", "lib -- tail"},  // unquoted: to the end of the trimmed line
    {"system.include \"a\"", " \"a\""},      // no parenthesis: the rest as it stands
    {"System.Include\"a\"", "a"},
    {"require x\xA0\xFF", "x"},  // bytes above "}" are trimmed
    {"require ~x", "~x"},        // ... but only at the ends
    {"require \"\"", std::nullopt},
    {"require", std::nullopt},
    {"require   ", std::nullopt},
    {"local m = require \"x\"", std::nullopt},
    {"", std::nullopt},
    {"x", std::nullopt},
};

TEST(IncludedName, FollowsTheKeywordRule) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IncludedName(c.line), c.name);
  }
}

TEST(IncludedPathIn, AddsTheExtensionOnlyToANameWithoutADot) {
  struct {
    const wchar_t* folder;
    const char* name;
    const wchar_t* path;
  } const cases[] = {
      {L"C:\\scripts", "helpers", L"C:\\scripts\\helpers.lua"},
      {L"C:\\scripts\\", "helpers", L"C:\\scripts\\helpers.lua"},
      {L"C:\\scripts", "lib.speech", L"C:\\scripts\\lib.speech"},  // dots are no folders
      {L"C:\\scripts", "old.lux", L"C:\\scripts\\old.lux"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IncludedPathIn(c.folder, c.name), c.path);
  }
}

}  // namespace
