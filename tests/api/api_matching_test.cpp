#include "api/api_matching.h"

#include <gtest/gtest.h>

namespace {

struct PrefixCase {
  const wchar_t* prefix;
  const wchar_t* text;
  bool starts;
};

class StartsWithNoCaseCases : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(StartsWithNoCaseCases, CompareAsciiLettersWithoutCase) {
  const PrefixCase& c = GetParam();
  EXPECT_EQ(StartsWithNoCase(c.prefix, c.text), c.starts) << c.prefix << " / " << c.text;
  // The 8-bit form gives the same answers on ASCII text.
  std::string prefix, text;
  for (const wchar_t* p = c.prefix; *p; ++p) prefix += static_cast<char>(*p);
  for (const wchar_t* p = c.text; *p; ++p) text += static_cast<char>(*p);
  EXPECT_EQ(StartsWithNoCaseAnsi(prefix, text), c.starts) << c.prefix << " / " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, StartsWithNoCaseCases,
                         ::testing::Values(PrefixCase{L"", L"anything", true}, PrefixCase{L"", L"", true},
                                           PrefixCase{L"lib.", L"Lib.Write", true},
                                           PrefixCase{L"LIB.WR", L"Lib.Write", true},
                                           PrefixCase{L"Lib.Write", L"Lib.Write", true},
                                           PrefixCase{L"Lib.Writes", L"Lib.Write", false},
                                           PrefixCase{L"Lib_", L"Lib.Write", false},
                                           PrefixCase{L"[", L"{", false},  // not letters: no case to ignore
                                           PrefixCase{L"@", L"`", false}));

TEST(StartsWithNoCase, OnlyAsciiLettersLoseTheirCase) {
  EXPECT_FALSE(StartsWithNoCase(L"\u00E9", L"\u00C9t\u00E9"));
  EXPECT_FALSE(StartsWithNoCaseAnsi("\xE9", "\xC9t\xE9"));
}

struct WildcardCase {
  const wchar_t* text;
  const wchar_t* pattern;
  bool matches;
};

class MatchWildcardCases : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(MatchWildcardCases, MatchTheWholeText) {
  const WildcardCase& c = GetParam();
  EXPECT_EQ(MatchWildcard(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchWildcardCases,
    ::testing::Values(WildcardCase{L"", L"", true}, WildcardCase{L"a", L"", false}, WildcardCase{L"", L"*", true},
                      WildcardCase{L"", L"?", false}, WildcardCase{L"SPEECH_RATE", L"SPEECH_*", true},
                      WildcardCase{L"SPEECH_", L"SPEECH_*", true}, WildcardCase{L"XSPEECH_RATE", L"SPEECH_*", false},
                      WildcardCase{L"speech_rate", L"SPEECH_*", false}, WildcardCase{L"abc", L"a?c", true},
                      WildcardCase{L"ac", L"a?c", false}, WildcardCase{L"abbc", L"a?c", false},
                      WildcardCase{L"abc", L"*c", true}, WildcardCase{L"abcabc", L"*bc", true},
                      WildcardCase{L"abcabd", L"*bc", false}, WildcardCase{L"a*c", L"a\\*c", true},
                      WildcardCase{L"abc", L"a\\*c", false}, WildcardCase{L"a?c", L"a\\?c", true},
                      WildcardCase{L"abc", L"a\\?c", false}, WildcardCase{L"a\\", L"a\\\\", true},
                      WildcardCase{L"abc", L"abc\\", false}, WildcardCase{L"abc\\", L"abc\\", false},
                      WildcardCase{L"abc", L"a\\bc", true}, WildcardCase{L"MAX", L"M*A*X", true},
                      WildcardCase{L"MAXIMUM", L"*M*M", true}, WildcardCase{L"MAXIMUM", L"*M*X", false},
                      WildcardCase{L"RATE", L"RATE", true}, WildcardCase{L"RATE", L"RAT", false}));

TEST(MatchWildcard, ManyStarsAgainstALongTextStayFast) {
  const std::wstring text(5000, L'a');
  EXPECT_FALSE(MatchWildcard(text, L"*a*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(MatchWildcard(text + L"b", L"*a*a*a*a*a*a*a*a*a*a*b"));
}

}  // namespace
