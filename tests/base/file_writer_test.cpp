// The safe writer's hard cases: a script held open by another program, a
// folder that takes no new files, a write that fails half-way, a replace call
// that stops part-way, and saving through links. Every case compares the
// bytes on disk, byte for byte, and what is left in the folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/handles.h"
#include "documents/document_io.h"
#include "base/file_writer.h"
#include "base/final_path.h"
#include "base/replace_recovery.h"
#include "support/folder_seal.h"
#include "support/full_volume.h"
#include "support/host_shell.h"
#include "support/temp_folder.h"

namespace {

constexpr DWORD kSaved = ERROR_SUCCESS;
const std::string kOld = "-- old script\r\nfunction A()\r\nend\r\n";
const std::string kNew = "-- new script, longer than the old one\r\nfunction B()\r\n  return 1\r\nend\r\n";

using Names = std::vector<std::wstring>;

// Equal bytes, or where they first differ: large contents are not printed.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin();
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, first different at offset " << at;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Scratch files this process has left in a folder.
Names OurScratchFilesIn(const std::wstring& folder) {
  const std::wstring prefix = L"~save" + std::to_wstring(::GetCurrentProcessId()) + L"-";
  Names found;
  for (const auto& name : FolderContent(folder))
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  return found;
}

std::wstring TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, folder);
  return folder;
}

// Another program's handle on the script.
UniqueFile OpenElsewhere(const std::wstring& path, DWORD share) {
  return UniqueFile(
      ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string ReadThrough(HANDLE file) {
  LARGE_INTEGER start{};
  ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
  std::string bytes(65536, '\0');
  DWORD got = 0;
  ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  bytes.resize(got);
  return bytes;
}

// --- Turning the system's name of an open file back into a path ---

struct FinalNameCase {
  const char* name;
  std::wstring finalName;
  std::wstring expected;
};

TEST(PathFromFinalName, GivesAnOrdinaryPathOrTheFallback) {
  const std::wstring fallback = L"C:\\given\\a.lua";
  const std::wstring longTail(300, L'x');
  // A path of exactly 259 characters is the longest that needs no prefix.
  const std::wstring longest = L"C:\\" + std::wstring(256, L'y');
  const FinalNameCase cases[] = {
      {"drive path", L"\\\\?\\C:\\dir\\a.lua", L"C:\\dir\\a.lua"},
      {"lower-case drive letter", L"\\\\?\\z:\\tmp\\a.lua", L"z:\\tmp\\a.lua"},
      {"network share", L"\\\\?\\UNC\\server\\share\\dir\\a.lua", L"\\\\server\\share\\dir\\a.lua"},
      {"network prefix in lower case", L"\\\\?\\unc\\server\\share\\a.lua", L"\\\\server\\share\\a.lua"},
      {"longest path without prefix", L"\\\\?\\" + longest, longest},
      {"one character too long keeps the prefix", L"\\\\?\\" + longest + L"z", L"\\\\?\\" + longest + L"z"},
      {"long network path keeps the prefix", L"\\\\?\\UNC\\server\\share\\" + longTail,
       L"\\\\?\\UNC\\server\\share\\" + longTail},
      {"already an ordinary path", L"C:\\dir\\a.lua", L"C:\\dir\\a.lua"},
      {"volume without a drive letter", L"\\\\?\\Volume{0b1f2c3d-1111-2222-3333-444455556666}\\a.lua", fallback},
      {"device name", L"\\\\.\\PhysicalDrive0", fallback},
      {"network name without a share", L"\\\\?\\UNC\\server", fallback},
      {"network name with an empty server", L"\\\\?\\UNC\\\\share\\a.lua", fallback},
      {"relative path", L"dir\\a.lua", fallback},
      {"nothing", L"", fallback},
  };
  for (const auto& c : cases) EXPECT_EQ(PathFromFinalName(c.finalName, fallback), c.expected) << c.name;
}

// --- What to do after a replace call failed part-way ---

struct RecoveryCase {
  const char* name;
  ReplaceScene scene;
  ReplaceRecovery expected;
};

TEST(DecideReplaceRecovery, PutsTheOriginalBackAndNeverDropsTheOnlyCopy) {
  using enum FileAt;
  const RecoveryCase cases[] = {
      // Windows' own account of where each error leaves the files.
      {"1175 or 1176 with a backup name: both files keep their names",
       {Original, Nothing, NewText},
       ReplaceRecovery::OriginalKept},
      {"1176 without a backup name: the original is gone", {Nothing, Nothing, NewText}, ReplaceRecovery::PlaceNewText},
      {"1177: the original under the backup name", {Nothing, Original, NewText}, ReplaceRecovery::RestoreOriginal},
      // What else may be found.
      {"the swap was made after all", {NewText, Original, Nothing}, ReplaceRecovery::Saved},
      {"the swap was made and the backup is gone", {NewText, Nothing, Nothing}, ReplaceRecovery::Saved},
      {"the original back and no new text left", {Original, Nothing, Nothing}, ReplaceRecovery::OriginalKept},
      {"another file under the name, the original under the backup name",
       {Other, Original, NewText},
       ReplaceRecovery::LeaveAll},
      {"another file under the name, the original gone", {Other, Nothing, NewText}, ReplaceRecovery::LeaveAll},
      {"an unknown file under the backup name, the original gone",
       {Nothing, Other, NewText},
       ReplaceRecovery::PlaceNewText},
      {"the new text under the backup name", {Nothing, NewText, Nothing}, ReplaceRecovery::LeaveAll},
      {"nothing left anywhere", {Nothing, Nothing, Nothing}, ReplaceRecovery::LeaveAll},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideReplaceRecovery(c.scene), c.expected) << c.name;
}

// --- Another program holds the script open ---

struct HeldOpenCase {
  const char* name;
  DWORD share;  // what the other program's handle lets others do
  DWORD expected;
  const std::string* bytesAfter;
};

TEST(SaveFile, AScriptHeldOpenIsSavedWhereverItsSharingAllowsWriting) {
  const HeldOpenCase cases[] = {
      {"shares reading, writing and deleting", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, kSaved, &kNew},
      {"shares reading and writing, not deleting", FILE_SHARE_READ | FILE_SHARE_WRITE, kSaved, &kNew},
      {"shares only reading", FILE_SHARE_READ, ERROR_SHARING_VIOLATION, &kOld},
      {"shares nothing", 0, ERROR_SHARING_VIOLATION, &kOld},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::wstring path = folder.File(L"script.lua");
    WriteFileBytes(path, kOld);
    {
      UniqueFile other = OpenElsewhere(path, c.share);
      ASSERT_TRUE(other) << c.name;
      EXPECT_EQ(WriteFileSafely(path, kNew, kFileBlockSize), c.expected) << c.name;
    }
    EXPECT_EQ(ReadFileString(path), *c.bytesAfter) << c.name;
    EXPECT_EQ(FolderContent(folder.path()), Names{L"script.lua"}) << c.name;
    EXPECT_EQ(OurScratchFilesIn(TemporaryFolder()), Names{}) << c.name;
  }
}

TEST(SaveFile, AScriptWrittenInPlaceIsTheFileTheOtherProgramHolds) {
  TempFolder folder;
  const std::wstring path = folder.File(L"script.lua");
  WriteFileBytes(path, kOld);
  UniqueFile other = OpenElsewhere(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(other);
  ASSERT_EQ(WriteFileSafely(path, kNew, kFileBlockSize), kSaved);
  EXPECT_EQ(ReadThrough(other.get()), kNew);
  // A shorter text cuts the file to its own length.
  const std::string shorter = "x = 1\r\n";
  ASSERT_EQ(WriteFileSafely(path, shorter, kFileBlockSize), kSaved);
  EXPECT_EQ(ReadFileString(path), shorter);
  EXPECT_EQ(ReadThrough(other.get()), shorter);
}

// --- A folder that takes no new files ---

struct SealedFolderCase {
  const char* name;
  bool exists;
  bool readOnly;
  DWORD expected;
  const char* bytesAfter;  // none: no file
};

TEST(SaveFile, AFolderThatTakesNoNewFilesStillLetsItsScriptsBeSaved) {
  const SealedFolderCase cases[] = {
      {"a script that may be written", true, false, kSaved, kNew.c_str()},
      {"a read-only script", true, true, ERROR_ACCESS_DENIED, kOld.c_str()},
      {"a first save", false, false, ERROR_ACCESS_DENIED, nullptr},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::wstring path = folder.File(L"script.lua");
    if (c.exists) WriteFileBytes(path, kOld);
    if (c.readOnly) ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    {
      FolderSeal seal(folder.path());
      if (!seal.sealed()) GTEST_SKIP() << "no folder can be sealed here";
      EXPECT_EQ(WriteFileSafely(path, kNew, kFileBlockSize), c.expected) << c.name;
      if (c.bytesAfter)
        EXPECT_EQ(ReadFileString(path), c.bytesAfter) << c.name;
      else
        EXPECT_FALSE(Exists(path)) << c.name;
      EXPECT_EQ(FolderContent(folder.path()), c.exists ? Names{L"script.lua"} : Names{}) << c.name;
    }
    EXPECT_EQ(OurScratchFilesIn(TemporaryFolder()), Names{}) << c.name;
    if (c.readOnly) ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// --- A write in place that fails half-way ---

// Points the temporary folder of this process elsewhere for a while.
class TemporaryFolderOverride {
 public:
  explicit TemporaryFolderOverride(const std::wstring& folder) {
    wchar_t old[32768] = {};
    hadOld_ = ::GetEnvironmentVariableW(L"TMP", old, 32768) > 0;
    old_ = old;
    ::SetEnvironmentVariableW(L"TMP", folder.c_str());
  }
  ~TemporaryFolderOverride() { ::SetEnvironmentVariableW(L"TMP", hadOld_ ? old_.c_str() : nullptr); }
  TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
  TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

 private:
  std::wstring old_;
  bool hadOld_ = false;
};

enum class OldBytesGo { BesideTheScript, ToTheTemporaryFolder, IntoMemory };

struct HalfWayCase {
  const char* name;
  OldBytesGo aside;
};

TEST(SaveFile, AnInPlaceWriteThatFillsTheVolumeGivesBackTheOldBytesExactly) {
  const HalfWayCase cases[] = {
      {"held open without delete sharing: the old bytes go beside the script", OldBytesGo::BesideTheScript},
      {"in a folder that takes no new files: they go to the temporary folder", OldBytesGo::ToTheTemporaryFolder},
      {"and no temporary folder takes them either: they stay in memory", OldBytesGo::IntoMemory},
  };
  const std::string old = PatternedBytes(100000);
  const std::string tooBig = PatternedBytes(3 * 1024 * 1024 + 5);
  for (const auto& c : cases) {
    FullVolume volume;
    if (!volume.mounted()) GTEST_SKIP() << "no small volume can be mounted here";
    const std::wstring folder = volume.path() + L"\\scripts";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring path = folder + L"\\script.lua";
    WriteFileBytes(path, old);
    TempFolder sealedTemporary;
    {
      UniqueFile other;
      std::unique_ptr<FolderSeal> seal, temporarySeal;
      std::unique_ptr<TemporaryFolderOverride> temporaryFolder;
      if (c.aside == OldBytesGo::BesideTheScript) {
        other = OpenElsewhere(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(other) << c.name;
      } else {
        seal = std::make_unique<FolderSeal>(folder);
        if (!seal->sealed()) GTEST_SKIP() << "no folder can be sealed here";
      }
      if (c.aside == OldBytesGo::IntoMemory) {
        temporarySeal = std::make_unique<FolderSeal>(sealedTemporary.path());
        ASSERT_TRUE(temporarySeal->sealed()) << c.name;
        temporaryFolder = std::make_unique<TemporaryFolderOverride>(sealedTemporary.path());
      }

      EXPECT_EQ(WriteFileSafely(path, tooBig, kFileBlockSize), static_cast<DWORD>(ERROR_DISK_FULL)) << c.name;
      EXPECT_TRUE(SameBytes(ReadFileString(path), old)) << c.name;
    }
    EXPECT_EQ(FolderContent(folder), Names{L"script.lua"}) << c.name;
    EXPECT_EQ(OurScratchFilesIn(TemporaryFolder()), Names{}) << c.name;
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(folder.c_str());
  }
}

// --- A replace call that stops part-way ---

// Puts a stand-in for the system's replace call in place for one test.
class ReplacerOverride {
 public:
  explicit ReplacerOverride(FileReplacer replacer) : previous_(SetFileReplacer(std::move(replacer))) {}
  ~ReplacerOverride() { SetFileReplacer(std::move(previous_)); }
  ReplacerOverride(const ReplacerOverride&) = delete;
  ReplacerOverride& operator=(const ReplacerOverride&) = delete;

 private:
  FileReplacer previous_;
};

bool Fail(DWORD error) {
  ::SetLastError(error);
  return false;
}

bool RealReplace(const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup) {
  return ::ReplaceFileW(replaced.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != FALSE;
}

const std::string kSomeoneElses = "written by another program";

struct FailedReplaceCase {
  const char* name;
  // Arranges the files as the system leaves them, and returns its answer.
  FileReplacer act;
  DWORD expected;
  const std::string* bytesAfter;
  // The content of every other file left in the folder, sorted.
  std::vector<std::string> leftOver;
};

TEST(SaveFile, AReplaceThatStopsPartWayLosesNeitherTheOriginalNorTheNewText) {
  const FailedReplaceCase cases[] = {
      {"1176: both files keep their names",
       [](const std::wstring&, const std::wstring&, const std::wstring&) {
         return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
       },
       ERROR_UNABLE_TO_MOVE_REPLACEMENT,
       &kOld,
       {}},
      {"1177: the original is left under the backup name",
       [](const std::wstring& replaced, const std::wstring&, const std::wstring& backup) {
         ::MoveFileW(replaced.c_str(), backup.c_str());
         return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
       },
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       &kOld,
       {}},
      {"1176 with the original removed, as when no backup name is given",
       [](const std::wstring& replaced, const std::wstring&, const std::wstring&) {
         ::DeleteFileW(replaced.c_str());
         return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
       },
       kSaved,
       &kNew,
       {}},
      {"1175: the original could not be removed",
       [](const std::wstring&, const std::wstring&, const std::wstring&) {
         return Fail(ERROR_UNABLE_TO_REMOVE_REPLACED);
       },
       ERROR_UNABLE_TO_REMOVE_REPLACED,
       &kOld,
       {}},
      {"1177 while another program puts a file under the name",
       [](const std::wstring& replaced, const std::wstring&, const std::wstring& backup) {
         ::MoveFileW(replaced.c_str(), backup.c_str());
         WriteFileBytes(replaced, kSomeoneElses);
         return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
       },
       ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
       &kSomeoneElses,
       {kNew, kOld}},
      {"a failure reported after the swap was made",
       [](const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup) {
         RealReplace(replaced, replacement, backup);
         return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
       },
       kSaved,
       &kNew,
       {}},
      {"the original removed by someone just before",
       [](const std::wstring& replaced, const std::wstring&, const std::wstring&) {
         ::DeleteFileW(replaced.c_str());
         return Fail(ERROR_FILE_NOT_FOUND);
       },
       kSaved,
       &kNew,
       {}},
      {"a sharing violation: the script was opened meanwhile",
       [](const std::wstring&, const std::wstring&, const std::wstring&) { return Fail(ERROR_SHARING_VIOLATION); },
       kSaved,
       &kNew,
       {}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const std::wstring path = folder.File(L"script.lua");
    WriteFileBytes(path, kOld);
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    {
      ReplacerOverride replacer(c.act);
      EXPECT_EQ(WriteFileSafely(path, kNew, kFileBlockSize), c.expected) << c.name;
    }
    EXPECT_EQ(ReadFileString(path), *c.bytesAfter) << c.name;
    if (c.bytesAfter != &kSomeoneElses)
      EXPECT_NE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u) << c.name;
    std::vector<std::string> leftOver;
    for (const auto& name : FolderContent(folder.path()))
      if (name != L"script.lua") leftOver.push_back(ReadFileString(folder.File(name)));
    std::sort(leftOver.begin(), leftOver.end());
    EXPECT_EQ(leftOver, c.leftOver) << c.name;
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

TEST(SaveFile, AScriptOpenedWithoutDeleteSharingDuringTheSaveIsWrittenInPlace) {
  TempFolder folder;
  const std::wstring path = folder.File(L"script.lua");
  WriteFileBytes(path, kOld);
  UniqueFile other;
  ReplacerOverride replacer(
      [&](const std::wstring& replaced, const std::wstring& replacement, const std::wstring& backup) {
        other = OpenElsewhere(replaced, FILE_SHARE_READ | FILE_SHARE_WRITE);
        return RealReplace(replaced, replacement, backup);
      });
  ASSERT_EQ(WriteFileSafely(path, kNew, kFileBlockSize), kSaved);
  ASSERT_TRUE(other);
  EXPECT_EQ(ReadFileString(path), kNew);
  EXPECT_EQ(ReadThrough(other.get()), kNew);
  EXPECT_EQ(OurScratchFilesIn(folder.path()), Names{});
}

// --- Saving through links ---

bool MakeHostSymlink(const std::wstring& link, const std::wstring& target) {
  auto hostLink = HostPathOf(link), hostTarget = HostPathOf(target);
  return hostLink && hostTarget && RunHostShell("ln -s " + ShellQuoted(*hostTarget) + " " + ShellQuoted(*hostLink));
}

void RemoveHostSymlink(const std::wstring& link) {
  if (auto hostLink = HostPathOf(link)) RunHostShell("rm -f " + ShellQuoted(*hostLink));
}

bool IsHostSymlink(const std::wstring& path) {
  auto hostPath = HostPathOf(path);
  return hostPath && RunHostShell("test -L " + ShellQuoted(*hostPath));
}

TEST(SaveFile, ASymbolicLinkStaysALinkAndItsTargetGetsTheText) {
  struct LinkCase {
    const char* name;
    const wchar_t* targetFolder;  // below the test folder, or empty for the same folder
  };
  const LinkCase cases[] = {
      {"target beside the link", L""},
      {"target in another folder", L"real"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::wstring targetFolder = folder.path();
    if (*c.targetFolder) {
      targetFolder = folder.File(c.targetFolder);
      ASSERT_TRUE(::CreateDirectoryW(targetFolder.c_str(), nullptr));
    }
    const std::wstring target = targetFolder + L"\\target.lua", link = folder.File(L"link.lua");
    WriteFileBytes(target, kOld);
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    if (!MakeHostSymlink(link, target)) GTEST_SKIP() << "no symbolic link can be made here";

    ASSERT_EQ(WriteFileSafely(link, kNew, kFileBlockSize), kSaved) << c.name;
    EXPECT_TRUE(IsHostSymlink(link)) << c.name;
    EXPECT_EQ(ReadFileString(target), kNew) << c.name;
    EXPECT_EQ(ReadFileString(link), kNew) << c.name;
    EXPECT_NE(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u) << c.name;
    EXPECT_EQ(OurScratchFilesIn(folder.path()), Names{}) << c.name;
    EXPECT_EQ(OurScratchFilesIn(targetFolder), Names{}) << c.name;
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The folder's own clean-up cannot remove a link whose target it removed first.
    RemoveHostSymlink(link);
  }
}

TEST(SaveFile, EveryHardLinkOfAScriptSeesTheNewText) {
  TempFolder folder;
  const std::wstring path = folder.File(L"script.lua"), other = folder.File(L"other name.lua");
  WriteFileBytes(path, kOld);
  ASSERT_TRUE(::CreateHardLinkW(other.c_str(), path.c_str(), nullptr));
  ASSERT_EQ(WriteFileSafely(path, kNew, kFileBlockSize), kSaved);
  EXPECT_EQ(ReadFileString(path), kNew);
  EXPECT_EQ(ReadFileString(other), kNew);
  EXPECT_EQ(FolderContent(folder.path()), (Names{L"other name.lua", L"script.lua"}));
}

}  // namespace
