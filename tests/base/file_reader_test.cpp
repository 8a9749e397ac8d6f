#include "base/file_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {

TEST(ReadWholeFile, ReadsEveryByteUpToItsBound) {
  TempFolder folder;
  const std::string content("a\0b\r\n\xff", 6);
  WriteFileBytes(folder.File(L"six.bin"), content);
  WriteFileBytes(folder.File(L"empty.bin"), std::string());

  struct {
    const wchar_t* name;
    uint64_t bound;
    ReadOutcome outcome;
    std::string bytes;
  } const cases[] = {
      {L"six.bin", 6, ReadOutcome::Read, content},  // exactly at the bound
      {L"six.bin", 5, ReadOutcome::TooLarge, ""},   // one byte over: nothing is read
      {L"empty.bin", 0, ReadOutcome::Read, ""},
      {L"none.bin", 100, ReadOutcome::CannotOpen, ""},
  };
  for (const auto& c : cases) {
    std::string bytes = "left over";
    EXPECT_EQ(ReadWholeFile(folder.File(c.name), c.bound, bytes), c.outcome) << c.bound;
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST(ReadWholeFile, AFolderCannotBeOpened) {
  TempFolder folder;
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(folder.path(), 100, bytes), ReadOutcome::CannotOpen);
}

TEST(ReadWholeFile, ASharingThatThePathRefusesFailsToOpen) {
  TempFolder folder;
  const std::wstring path = folder.File(L"locked.bin");
  WriteFileBytes(path, std::string("x"));
  // Another program writes the file: a reader that lets nobody write cannot
  // open it, one that lets others write can.
  HANDLE writer = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(path, 10, bytes, FILE_SHARE_READ), ReadOutcome::CannotOpen);
  EXPECT_EQ(ReadWholeFile(path, 10, bytes, FILE_SHARE_READ | FILE_SHARE_WRITE), ReadOutcome::Read);
  EXPECT_EQ(bytes, "x");
  ::CloseHandle(writer);
}

}  // namespace
