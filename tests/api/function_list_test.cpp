#include "api/function_list.h"

#include <gtest/gtest.h>

#include <ostream>

bool operator==(const FunctionDefinition& a, const FunctionDefinition& b) {
  return a.text == b.text && a.line == b.line;
}
std::ostream& operator<<(std::ostream& out, const FunctionDefinition& d) {
  return out << "{\"" << d.text << "\", " << d.line << "}";
}

namespace {

struct DefinitionCase {
  const char* name;
  std::string_view text;
  std::vector<FunctionDefinition> expected;
};

class FindFunctionDefinitionsTest : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(FindFunctionDefinitionsTest, ListsLinesBeginningWithTheKeyword) {
  EXPECT_EQ(FindFunctionDefinitions(GetParam().text), GetParam().expected);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Texts, FindFunctionDefinitionsTest,
    ::testing::Values(
        DefinitionCase{"Empty", "", {}}, DefinitionCase{"FirstLine", "function Start()\nend\n", {{"Start()", 0}}},
        DefinitionCase{"RestAsWritten", "function Foo(a, b) -- note  \n", {{"Foo(a, b) -- note  ", 0}}},
        DefinitionCase{"TwoBlanksKeepOne", "function  Foo()\n", {{" Foo()", 0}}},
        DefinitionCase{"NotAtLineStart", "Function Foo()\n  function Foo()\nlocal function Foo()\nfunctionFoo()\n", {}},
        DefinitionCase{"LastLineWithoutLineEnd", "function A()\nend\nfunction B()", {{"A()", 0}}},
        DefinitionCase{"LfLines", "\n\nfunction A()\n\nfunction B()\n", {{"A()", 2}, {"B()", 4}}},
        DefinitionCase{"CrLfPairsCountOnce", "x\r\n\r\nfunction A()\r\n", {{"A()", 2}}},
        DefinitionCase{"LoneCr", "x\rfunction A()\r", {{"A()", 1}}},
        DefinitionCase{"LfCrIsTwoLineEnds", "x\n\rfunction A()\n", {{"A()", 2}}},
        DefinitionCase{"BareEventHook",
                       "function Event\nfunction EventScriptStartup()\nfunction Event \n",
                       {{"EventScriptStartup()", 1}, {"Event ", 2}}},
        DefinitionCase{"KeywordAloneWithBlank", "function \n", {{"", 0}}},
        DefinitionCase{"NulBytesAreText", "a\0b\nfunction A()\n"sv, {{"A()", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
