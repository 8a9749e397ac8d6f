#include "config/settings_encoding.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {

// The rows below name characters of Windows-1252, the ANSI code page the
// tests run under.
class SettingsEncodingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::GetACP() != 1252) GTEST_SKIP() << "written for the ANSI code page 1252, this system has " << ::GetACP();
  }
};

struct HoldCase {
  const wchar_t* text;
  bool held;
};

TEST_F(SettingsEncodingTest, WhatTheAnsiCodePageHolds) {
  const HoldCase cases[] = {
      {L"", true},
      {L"C:\\scripts\\a.lua", true},
      {L"Caf\u00e9 M\u00fcller", true},
      {L"\u20ac 5", true},  // the euro sign has a byte in this code page
      {L"C:\\scripts\\\u03a9mega.lua", false},
      {L"\u65e5\u672c.lua", false},
      {L"\u0100", false},  // would come out as a look-alike A
      {L"\u2200x", false},
      {L"?", true},         // a question mark of its own is no replacement
      {L"a\xd800", false},  // a lone surrogate has no bytes
  };
  for (const HoldCase& c : cases) EXPECT_EQ(AnsiCodePageHolds(c.text), c.held) << static_cast<int>(c.text[0]);
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::wstring text;
};

TEST_F(SettingsEncodingTest, EightBitFilesAreDecodedAsTheyAreMeant) {
  const DecodeCase cases[] = {
      {"empty", "", L""},
      {"ansi", "[Editor]\r\nFontStyle=Caf\xe9\r\n", L"[Editor]\r\nFontStyle=Caf\u00e9\r\n"},
      {"ansi euro", "x=\x80", L"x=\u20ac"},
      {"utf-8 mark dropped", "\xEF\xBB\xBF[Editor]\r\nFontStyle=Caf\xc3\xa9\r\n",
       L"[Editor]\r\nFontStyle=Caf\u00e9\r\n"},
      {"utf-8 mark alone", "\xEF\xBB\xBF", L""},
      {"utf-8 without its mark is ansi", "x=\xc3\xa9", L"x=\u00c3\u00a9"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(DecodeEightBitSettings(c.bytes), c.text) << c.name;
}

TEST_F(SettingsEncodingTest, MarksAndUtf16Bytes) {
  EXPECT_TRUE(StartsWithUtf16Mark("\xFF\xFE"));
  EXPECT_TRUE(StartsWithUtf16Mark(std::string("\xFF\xFE[\0", 4)));
  EXPECT_TRUE(StartsWithUtf16Mark("\xFE\xFF"));
  EXPECT_FALSE(StartsWithUtf16Mark("\xFF"));
  EXPECT_FALSE(StartsWithUtf16Mark("\xEF\xBB\xBF"));
  EXPECT_FALSE(StartsWithUtf16Mark("[Editor]"));
  EXPECT_FALSE(StartsWithUtf16Mark(""));
  EXPECT_EQ(EncodeUtf16Settings(L""), std::string("\xFF\xFE"));
  EXPECT_EQ(EncodeUtf16Settings(L"a\u03a9\u65e5"), std::string("\xFF\xFE"
                                                               "a\0\xa9\x03\xe5\x65",
                                                               8));
}

std::string BytesOf(const std::wstring& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

struct PrepareCase {
  const char* name;
  std::optional<std::string> before;  // none: no file
  const wchar_t* text;
  bool prepared;
  std::optional<std::string> after;
};

TEST_F(SettingsEncodingTest, PreparingTheFile) {
  const std::string ansi = "; mine\r\n[Editor]\r\nFontStyle=Caf\xe9\r\n";
  const std::string ansiAsUtf16 = EncodeUtf16Settings(L"; mine\r\n[Editor]\r\nFontStyle=Caf\u00e9\r\n");
  const std::string utf16 = EncodeUtf16Settings(L"[RecentDocs]\r\nFile1=\u65e5.lua\r\n");
  const PrepareCase cases[] = {
      {"missing file, plain text", std::nullopt, L"RecentDocsFile1C:\\a.lua", true, std::string("\xFF\xFE")},
      {"missing file, wide text", std::nullopt, L"RecentDocsFile1\u03a9.lua", true, std::string("\xFF\xFE")},
      {"ansi file, plain text", ansi, L"EditorTabSize4", true, ansi},
      {"ansi file, text of its code page", ansi, L"EditorFontStyleM\u00fcller", true, ansi},
      {"ansi file, wide text", ansi, L"RecentDocsFile1\u03a9.lua", true, ansiAsUtf16},
      {"empty ansi file, wide text", std::string(), L"x\u03a9", true, std::string("\xFF\xFE")},
      {"utf-16 file, wide text", utf16, L"x\u03a9", true, utf16},
      {"utf-8 marked file, wide text", std::string("\xEF\xBB\xBF[E]\r\nA=\xce\xa9\r\n"), L"x\u03a9", true,
       EncodeUtf16Settings(L"[E]\r\nA=\u03a9\r\n")},
  };
  for (const PrepareCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::wstring path = folder.File(L"ScriptEditor.ini");
    if (c.before) WriteFileBytes(path, *c.before);
    EXPECT_EQ(PrepareSettingsFileFor(path, c.text), c.prepared);
    EXPECT_EQ(BytesOf(path), c.after);
  }
}

TEST_F(SettingsEncodingTest, AFileThatCannotBeReplacedIsLeftAsItWas) {
  TempFolder folder;
  const std::wstring path = folder.File(L"ScriptEditor.ini");
  const std::string ansi = "[Editor]\r\nFontStyle=Caf\xe9\r\n";
  WriteFileBytes(path, ansi);
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(PrepareSettingsFileFor(path, L"x\u03a9"));
  EXPECT_EQ(BytesOf(path), ansi);
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

  // Nothing is left behind beside it either.
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(folder.File(L"*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  std::vector<std::wstring> names;
  do {
    if (found.cFileName != std::wstring(L".") && found.cFileName != std::wstring(L".."))
      names.push_back(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  EXPECT_EQ(names, std::vector<std::wstring>{L"ScriptEditor.ini"});
}

TEST_F(SettingsEncodingTest, AFileInAMissingFolderIsNotCreated) {
  TempFolder folder;
  const std::wstring path = folder.File(L"missing\\ScriptEditor.ini");
  EXPECT_TRUE(PrepareSettingsFileFor(path, L"plain"));  // the profile functions go on as they would
  EXPECT_FALSE(PrepareSettingsFileFor(path, L"x\u03a9"));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
