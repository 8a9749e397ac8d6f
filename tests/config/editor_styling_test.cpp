#include "config/editor_styling.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct ColourCase {
  const wchar_t* value;
  std::optional<COLORREF> expected;
};

class ParseColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ParseColourTest, ReadsThreePiecesRedFirst) {
  EXPECT_EQ(ParseColour(GetParam().value), GetParam().expected)
      << testing::PrintToString(std::wstring(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseColourTest,
    ::testing::Values(ColourCase{L"0,128,0", RGB(0, 128, 0)}, ColourCase{L"208,240,240", RGB(208, 240, 240)},
                      ColourCase{L",1,,2,3,", RGB(1, 2, 3)},  // empty pieces are skipped
                      ColourCase{L"255,0", std::nullopt},     // two pieces
                      ColourCase{L"1,2,3,4", std::nullopt},   // four pieces
                      ColourCase{L"", std::nullopt}, ColourCase{L",,,", std::nullopt},
                      ColourCase{L"300,0,0", RGB(44, 0, 0)},     // low 8 bits
                      ColourCase{L"  7,\t+8, 9", RGB(7, 8, 9)},  // leading white space and signs
                      ColourCase{L"-1,0,0", RGB(255, 0, 0)},
                      ColourCase{L"abc,12x,x", RGB(0, 12, 0)},  // no digits gives 0; stops at the first other
                      ColourCase{L"1 2,3,4", RGB(1, 3, 4)}));

struct MarginCase {
  long long lines;
  int digitWidth;
  int expected;
};

class LineNumberMarginTest : public ::testing::TestWithParam<MarginCase> {};

TEST_P(LineNumberMarginTest, OneDigitWidthPerDigitPlusFour) {
  EXPECT_EQ(LineNumberMarginWidth(GetParam().lines, GetParam().digitWidth), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, LineNumberMarginTest,
                         ::testing::Values(MarginCase{0, 8, 12}, MarginCase{1, 8, 12}, MarginCase{9, 8, 12},
                                           MarginCase{10, 8, 20}, MarginCase{999, 7, 25}, MarginCase{1234, 8, 36},
                                           MarginCase{1000000, 5, 39}));

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

TEST(LuaKeywordSetsTest, SetZeroHasNoTrailingSpaceTheOthersEndWithOne) {
  const auto& sets = LuaKeywordSets();
  EXPECT_TRUE(sets[0].starts_with("and break do "));
  EXPECT_TRUE(sets[0].ends_with(" until while"));
  for (size_t set = 1; set < sets.size(); ++set) {
    EXPECT_TRUE(sets[set].ends_with(' ')) << set;
    EXPECT_EQ(sets[set].find("  "), std::string::npos) << set;
  }
  EXPECT_TRUE(sets[1].ends_with(" luacom luacomE global "));
  EXPECT_TRUE(sets[2].starts_with("io.close io.flush "));
  EXPECT_TRUE(sets[2].ends_with(" wstring.sub wstring.upper "));
}

TEST(LuaKeywordSetsTest, SetThreeOffersTheComMembersUnderBothTableNames) {
  const std::vector<std::string> words = Words(LuaKeywordSets()[3]);
  ASSERT_EQ(words.size(), 6u + 14u + 42u + 42u + 8u);
  EXPECT_EQ(words[0], "coroutine.create");
  EXPECT_EQ(words[5], "coroutine.yield");
  EXPECT_EQ(words[6], "debug.debug");
  EXPECT_EQ(words[19], "debug.traceback");
  for (size_t i = 0; i < 42; ++i) {
    const std::string& plain = words[20 + i];
    const std::string& extended = words[62 + i];
    ASSERT_TRUE(plain.starts_with("luacom.")) << plain;
    ASSERT_TRUE(extended.starts_with("luacomE.")) << extended;
    EXPECT_EQ(plain.substr(7), extended.substr(8));
  }
  EXPECT_EQ(words[20], "luacom.CLSIDfromProgID");
  EXPECT_EQ(words[61], "luacom.releaseConnection");
  EXPECT_EQ(words[104], "package.config");
  EXPECT_EQ(words.back(), "package.seeall");
}

}  // namespace
