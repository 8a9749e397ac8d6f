#include "api/completion_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TrimCase {
  std::string text;
  std::optional<std::string> trimmed;
};

class TrimOutsideCases : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimOutsideCases, DropBlanksControlsAndNonAsciiAtTheEnds) {
  EXPECT_EQ(TrimOutside(GetParam().text), GetParam().trimmed) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TrimOutsideCases,
                         ::testing::Values(TrimCase{"", std::nullopt}, TrimCase{"   ", ""}, TrimCase{" a ", "a"},
                                           TrimCase{"\t\r\nLib.W\r\n", "Lib.W"}, TrimCase{"~x~", "x"},
                                           TrimCase{"\x7F"
                                                    "x"
                                                    "\x7F",
                                                    "x"},
                                           TrimCase{"\xE9t\xE9", "t"}, TrimCase{"!}", "!}"}, TrimCase{"a b", "a b"},
                                           TrimCase{std::string("\0a\0", 3), "a"}));

struct WordCase {
  const char* beforeCaret;
  std::optional<std::string> word;
};

class WordBeforeCaretCases : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordBeforeCaretCases, StartsAtTheLastSpace) {
  EXPECT_EQ(WordBeforeCaret(GetParam().beforeCaret), GetParam().word) << GetParam().beforeCaret;
}

INSTANTIATE_TEST_SUITE_P(Cases, WordBeforeCaretCases,
                         ::testing::Values(WordCase{"", std::nullopt}, WordCase{"x = Lib.W", "Lib.W"},
                                           WordCase{"x = ", ""}, WordCase{"\tLib.", "Lib."},
                                           WordCase{"Foo(a,SPE", "Foo(a,SPE"}, WordCase{"Foo(a, SPE", "SPE"},
                                           WordCase{"x=Lib.", "x=Lib."}));

TEST(CompletionFilters, MemberAndConstantFiltersCutTheWord) {
  struct Case {
    const char* word;
    const char* member;
    const char* constant;
  } cases[] = {
      {"Lib.W", "Lib.W", "Lib.W"},    {"x=Lib.", "Lib.", "Lib."},      {"Foo(Lib.", "Lib.", "Lib."},
      {"a=Foo(Lib.", "Lib.", "Lib."}, {"Foo(a=Lib.", "Lib.", "Lib."},  {"Foo(a,SPE", "a,SPE", "SPE"},
      {"Foo(a,b=SPE", "SPE", "SPE"},  {"x=Foo(a,SPE", "a,SPE", "SPE"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MemberFilter(c.word), c.member) << c.word;
    EXPECT_EQ(ConstantFilter(c.word), c.constant) << c.word;
  }
}

struct AcceptCase {
  const char* beforeCaret;
  const char* rest;
  const char* name;
  bool parentheses;
  const char* line;
  size_t caret;
};

class AcceptNameCases : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptNameCases, ReplaceTheTypedWord) {
  const AcceptCase& c = GetParam();
  const AcceptedLine accepted = AcceptName(c.beforeCaret, c.rest, c.name, c.parentheses);
  EXPECT_EQ(accepted.text, c.line);
  EXPECT_EQ(accepted.caret, c.caret);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptNameCases,
                         ::testing::Values(AcceptCase{"x = Lib.W", "", "Lib.Write", false, "x = Lib.Write", 13},
                                           AcceptCase{"x = Lib.W", "", "Lib.Wipe", true, "x = Lib.Wipe()", 14},
                                           AcceptCase{"x = Lib.Wip", "e", "Lib.Wipe", true, "x = Lib.Wipe()e", 14},
                                           AcceptCase{"Lib.", "", "Lib.Write", false, "Lib.Write", 9},
                                           AcceptCase{"\tFoo(a,SPE", ")", "SPEECH_RATE", false, "\tFoo(a,SPEECH_RATE)",
                                                      18},
                                           AcceptCase{"y=Lib.W", "", "Lib.Write", false, "y=Lib.Write", 11}));

TEST(IsWordKeyCode, FollowsTheShiftState) {
  struct Case {
    unsigned key;
    bool withoutShift;
    bool withShift;
  } cases[] = {
      {0x2F, false, false}, {0x30, true, false}, {0x39, true, false},  {0x40, true, false},
      {0x41, true, true},   {0x5A, true, true},  {0x5B, true, false},  {0x60, true, false},
      {0x61, true, true},   {0x7A, true, true},  {0x7B, false, false}, {0xBE, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWordKeyCode(c.key, false), c.withoutShift) << std::hex << c.key;
    EXPECT_EQ(IsWordKeyCode(c.key, true), c.withShift) << std::hex << c.key;
  }
}

}  // namespace

namespace {

TEST(IsMemberContext, FollowsTheLexersStyles) {
  constexpr int kIdentifier = 11, kOperator = 10, kString = 6, kComment = 2, kNumber = 4, kKeyword = 5, kKeyword2 = 13,
                kApiName = 16, kKeyword8 = 19, kLiteralString = 8;
  struct Case {
    const char* what;
    int styleBeforeCaret;
    char charBeforeCaret;
    int styleBeforeDot;
    bool opens;
  } cases[] = {
      {"a letter of an identifier", kIdentifier, 'W', kOperator, true},
      {"a dot after an identifier", kOperator, '.', kIdentifier, true},
      {"a dot after a library name", kOperator, '.', kKeyword2, true},
      {"a dot after an interface name", kOperator, '.', kApiName, true},
      {"a dot after the last keyword list", kOperator, '.', kKeyword8, true},
      {"a dot in a string", kString, '.', kString, false},
      {"a dot in a comment", kComment, '.', kComment, false},
      {"a dot in a number", kNumber, '.', kNumber, false},
      {"a dot after a keyword", kOperator, '.', kKeyword, false},
      {"a dot after a bracket", kOperator, '.', kOperator, false},
      {"a dot after a long string", kOperator, '.', kLiteralString, false},
      {"a dot at the start of the text", kOperator, '.', -1, false},
      {"another operator", kOperator, '(', kIdentifier, false},
      {"a complete interface name", kApiName, 'e', kApiName, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsMemberContext(c.styleBeforeCaret, c.charBeforeCaret, c.styleBeforeDot), c.opens) << c.what;
}

}  // namespace
