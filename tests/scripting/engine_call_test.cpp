// Calling the engine's entry points: every word arrives in its place, in
// either calling convention the library may have been built with, and the
// records crossing to the library keep its layout.
#include <gtest/gtest.h>

#include <cstddef>

#include "scripting/engine_library.h"

namespace {

EngineWord seen[kMaxEngineWords];
size_t seenCount;

template <typename... W>
int Record(W... words) {
  const EngineWord all[] = {words..., 0};
  seenCount = sizeof...(W);
  for (size_t i = 0; i < seenCount; ++i) seen[i] = all[i];
  return static_cast<int>(40 + seenCount);
}

// The entry points of a library built for the caller to pop the arguments...
int Cdecl0() { return Record(); }
int Cdecl1(EngineWord a) { return Record(a); }
int Cdecl2(EngineWord a, EngineWord b) { return Record(a, b); }
int Cdecl5(EngineWord a, EngineWord b, EngineWord c, EngineWord d, EngineWord e) { return Record(a, b, c, d, e); }
int Cdecl6(EngineWord a, EngineWord b, EngineWord c, EngineWord d, EngineWord e, EngineWord f) {
  return Record(a, b, c, d, e, f);
}
// ... and of one whose entry points pop their own (the same on 64-bit).
int WINAPI Stdcall2(EngineWord a, EngineWord b) { return Record(a, b); }
int WINAPI Stdcall6(EngineWord a, EngineWord b, EngineWord c, EngineWord d, EngineWord e, EngineWord f) {
  return Record(a, b, c, d, e, f);
}

// A result wider than 32 bits is cut to its low half.
long long Wide() { return 0x1234567800000001LL; }

struct CallCase {
  const char* name;
  FARPROC entry;
  std::vector<EngineWord> words;
};

class EngineCallTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(EngineCallTest, EveryWordArrivesInItsPlace) {
  const CallCase& c = GetParam();
  seenCount = 99;
  // Called repeatedly: a stack left wrong by one convention would show by
  // the second or third call at the latest.
  for (int round = 0; round < 3; ++round) {
    int32_t result = 0;
    switch (c.words.size()) {
      case 0:
        result = CallEngine(c.entry, {});
        break;
      case 1:
        result = CallEngine(c.entry, {c.words[0]});
        break;
      case 2:
        result = CallEngine(c.entry, {c.words[0], c.words[1]});
        break;
      case 5:
        result = CallEngine(c.entry, {c.words[0], c.words[1], c.words[2], c.words[3], c.words[4]});
        break;
      default:
        result = CallEngine(c.entry, {c.words[0], c.words[1], c.words[2], c.words[3], c.words[4], c.words[5]});
        break;
    }
    ASSERT_EQ(result, static_cast<int32_t>(40 + c.words.size()));
    ASSERT_EQ(seenCount, c.words.size());
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(seen[i], c.words[i]) << "word " << i;
  }
}

const EngineWord kHigh = static_cast<EngineWord>(-1);  // all bits set: nothing is cut on the way

INSTANTIATE_TEST_SUITE_P(
    Conventions, EngineCallTest,
    ::testing::Values(CallCase{"none", reinterpret_cast<FARPROC>(Cdecl0), {}},
                      CallCase{"one", reinterpret_cast<FARPROC>(Cdecl1), {kHigh}},
                      CallCase{"two", reinterpret_cast<FARPROC>(Cdecl2), {1, kHigh}},
                      CallCase{"five", reinterpret_cast<FARPROC>(Cdecl5), {5, 4, 3, 2, 1}},
                      CallCase{"six", reinterpret_cast<FARPROC>(Cdecl6), {1, 2, kHigh, 4, 5, 6}},
                      CallCase{"two_popped_by_callee", reinterpret_cast<FARPROC>(Stdcall2), {7, 8}},
                      CallCase{"six_popped_by_callee", reinterpret_cast<FARPROC>(Stdcall6), {6, 5, 4, 3, 2, kHigh}}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

TEST(EngineCall, TheResultIsTheLow32Bits) { EXPECT_EQ(CallEngine(reinterpret_cast<FARPROC>(Wide), {}), 1); }

TEST(EngineCall, NoEntryPointNoCall) { EXPECT_EQ(CallEngine(nullptr, {1, 2}), 0); }

TEST(EngineCall, NumbersAreWidenedWithTheirSign) {
  EXPECT_EQ(NumberWord(-1), static_cast<EngineWord>(-1));
  EXPECT_EQ(static_cast<int32_t>(NumberWord(-1)), -1);
  EXPECT_EQ(NumberWord(14), 14u);
}

}  // namespace
