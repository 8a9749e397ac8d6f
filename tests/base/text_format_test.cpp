#include "base/text_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatWide, FillsPlaceholdersInOrder) {
  EXPECT_EQ(FormatWide(L"%d %s", 3, L"name.lua"), L"3 name.lua");
  EXPECT_EQ(FormatWide(L"Ln %d", 12), L"Ln 12");
  EXPECT_EQ(FormatWide(L"Open Document '%S'", std::string_view("inc.lua")), L"Open Document 'inc.lua'");
  EXPECT_EQ(FormatWide(L"100%%"), L"100%");
}

TEST(FormatWide, MismatchedPlaceholdersGiveNoResult) {
  EXPECT_FALSE(FormatWide(L"%s %s", L"one"));  // too few arguments
  EXPECT_FALSE(FormatWide(L"%d", L"text"));    // a string for a number
  EXPECT_FALSE(FormatWide(L"%n", 1));          // no such conversion
  EXPECT_FALSE(FormatWide(L"trailing %"));
}

TEST(FormatNarrow, WideArgumentsAboveLatin1Fail) {
  EXPECT_EQ(FormatNarrow("%S", L"caf\u00e9"), std::string("caf\xe9"));
  EXPECT_FALSE(FormatNarrow("%S", L"\u0100"));
}

}  // namespace
