// Reading an Output pane line such as "C:\scripts\tool.lua(12): ..." as a
// place in an open script.
#include "scripting/source_line_jump.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

struct NumberCase {
  const wchar_t* text;  // what follows the "("
  int number;
};

const NumberCase kNumberCases[] = {
    {L"12)", 12},
    {L"12): attempt to call a nil value", 12},
    {L"  7)", 7},
    {L"\t7)", 7},
    {L"+5)", 5},
    {L"-3)", -3},
    {L" -3)", -3},
    {L"12", 12},      // no ")": to the end of the line
    {L"12abc)", 12},  // digits end at the first other character
    {L")", 0},        // no digits
    {L"", 0},
    {L"abc)", 0},
    {L"- 3)", 0},  // the sign must touch the digits
    {L"+-3)", 0},
    {L") 12", 0},  // only what comes before the ")"
    {L"007)", 7},
    {L"2147483647)", INT_MAX},
    {L"99999999999999999999)", INT_MAX},
    {L"-99999999999999999999)", INT_MIN},
};

class LineNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(LineNumberTest, ReadsTheDecimalNumber) {
  EXPECT_EQ(LineNumberBefore(GetParam().text), GetParam().number)
      << testing::PrintToString(std::wstring(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Numbers, LineNumberTest, testing::ValuesIn(kNumberCases));

struct ReferenceCase {
  const char* label;
  std::wstring line;
  std::optional<int> tab;
  int number;
};

void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.label; }

// Tabs: 0 "Untitled" (no path), 1 tool.lua, 2 tool.lua.bak, 3 other.lua, 4
// the same path as tab 1 again.
const std::vector<std::optional<std::wstring>> kPaths = {
    std::nullopt, L"C:\\Scripts\\tool.lua", L"C:\\Scripts\\tool.lua.bak", L"C:\\Scripts\\other.lua", L"D:\\x.lua",
};

const ReferenceCase kReferenceCases[] = {
    {"path and number", L"C:\\Scripts\\other.lua(12)", 3, 12},
    {"inside a longer line", L"Error: C:\\Scripts\\other.lua(12): attempt to call", 3, 12},
    {"letters in other case", L"c:\\SCRIPTS\\OTHER.LUA(12)", 3, 12},
    {"no parenthesis after the path", L"C:\\Scripts\\other.lua 12", std::nullopt, 0},
    {"a blank before the parenthesis", L"C:\\Scripts\\other.lua (12)", std::nullopt, 0},
    {"path alone", L"C:\\Scripts\\other.lua", std::nullopt, 0},
    {"only the first occurrence counts", L"C:\\Scripts\\other.lua and C:\\Scripts\\other.lua(3)", std::nullopt, 0},
    {"a longer path wins over its beginning", L"C:\\Scripts\\tool.lua.bak(5)", 2, 5},
    {"the shorter path when it is the one", L"C:\\Scripts\\tool.lua(5)", 1, 5},
    {"the later tab first", L"D:\\x.lua(1) C:\\Scripts\\tool.lua(2)", 4, 1},
    {"a later tab that does not fit lets an earlier one", L"D:\\x.lua C:\\Scripts\\tool.lua(2)", 1, 2},
    {"no digits", L"C:\\Scripts\\other.lua()", 3, 0},
    {"no closing parenthesis", L"C:\\Scripts\\other.lua(40", 3, 40},
    {"no open script named", L"E:\\elsewhere.lua(12)", std::nullopt, 0},
    {"empty line", L"", std::nullopt, 0},
};

class SourceReferenceTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(SourceReferenceTest, FindsTheTabAndLine) {
  const ReferenceCase& c = GetParam();
  const std::optional<SourceReference> found = FindSourceReference(c.line, kPaths);
  ASSERT_EQ(found.has_value(), c.tab.has_value());
  if (!found) return;
  EXPECT_EQ(found->tab, *c.tab);
  EXPECT_EQ(found->line, c.number);
}

INSTANTIATE_TEST_SUITE_P(Lines, SourceReferenceTest, testing::ValuesIn(kReferenceCases));

TEST(SourceReferenceTest, CaseIsIgnoredForAsciiLettersOnly) {
  const std::vector<std::optional<std::wstring>> paths = {L"C:\\\x00C9t\x00E9.lua"};
  EXPECT_FALSE(FindSourceReference(L"C:\\\x00E9t\x00E9.lua(2)", paths));
  EXPECT_TRUE(FindSourceReference(L"c:\\\x00C9T\x00E9.LUA(2)", paths));
}

}  // namespace
