// Writing and reading script files, without windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "documents/document_io.h"
#include "base/file_reader.h"
#include "base/file_writer.h"
#include "support/full_volume.h"
#include "support/temp_folder.h"

namespace {

struct ContentCase {
  const char* name;
  std::string bytes;
};

const ContentCase kContents[] = {
    {"empty", ""},
    {"one byte", "D"},
    {"two bytes", "DE"},
    {"three bytes", "DES"},
    {"UTF-8 mark", "\xEF\xBB\xBF-- caf\xC3\xA9\r\n"},
    {"CR only", "a\rb\r"},
    {"LF only", "a\nb\n"},
    {"CR LF", "a\r\nb\r\n"},
    {"mixed endings and NUL bytes", std::string("x\0y\r\n\0\nz\r", 9)},
    {"exactly one block", PatternedBytes(kFileBlockSize)},
    {"more than two blocks", PatternedBytes(2 * kFileBlockSize + 17)},
};

TEST(SaveAndLoadFile, RoundTripsEveryByteAndLeavesNoTemporaryFile) {
  for (const auto& c : kContents) {
    TempFolder folder;
    const std::wstring path = folder.File(L"script.lua");
    for (int pass = 0; pass < 2; ++pass) {  // a first save, then a replacing one
      ASSERT_EQ(WriteFileSafely(path, c.bytes, kFileBlockSize), static_cast<DWORD>(ERROR_SUCCESS)) << c.name;
      EXPECT_EQ(ReadFileString(path), c.bytes) << c.name;
      std::string read;
      EXPECT_EQ(ReadWholeFile(path, UINT64_MAX, read), ReadOutcome::Read) << c.name;
      EXPECT_EQ(read, c.bytes) << c.name;
      EXPECT_EQ(FolderContent(folder.path()), std::vector<std::wstring>{L"script.lua"}) << c.name;
    }
  }
}

TEST(SaveFile, ReplacingKeepsTheOriginalsAttributes) {
  TempFolder folder;
  const std::wstring path = folder.File(L"hidden.lua");
  WriteFileBytes(path, std::string("old"));
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_EQ(WriteFileSafely(path, "new text", kFileBlockSize), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(ReadFileString(path), "new text");
  EXPECT_NE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

struct RefusedCase {
  const char* name;
  DWORD error;
};

TEST(SaveFile, RefusedTargetsStayAsTheyWere) {
  TempFolder folder;
  const std::wstring readOnly = folder.File(L"locked.lua");
  WriteFileBytes(readOnly, std::string("keep me"));
  ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::wstring subfolder = folder.File(L"sub");
  ASSERT_TRUE(::CreateDirectoryW(subfolder.c_str(), nullptr));

  EXPECT_EQ(WriteFileSafely(readOnly, "lost", kFileBlockSize), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(ReadFileString(readOnly), "keep me");
  EXPECT_EQ(WriteFileSafely(subfolder, "lost", kFileBlockSize), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_NE(::GetFileAttributesW(subfolder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(WriteFileSafely(folder.File(L"missing\\a.lua"), "lost", kFileBlockSize),
            static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(FolderContent(folder.path()), (std::vector<std::wstring>{L"locked.lua", L"sub"}));
}

TEST(SaveFile, AFullVolumeKeepsTheOldFileWhole) {
  FullVolume volume;
  if (!volume.mounted()) GTEST_SKIP() << "no small volume can be mounted here";
  const std::wstring path = volume.path() + L"\\script.lua";
  const std::string old = PatternedBytes(100000);
  WriteFileBytes(path, old);

  EXPECT_EQ(WriteFileSafely(path, PatternedBytes(3 * 1024 * 1024), kFileBlockSize), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(ReadFileString(path), old);
  EXPECT_EQ(FolderContent(volume.path()), (std::vector<std::wstring>{L".mounted", L"script.lua"}));
  ::DeleteFileW(path.c_str());
}

}  // namespace
