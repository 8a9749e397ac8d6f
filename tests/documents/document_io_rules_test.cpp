#include <gtest/gtest.h>

#include <string>

#include "documents/document_io.h"
#include "documents/document_rules.h"
#include "resources/resource_ids.h"

namespace {

struct NameRuleCase {
  const wchar_t* chosen;
  DWORD filterIndex;
  const wchar_t* saved;
};

TEST(SaveAsNameRule, AppendsTheFilterExtensionOnlyWhenTheNameHasNone) {
  const NameRuleCase cases[] = {
      {L"C:\\work\\readme", 1, L"C:\\work\\readme.lua"},
      {L"C:\\work\\readme", 2, L"C:\\work\\readme.lux"},
      {L"C:\\work\\readme", 3, L"C:\\work\\readme.lua"},
      {L"C:\\work\\readme", 0, L"C:\\work\\readme.lua"},
      {L"C:\\work\\readme.txt", 2, L"C:\\work\\readme.txt"},
      {L"C:\\work\\readme.lua", 2, L"C:\\work\\readme.lua"},
      {L"C:\\work\\readme.md", 1, L"C:\\work\\readme.md.lua"},  // only a dot and three characters count
      {L"C:\\work\\notes.lua2", 1, L"C:\\work\\notes.lua2.lua"},
      {L"C:\\work\\x.y.z", 1, L"C:\\work\\x.y.z"},  // ".z" is preceded by a dot four from the end
      {L"a.lu", 1, L"a.lu"},                        // four characters or fewer stay as chosen
      {L"abcd", 2, L"abcd"},
      {L"abcde", 2, L"abcde.lux"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplySaveAsNameRule(c.chosen, c.filterIndex), c.saved) << c.chosen;
}

struct EncryptedCase {
  std::string bytes;
  bool encrypted;
};

TEST(EncryptedScript, OnlyFourOrMoreBytesStartingWithTheMark) {
  const EncryptedCase cases[] = {
      {"", false},        {"D", false},     {"DE", false},      {"DES", false}, {"DES!", true}, {"DES!\x01\x02", true},
      {"des!abc", false}, {"xDES!", false}, {"DES?abc", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsEncryptedScript(c.bytes.data(), c.bytes.size()), c.encrypted) << c.bytes;
}

// What a second instance (or any other process) might send.
struct RequestCase {
  const char* name;
  ULONG_PTR code;
  std::wstring payload;  // the bytes sent, as code units
  DWORD byteCount;       // cbData; may disagree with the payload
  std::optional<std::wstring> path;
};

TEST(OpenRequest, AcceptsOnlyAWellFormedPathOfTheOpenCode) {
  const std::wstring good = std::wstring(L"C:\\s\\a.lua") + L'\0';
  const std::wstring longest = std::wstring(kMaxHandedOverPath, L'x') + L'\0';
  const std::wstring tooLong = std::wstring(kMaxHandedOverPath + 1, L'x') + L'\0';
  const DWORD goodBytes = static_cast<DWORD>(good.size() * 2);
  const RequestCase cases[] = {
      {"good", COPYDATA_OPEN_FILE, good, goodBytes, L"C:\\s\\a.lua"},
      {"relative", COPYDATA_OPEN_FILE, std::wstring(L"a.lua") + L'\0', 12, L"a.lua"},
      {"stops at the first terminator", COPYDATA_OPEN_FILE, std::wstring(L"a\0b\0", 4), 8, L"a"},
      {"wrong code", 4405, good, goodBytes, std::nullopt},
      {"reload code", 0xBEADFEED, good, goodBytes, std::nullopt},
      {"odd byte count", COPYDATA_OPEN_FILE, good, goodBytes - 1, std::nullopt},
      {"no terminator within the bytes", COPYDATA_OPEN_FILE, good, goodBytes - 2, std::nullopt},
      {"empty path", COPYDATA_OPEN_FILE, std::wstring(1, L'\0'), 2, std::nullopt},
      {"no bytes", COPYDATA_OPEN_FILE, good, 0, std::nullopt},
      {"longest path", COPYDATA_OPEN_FILE, longest, static_cast<DWORD>(longest.size() * 2),
       std::wstring(kMaxHandedOverPath, L'x')},
      {"oversize", COPYDATA_OPEN_FILE, tooLong, static_cast<DWORD>(tooLong.size() * 2), std::nullopt},
  };
  for (const auto& c : cases) {
    COPYDATASTRUCT data{c.code, c.byteCount, const_cast<wchar_t*>(c.payload.data())};
    EXPECT_EQ(PathFromOpenRequest(data), c.path) << c.name;
  }
  COPYDATASTRUCT noData{COPYDATA_OPEN_FILE, goodBytes, nullptr};
  EXPECT_EQ(PathFromOpenRequest(noData), std::nullopt);
}

struct Utf16Case {
  const char* name;
  std::string file;
  std::optional<std::string> text;
};

TEST(Utf16SettingsFile, ConvertsTheTextAfterTheMarkUpToTheFirstZero) {
  const Utf16Case cases[] = {
      {"no mark", "[a]\r\nb=1", std::nullopt},
      {"big-endian mark", std::string("\xFE\xFF\0a", 4), std::nullopt},
      {"one byte", "\xFF", std::nullopt},
      {"mark only", "\xFF\xFE", ""},
      {"ascii", std::string("\xFF\xFE[\0a\0]\0\r\0\n\0", 12), "[a]\r\n"},
      {"accented and beyond the BMP", std::string("\xFF\xFE\xE9\0\x3D\xD8\x00\xDE", 8), "\xC3\xA9\xF0\x9F\x98\x80"},
      {"stops at a zero character",
       std::string("\xFF\xFE"
                   "a\0\0\0b\0",
                   8),
       "a"},
      {"odd trailing byte ignored",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8FromUtf16File(c.file), c.text) << c.name;
}

TEST(Utf16SettingsFile, WritesBackWithTheMark) {
  EXPECT_EQ(Utf16FileFromUtf8(""), "\xFF\xFE");
  const std::string text = "[p]\r\nk=\xC3\xA9\xF0\x9F\x98\x80\r\n";
  EXPECT_EQ(Utf8FromUtf16File(Utf16FileFromUtf8(text)), text);
  EXPECT_EQ(Utf16FileFromUtf8("a="), std::string("\xFF\xFE"
                                                 "a\0=\0",
                                                 6));
}

TEST(IniPath, ExactCaseAnywhereInThePath) {
  EXPECT_TRUE(IsIniPath(L"C:\\a\\pro00044.ini"));
  EXPECT_TRUE(IsIniPath(L"C:\\x.ini.bak\\a.lua"));
  EXPECT_FALSE(IsIniPath(L"C:\\a\\PRO.INI"));
  EXPECT_FALSE(IsIniPath(L"C:\\a\\script.lua"));
}

}  // namespace
