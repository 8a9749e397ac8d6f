// The engine's smaller parts: the API data reader, error lines, settings,
// VARIANT arguments and signed copies.
#include <gtest/gtest.h>

#include <array>

#include "engine/api_data_reader.h"
#include "engine/engine_harness.h"
#include "engine/engine_settings.h"
#include "engine/error_line.h"
#include "engine/signed_script.h"
#include "engine/variant_arguments.h"

namespace {
std::string Decode(std::vector<uint8_t> input, size_t outputSize) {
  std::string output(outputSize, '\0');
  size_t written = LzssDecode(input, std::span(reinterpret_cast<uint8_t*>(output.data()), output.size()));
  output.resize(written);
  return output;
}
}  // namespace

TEST(ApiDataReaderTest, LzssDecodesLiteralsAndMatchesOfTheRing) {
  struct Case {
    const char* name;
    std::vector<uint8_t> input;
    size_t size;
    std::string output;
  } cases[] = {
      {"literals", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i'}, 20, "abcdefghi"},
      // The ring starts as spaces: a match at position 0 of length 3.
      {"match in the first spaces", {0x00, 0x00, 0x00}, 20, "   "},
      // Write position 4078 holds 'x'; a match from there of 18 repeats it.
      {"match one behind the write position", {0x01, 'x', 0xEE, 0xFF}, 30, "x" + std::string(18, 'x')},
      {"match cut off after its first byte", {0x01, 'x', 0xEE}, 30, "x"},
      {"control byte with nothing after it", {0xFF}, 30, ""},
      {"output full", {0xFF, 'a', 'b', 'c', 'd'}, 2, "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.input, c.size), c.output) << c.name;
}

TEST(ApiDataReaderTest, TheContainerIsCheckedAndTheHeadLinesNameTheFunctions) {
  std::wstring text = L"HD|Lib.Write\r\nDS|Writes.\r\nPA|text\r\nDS|see HD|Foo\r\nCN|Const\r\nHD|Last";
  auto decoded = DecodeApiData(ApiDataFileOf(text));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, text);
  EXPECT_EQ(ApiFunctionNames(*decoded), (std::vector<std::wstring>{L"Lib.Write", L"Foo", L"Last"}));

  for (uint32_t version : {256u, 258u}) {
    std::string file = ApiDataFileOf(text);
    file[4] = static_cast<char>(version & 0xFF);
    file[5] = static_cast<char>(version >> 8);
    EXPECT_FALSE(DecodeApiData(file)) << version;
  }
  EXPECT_FALSE(DecodeApiData("LZSS\x01\x01"));
  EXPECT_FALSE(DecodeApiData(std::string("LZSX") + ApiDataFileOf(text).substr(4)));
  // A declared size beyond any real file is refused rather than allocated.
  std::string huge = ApiDataFileOf(text);
  huge[11] = '\x7F';
  EXPECT_FALSE(DecodeApiData(huge));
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
