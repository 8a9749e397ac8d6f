#include "api/function_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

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

// The text is scanned several bytes at a time: a line end must be found
// wherever it falls within such a group, next to bytes of any value.
TEST(FindFunctionDefinitionsScanTest, FindsLineEndsAtEveryOffset) {
  for (const std::string_view lineEnd : {"\n"sv, "\r"sv, "\r\n"sv}) {
    for (const char filler : {'x', '\x8A', '\x8D', '\0', '\xFF'}) {
      for (size_t length = 0; length <= 17; ++length) {
        std::string text(length, filler);
        text += lineEnd;
        text += "function A()";
        text += lineEnd;
        text += std::string(length, filler) + "\n";
        SCOPED_TRACE(testing::Message() << "line end " << lineEnd.size() << " byte(s), filler "
                                        << int(static_cast<unsigned char>(filler)) << ", length " << length);
        EXPECT_EQ(FindFunctionDefinitions(text), (std::vector<FunctionDefinition>{{"A()", 1}}));
      }
    }
  }
}

struct SelectionCase {
  std::vector<long long> lines;  // zero-based definition lines
  long long caretLine;           // counted from 1
  std::optional<int> expected;   // none: the selection stays
};

class FunctionListSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(FunctionListSelectionTest, FollowsTheCaretLine) {
  const SelectionCase& c = GetParam();
  EXPECT_EQ(FunctionListSelection(c.lines, c.caretLine), c.expected);
}

// Definitions on zero-based lines 4, 10 and 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionListSelectionTest,
    ::testing::Values(SelectionCase{{4, 10, 20}, 1, -1},  // two or more lines above the first: none
                      SelectionCase{{4, 10, 20}, 3, -1},
                      SelectionCase{{4, 10, 20}, 4, std::nullopt},   // directly above the first: kept
                      SelectionCase{{4, 10, 20}, 5, 0},              // on the first definition
                      SelectionCase{{4, 10, 20}, 9, 0},              // inside the first function
                      SelectionCase{{4, 10, 20}, 10, std::nullopt},  // directly above the second: kept
                      SelectionCase{{4, 10, 20}, 11, 1},             // on the second definition
                      SelectionCase{{4, 10, 20}, 21, 2},             // on the last definition
                      SelectionCase{{4, 10, 20}, 500, 2},            // below the last
                      SelectionCase{{0}, 1, 0},                      // definition on the first line
                      SelectionCase{{}, 1, -1}));                    // no entries: cleared

}  // namespace
