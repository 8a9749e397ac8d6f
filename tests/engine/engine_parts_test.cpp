// The engine's smaller parts: the stub names of the API database, error
// lines, settings, VARIANT arguments and signed copies.
#include <gtest/gtest.h>

#include <array>

#include "engine/engine_harness.h"
#include "engine/engine_settings.h"
#include "engine/error_line.h"
#include "engine/signed_script.h"
#include "engine/stub_names.h"
#include "engine/variant_arguments.h"
#include "support/temp_folder.h"

namespace {
std::span<const uint8_t> Bytes(const std::string& file) {
  return std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

// A container header declaring `declared` payload bytes, then the stream.
std::string FileOfStream(uint32_t declared, const std::string& stream) {
  std::string file = "LZSS";
  for (uint32_t value : {257u, declared}) {
    for (int i = 0; i < 4; ++i) file += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return file + stream;
}
}  // namespace

TEST(StubNamesTest, EveryHeadLineOfTheDatabaseNamesAFunctionInFileOrder) {
  // Packed by the editor's own packer, so the stream holds matches as well as
  // literals; a head tag later in a line still makes the line a head.
  const std::wstring text =
      L"HD|Lib.Write\r\nDS|Writes.\r\nPA|text\r\nPD|The text.\r\nDS|see HD|Foo\r\nCN|Const\r\n"
      L"HD|Lib.Write\r\nHD|Screen:Speak\r\nHD|Last";
  EXPECT_EQ(StubNamesOf(Bytes(ApiDataFileOf(text))),
            (std::vector<std::wstring>{L"Lib.Write", L"Foo", L"Lib.Write", L"Screen:Speak", L"Last"}));
  EXPECT_EQ(StubNamesOf(Bytes(ApiDataFileOf(L"DS|no head\r\nCN|Only"))), std::vector<std::wstring>{});
}

TEST(StubNamesTest, AnUnusableFileGivesNoNames) {
  const std::string good = ApiDataFileOf(L"HD|Lib.Write\r\n");
  ASSERT_EQ(StubNamesOf(Bytes(good)), std::vector<std::wstring>{L"Lib.Write"});
  std::string otherVersion = good;
  otherVersion[4] = 2;
  // A head line as literals, then full-length matches (of the ring's first
  // spaces) enough to decode to more than the engine takes.
  std::string longStream;
  for (std::string_view units : {std::string_view("H\0D\0|\0B\0", 8), std::string_view("i\0g\0\r\0\n\0", 8)}) {
    longStream += '\xFF';
    longStream += units;
  }
  const size_t groups = kLargestApiDataPayload / (8 * 18) + 1;
  for (size_t i = 0; i < groups; ++i) longStream += std::string("\0", 1) + std::string(16, '\x0F');
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"shorter than its header", good.substr(0, 11)},
      {"another mark", "LZSX" + good.substr(4)},
      {"another version", otherVersion},
      {"declaring more than the engine decodes",
       FileOfStream(static_cast<uint32_t>(kLargestApiDataPayload + 2), longStream)},
  };
  for (const Case& c : cases) EXPECT_EQ(StubNamesOf(Bytes(c.file)), std::vector<std::wstring>{}) << c.name;
  // Declaring no more than that, the same stream is decoded.
  EXPECT_EQ(StubNamesOf(Bytes(FileOfStream(static_cast<uint32_t>(kLargestApiDataPayload), longStream))),
            std::vector<std::wstring>{L"Big"});
}

TEST(StubNamesTest, TheFileIsReadOnlyUpToTheEnginesBound) {
  TempFolder folder;
  const std::wstring path = folder.File(L"APIData.dat");
  EXPECT_EQ(ReadStubNames(path), std::vector<std::wstring>{}) << "missing";
  WriteFileBytes(path, ApiDataFileOf(L"HD|Lib.Write\r\nHD|Braille\r\n"));
  EXPECT_EQ(ReadStubNames(path), (std::vector<std::wstring>{L"Lib.Write", L"Braille"}));
  // The same file made larger than the engine reads (the end is never read).
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(file);
  LARGE_INTEGER size{};
  size.QuadPart = static_cast<LONGLONG>(kLargestApiDataFile) + 1;
  ASSERT_TRUE(SetFilePointerEx(file.get(), size, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()));
  file.reset();
  EXPECT_EQ(ReadStubNames(path), std::vector<std::wstring>{});
}

TEST(ErrorLineTest, LuaPositionsAreSplitOffForTheScriptsChunkOnly) {
  struct Case {
    const char* message;
    const char* chunkId;
    int line;  // 0: no position of that chunk
    const char* rest;
  } cases[] = {
      {"C:\\s\\a.lua:12: boom", "C:\\s\\a.lua", 12, "boom"}, {"C:\\s\\a.lua:3:", "C:\\s\\a.lua", 3, ""},
      {"C:\\s\\a.lua:3: ", "C:\\s\\a.lua", 3, ""},           {"C:\\s\\b.lua:12: boom", "C:\\s\\a.lua", 0, ""},
      {"C:\\s\\a.lua: bad header", "C:\\s\\a.lua", 0, ""},   {"C:\\s\\a.lua:x: boom", "C:\\s\\a.lua", 0, ""},
      {"[string \"x\"]:1: inner", "C:\\s\\a.lua", 0, ""},
  };
  for (const Case& c : cases) {
    auto position = SplitChunkPosition(c.message, c.chunkId);
    if (c.line == 0) {
      EXPECT_FALSE(position) << c.message;
    } else {
      ASSERT_TRUE(position) << c.message;
      EXPECT_EQ(position->line, c.line) << c.message;
      EXPECT_EQ(position->message, c.rest) << c.message;
    }
  }
  EXPECT_EQ(FormatErrorLine(L"C:\\s\\a.lua", 7, L"one\r\ntwo\nthree"), L"C:\\s\\a.lua(7): one  two three");
}

TEST(EngineSettingsTest, KeysReadAsTheirKindOrKeepTheirDefaults) {
  EngineSettings defaults = ParseEngineSettings({});
  EXPECT_EQ(defaults.timeLimitSeconds, 10);
  EXPECT_EQ(defaults.memoryLimitMegabytes, 256);
  EXPECT_TRUE(defaults.functionTrace);
  EXPECT_TRUE(defaults.callTrace);
  EXPECT_EQ(defaults.timerFunction, "StartTimer");

  struct Case {
    EngineSettingValues values;
    int timeLimit;
    int memoryLimit;
    bool functionTrace;
    bool callTrace;
  } cases[] = {
      {{L"3", L"64", L"OFF", L"OFF", L""}, 3, 64, false, false},
      {{L" 0 ", L"1", L"ON", L"ON", L""}, 0, 1, true, true},
      {{L"-1", L"0", L"off", L"On", L""}, 10, 256, true, true},
      {{L"ten", L"99999999999", L"", L"", L""}, 10, 256, true, true},
      {{L"86401", L"1048577", L"OFF", L"", L""}, 10, 256, false, true},
  };
  for (const Case& c : cases) {
    EngineSettings settings = ParseEngineSettings(c.values);
    EXPECT_EQ(settings.timeLimitSeconds, c.timeLimit);
    EXPECT_EQ(settings.memoryLimitMegabytes, c.memoryLimit);
    EXPECT_EQ(settings.functionTrace, c.functionTrace);
    EXPECT_EQ(settings.callTrace, c.callTrace);
  }
  EXPECT_EQ(ParseEngineSettings({L"", L"", L"", L"", L"Timers.Start"}).timerFunction, "Timers.Start");
}

TEST(VariantArgumentsTest, NumbersTextAndBooleansBecomeScriptValues) {
  VARIANT number{};
  number.vt = VT_I4;
  number.lVal = -42;
  EXPECT_EQ(ScriptValueOf(number), ScriptValue(-42.0));
  VARIANT yes{}, no{};
  yes.vt = no.vt = VT_BOOL;
  yes.boolVal = VARIANT_TRUE;
  no.boolVal = VARIANT_FALSE;
  EXPECT_EQ(ScriptValueOf(yes), ScriptValue(true));
  EXPECT_EQ(ScriptValueOf(no), ScriptValue(false));
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocStringLen(L"ab\0c", 4);
  EXPECT_EQ(ScriptValueOf(text), ScriptValue(std::string("ab\0c", 4)));
  SysFreeString(text.bstrVal);
  text.bstrVal = nullptr;
  EXPECT_EQ(ScriptValueOf(text), ScriptValue(std::string()));
  VARIANT empty{};
  EXPECT_EQ(ScriptValueOf(empty), ScriptValue(std::monostate{}));
}

TEST(SignedScriptTest, TheSignatureLineHoldsTheVersionsAndTheHashOfTheTextBefore) {
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  struct Case {
    const char* name;
    std::string script;
    std::string body;  // the text the hash covers
    const char* lineEnd;
  } cases[] = {
      {"CR LF text", "print(1)\r\nprint(2)\r\n", "print(1)\r\nprint(2)\r\n", "\r\n"},
      {"no final line end", "print(1)\r\nprint(2)", "print(1)\r\nprint(2)\r\n", "\r\n"},
      {"LF text", "print(1)\n", "print(1)\n", "\n"},
      {"empty", "", "", "\r\n"},
  };
  for (const Case& c : cases) {
    auto text = SignedText(c.script, 3, 14);
    ASSERT_TRUE(text) << c.name;
    std::string expected = c.body + "-- signature: version 3.14, SHA-256 " + *Sha256Hex(c.body) + c.lineEnd;
    EXPECT_EQ(*text, expected) << c.name;
    auto signature = FindSignature(*text);
    ASSERT_TRUE(signature) << c.name;
    EXPECT_EQ(signature->majorVersion, 3u);
    EXPECT_EQ(signature->minorVersion, 14u);
    EXPECT_TRUE(SignatureHolds(*text, *signature)) << c.name;
    // Signing again replaces the line instead of adding a second one.
    auto again = SignedText(*text, 4294967295u, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, c.body + "-- signature: version 4294967295.0, SHA-256 " + *Sha256Hex(c.body) + c.lineEnd);
  }
  std::string edited = *SignedText("print(1)\r\n", 1, 2);
  edited[0] = 'P';
  auto signature = FindSignature(edited);
  ASSERT_TRUE(signature);
  EXPECT_FALSE(SignatureHolds(edited, *signature));
  for (const char* notSigned : {"print(1)", "-- signature: version 1.2, SHA-256 abc\r\n",
                                "-- signature: version 1, SHA-256 ", "-- signature: version 99999999999.1, SHA-256 "}) {
    EXPECT_FALSE(FindSignature(notSigned)) << notSigned;
  }
}
