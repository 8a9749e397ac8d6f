// Which function-list texts run a function, and under what name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scripting/test_client.h"

namespace {

struct NameCase {
  const wchar_t* text;
  std::optional<std::wstring> runs;
};

class CallableFunctionNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CallableFunctionNameTest, OnlyANameOrAnEmptyPairRuns) {
  EXPECT_EQ(CallableFunctionName(GetParam().text), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Texts, CallableFunctionNameTest,
                         ::testing::Values(NameCase{L"SayHello", L"SayHello"},            // no parentheses
                                           NameCase{L"SayHello()", L"SayHello"},          // an empty pair
                                           NameCase{L"SayHello() -- note", L"SayHello"},  // cut at the "("
                                           NameCase{L"Speak(text)", std::nullopt},        // parameters
                                           NameCase{L"Speak( )", std::nullopt},           // not empty
                                           NameCase{L"Odd)(", std::nullopt},              // ")" before "("
                                           NameCase{L"Open(", std::nullopt},              // no ")"
                                           NameCase{L"Close)", std::nullopt},             // no "("
                                           NameCase{L"A() B(x)", L"A"}));                 // the first pair counts

TEST(TestClientCallFunction, MissingPathOrNameGivesZeroOtherwiseOne) {
  // Outside test-client mode nothing runs, but the answer is the same.
  EXPECT_EQ(TestClientCallFunction(std::nullopt, L"Main"), 0);
  EXPECT_EQ(TestClientCallFunction(std::wstring(), L"Main"), 0);
  EXPECT_EQ(TestClientCallFunction(std::wstring(L"C:\\a.lua"), L""), 0);
  EXPECT_EQ(TestClientCallFunction(std::wstring(L"C:\\a.lua"), L"Main"), 1);
  EXPECT_EQ(TestClientCallFunction(std::wstring(L"C:\\a.lua"), L"Speak(text)"), 1);
}

}  // namespace
