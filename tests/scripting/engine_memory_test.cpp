// Reading what the engine hands over by pointer: only readable memory, and a
// text only when it ends within its bound.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

#include "scripting/engine_memory.h"

namespace {

// Two pages: the first committed and readable, the second only reserved, so
// that anything running past the first page's end is caught.
class PageAtTheEdge {
 public:
  PageAtTheEdge() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    size_ = info.dwPageSize;
    base_ = static_cast<unsigned char*>(::VirtualAlloc(nullptr, size_ * 2, MEM_RESERVE, PAGE_NOACCESS));
    ::VirtualAlloc(base_, size_, MEM_COMMIT, PAGE_READWRITE);
  }
  ~PageAtTheEdge() { ::VirtualFree(base_, 0, MEM_RELEASE); }
  // The last `bytes` bytes of the readable page.
  unsigned char* End(size_t bytes) const { return base_ + size_ - bytes; }
  unsigned char* Beyond() const { return base_ + size_; }

 private:
  unsigned char* base_;
  size_t size_;
};

TEST(EngineMemory, ReadableBytesStopAtTheFirstUnreadablePage) {
  PageAtTheEdge edge;
  EXPECT_EQ(ReadableBytesAt(edge.End(16), 16), 16u);
  EXPECT_EQ(ReadableBytesAt(edge.End(16), 64), 16u);
  EXPECT_EQ(ReadableBytesAt(edge.Beyond(), 4), 0u);
  EXPECT_EQ(ReadableBytesAt(nullptr, 4), 0u);
}

TEST(EngineMemory, ReadableBytesCrossRegionsOfReadableMemory) {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  const size_t page = info.dwPageSize;
  auto* base = static_cast<unsigned char*>(::VirtualAlloc(nullptr, page * 2, MEM_COMMIT, PAGE_READWRITE));
  DWORD old = 0;
  ::VirtualProtect(base + page, page, PAGE_READONLY, &old);  // a second region, readable too
  EXPECT_EQ(ReadableBytesAt(base + page - 8, 64), 64u);
  ::VirtualFree(base, 0, MEM_RELEASE);
}

struct TextCase {
  const char* name;
  std::wstring stored;  // written so that it ends at the edge of readable memory
  size_t maxUnits;
  std::optional<std::wstring> expected;
};

class TerminatedTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TerminatedTextTest, ReadsOnlyWhatEndsInReach) {
  const TextCase& c = GetParam();
  PageAtTheEdge edge;
  const size_t bytes = c.stored.size() * sizeof(wchar_t);
  unsigned char* at = edge.End(bytes);
  std::memcpy(at, c.stored.data(), bytes);
  EXPECT_EQ(ReadTerminatedText(reinterpret_cast<const wchar_t*>(at), c.maxUnits), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TerminatedTextTest,
    ::testing::Values(TextCase{"terminated", std::wstring(L"C:\\a.lua\0", 9), 100, L"C:\\a.lua"},
                      TextCase{"empty", std::wstring(L"\0", 1), 100, L""},
                      TextCase{"no_terminator_before_unreadable_memory", L"C:\\a.lua", 100, std::nullopt},
                      TextCase{"exactly_at_the_bound", std::wstring(L"abcd\0", 5), 4, L"abcd"},
                      TextCase{"one_beyond_the_bound", std::wstring(L"abcde\0", 6), 4, std::nullopt}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(EngineMemory, NoTextAtNoPointer) { EXPECT_EQ(ReadTerminatedText(nullptr, 10), std::nullopt); }

TEST(EngineMemory, TimerRecordIsCopiedWithItsPath) {
  const wchar_t path[] = L"C:\\scripts\\clock.lua";
  const TestClientTimerRecord record{99, -5, path};
  const std::optional<TimerTick> tick = ReadTimerRecord(&record);
  ASSERT_TRUE(tick);
  EXPECT_EQ(tick->timerValue, -5);
  EXPECT_EQ(tick->scriptPath, path);
}

TEST(EngineMemory, TimerRecordsThatCannotBeReadWholeGiveNothing) {
  PageAtTheEdge edge;
  // The record itself runs past readable memory.
  const TestClientTimerRecord record{0, 1, L"C:\\a.lua"};
  std::memcpy(edge.End(sizeof record - 4), &record, sizeof record - 4);
  EXPECT_EQ(ReadTimerRecord(edge.End(sizeof record - 4)), std::nullopt);
  // Its path points nowhere, or at nothing.
  const TestClientTimerRecord toNowhere{0, 1, reinterpret_cast<const wchar_t*>(edge.Beyond())};
  EXPECT_EQ(ReadTimerRecord(&toNowhere), std::nullopt);
  const TestClientTimerRecord noPath{0, 1, nullptr};
  EXPECT_EQ(ReadTimerRecord(&noPath), std::nullopt);
  const TestClientTimerRecord emptyPath{0, 1, L""};
  EXPECT_EQ(ReadTimerRecord(&emptyPath), std::nullopt);
  EXPECT_EQ(ReadTimerRecord(nullptr), std::nullopt);
  EXPECT_EQ(ReadTimerRecord(reinterpret_cast<const void*>(0x10)), std::nullopt);
}

}  // namespace
