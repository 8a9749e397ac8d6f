#include "config/recent_files.h"

#include <gtest/gtest.h>

namespace {

struct PushCase {
  const char* name;
  RecentFiles stored;
  std::wstring path;
  RecentFiles expected;
};

class PushRecentFileTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushRecentFileTest, PutsThePathFirstAndKeepsTheOthersInOrder) {
  EXPECT_EQ(PushRecentFile(GetParam().stored, GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PushRecentFileTest,
    ::testing::Values(
        PushCase{"IntoEmpty", {}, L"A", {L"A", L"", L"", L""}},
        PushCase{"FifthFallsOff", {L"D", L"C", L"B", L"A"}, L"E", {L"E", L"D", L"C", L"B"}},
        PushCase{"PresentMovesToTop", {L"E", L"D", L"C", L"B"}, L"C", {L"C", L"E", L"D", L"B"}},
        PushCase{"AlreadyFirst", {L"C", L"E", L"D", L"B"}, L"C", {L"C", L"E", L"D", L"B"}},
        PushCase{"CaseMatters", {L"C:\\x.lua", L"", L"", L""}, L"c:\\x.lua", {L"c:\\x.lua", L"C:\\x.lua", L"", L""}},
        PushCase{"ListedTwiceLeavesAnEmptyEntry", {L"A", L"X", L"B", L"X"}, L"X", {L"X", L"A", L"B", L""}},
        PushCase{"GapsMoveDownAsTheyAre", {L"", L"A", L"", L""}, L"B", {L"B", L"", L"A", L""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
