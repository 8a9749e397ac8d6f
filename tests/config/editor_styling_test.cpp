#include "config/editor_styling.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ColourCase {
  const wchar_t* value;
  std::optional<COLORREF> expected;
};

class ParseColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ParseColourTest, ReadsThreePiecesRedFirst) {
  EXPECT_EQ(ParseColour(GetParam().value), GetParam().expected)
      << testing::PrintToString(std::wstring(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseColourTest,
    ::testing::Values(ColourCase{L"0,128,0", RGB(0, 128, 0)}, ColourCase{L"208,240,240", RGB(208, 240, 240)},
                      ColourCase{L",1,,2,3,", RGB(1, 2, 3)},  // empty pieces are skipped
                      ColourCase{L"255,0", std::nullopt},     // two pieces
                      ColourCase{L"1,2,3,4", std::nullopt},   // four pieces
                      ColourCase{L"", std::nullopt}, ColourCase{L",,,", std::nullopt},
                      ColourCase{L"300,0,0", RGB(44, 0, 0)},     // low 8 bits
                      ColourCase{L"  7,\t+8, 9", RGB(7, 8, 9)},  // leading white space and signs
                      ColourCase{L"-1,0,0", RGB(255, 0, 0)},
                      ColourCase{L"abc,12x,x", RGB(0, 12, 0)},  // no digits gives 0; stops at the first other
                      ColourCase{L"1 2,3,4", RGB(1, 3, 4)}));

struct MarginCase {
  long long lines;
  int digitWidth;
  int expected;
};

class LineNumberMarginTest : public ::testing::TestWithParam<MarginCase> {};

TEST_P(LineNumberMarginTest, OneDigitWidthPerDigitPlusFour) {
  EXPECT_EQ(LineNumberMarginWidth(GetParam().lines, GetParam().digitWidth), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, LineNumberMarginTest,
                         ::testing::Values(MarginCase{0, 8, 12}, MarginCase{1, 8, 12}, MarginCase{9, 8, 12},
                                           MarginCase{10, 8, 20}, MarginCase{999, 7, 25}, MarginCase{1234, 8, 36},
                                           MarginCase{1000000, 5, 39}));

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The fixed keyword sets as the lexer is to get them, word for word.
constexpr char kExpectedSet0[] =
    "and break do else elseif end false for function if in local nil not or repeat return then true "
    "until while";
constexpr char kExpectedSet1[] =
    "_G _VERSION assert collectgarbage dofile error gcinfo getfenv getmetatable ipairs load loadfile "
    "loadstring module next pairs pcall print rawequal rawget rawset require select setfenv setmetatable "
    "tonumber tostring towstring type unpack xpcall coroutine debug io math os package string table "
    "wstring luacom luacomE global ";
constexpr char kExpectedSet2[] =
    "io.close io.flush io.input io.lines io.open io.output io.popen io.read io.stderr io.stdin io.stdout "
    "io.tmpfile io.type io.write math.abs math.acos math.asin math.atan math.atan2 math.ceil math.cos "
    "math.cosh math.deg math.exp math.floor math.fmod math.frexp math.huge math.ldexp math.log "
    "math.log10 math.max math.min math.mod math.modf math.pi math.pow math.rad math.random "
    "math.randomseed math.sin math.sinh math.sqrt math.tan math.tanh os.clock os.date os.difftime "
    "os.execute os.exit os.getenv os.remove os.rename os.setlocale os.time os.tmpname string.byte "
    "string.char string.dump string.find string.format string.gfind string.gmatch string.gsub string.len "
    "string.lower string.match string.pack string.rep string.reverse string.sub string.unpack "
    "string.upper table.concat table.foreach table.foreachi table.getn table.insert table.maxn "
    "table.remove table.setn table.sort wstring.byte wstring.char wstring.find wstring.format "
    "wstring.gfind wstring.gmatch wstring.gsub wstring.len wstring.lower wstring.lualex wstring.match "
    "wstring.rep wstring.reverse wstring.sub wstring.upper ";

// Set 3 is made of these lists, each word followed by one space, the COM
// bridge's members under both of its table names.
const char* const kCoroutineWords[] = {"coroutine.create", "coroutine.resume", "coroutine.running",
                                       "coroutine.status", "coroutine.wrap",   "coroutine.yield"};
const char* const kDebugWords[] = {"debug.debug",      "debug.getfenv",      "debug.gethook",     "debug.getinfo",
                                   "debug.getlocal",   "debug.getmetatable", "debug.getregistry", "debug.getupvalue",
                                   "debug.setfenv",    "debug.sethook",      "debug.setlocal",    "debug.setmetatable",
                                   "debug.setupvalue", "debug.traceback"};
const char* const kComMemberWords[] = {"CLSIDfromProgID",
                                       "Connect",
                                       "CreateInprocObject",
                                       "CreateLocalObject",
                                       "CreateLuaCOM",
                                       "CreateObject",
                                       "DetectAutomation",
                                       "DumpTypeInfo",
                                       "DumpTypeLib",
                                       "EndLog",
                                       "ExportConstants",
                                       "ExposeObject",
                                       "FillTypeInfo",
                                       "FillTypeLib",
                                       "GetCurrentDirectory",
                                       "GetEnumerator",
                                       "GetIUnknown",
                                       "GetObject",
                                       "GetType",
                                       "GetTypeInfo",
                                       "ImplInterface",
                                       "ImplInterfaceFromTypelib",
                                       "ImportIUnknown",
                                       "LoadTypeLibrary",
                                       "NewControl",
                                       "NewLibrary",
                                       "NewObject",
                                       "ProgIDfromCLSID",
                                       "RegisterObject",
                                       "RevokeObject",
                                       "RoundTrip",
                                       "ShowHelp",
                                       "StartLog",
                                       "StartMessageLoop",
                                       "UnRegisterObject",
                                       "ViewTypeLib",
                                       "_copyFields",
                                       "addConnection",
                                       "config",
                                       "isMember",
                                       "pairs",
                                       "releaseConnection"};
const char* const kPackageWords[] = {"package.config",  "package.cpath", "package.loaded",  "package.loaders",
                                     "package.loadlib", "package.path",  "package.preload", "package.seeall"};

std::vector<std::string> ExpectedSetThreeWords() {
  std::vector<std::string> words(std::begin(kCoroutineWords), std::end(kCoroutineWords));
  words.insert(words.end(), std::begin(kDebugWords), std::end(kDebugWords));
  for (const char* table : {"luacom.", "luacomE."}) {
    for (const char* member : kComMemberWords) words.push_back(std::string(table) + member);
  }
  words.insert(words.end(), std::begin(kPackageWords), std::end(kPackageWords));
  return words;
}

TEST(LuaKeywordSetsTest, SetZeroHasNoTrailingSpaceTheOthersEndWithOne) {
  const auto& sets = LuaKeywordSets();
  EXPECT_TRUE(sets[0].starts_with("and break do "));
  EXPECT_TRUE(sets[0].ends_with(" until while"));
  for (size_t set = 1; set < sets.size(); ++set) {
    EXPECT_TRUE(sets[set].ends_with(' ')) << set;
    EXPECT_EQ(sets[set].find("  "), std::string::npos) << set;
  }
  EXPECT_TRUE(sets[1].ends_with(" luacom luacomE global "));
  EXPECT_TRUE(sets[2].starts_with("io.close io.flush "));
  EXPECT_TRUE(sets[2].ends_with(" wstring.sub wstring.upper "));
}

TEST(LuaKeywordSetsTest, SetThreeOffersTheComMembersUnderBothTableNames) {
  const std::vector<std::string> words = Words(LuaKeywordSets()[3]);
  ASSERT_EQ(words.size(), 6u + 14u + 42u + 42u + 8u);
  EXPECT_EQ(words[0], "coroutine.create");
  EXPECT_EQ(words[5], "coroutine.yield");
  EXPECT_EQ(words[6], "debug.debug");
  EXPECT_EQ(words[19], "debug.traceback");
  for (size_t i = 0; i < 42; ++i) {
    const std::string& plain = words[20 + i];
    const std::string& extended = words[62 + i];
    ASSERT_TRUE(plain.starts_with("luacom.")) << plain;
    ASSERT_TRUE(extended.starts_with("luacomE.")) << extended;
    EXPECT_EQ(plain, std::string("luacom.") + kComMemberWords[i]);
    EXPECT_EQ(extended, std::string("luacomE.") + kComMemberWords[i]);
  }
  EXPECT_EQ(words[20], "luacom.CLSIDfromProgID");
  EXPECT_EQ(words[61], "luacom.releaseConnection");
  EXPECT_EQ(words[104], "package.config");
  EXPECT_EQ(words.back(), "package.seeall");
}

TEST(LuaKeywordSetsTest, SetsHoldExactlyTheirWords) {
  const auto& sets = LuaKeywordSets();
  EXPECT_EQ(sets[0], kExpectedSet0);
  EXPECT_EQ(sets[1], kExpectedSet1);
  EXPECT_EQ(sets[2], kExpectedSet2);
  EXPECT_EQ(Words(sets[3]), ExpectedSetThreeWords());
  std::string setThree;
  for (const std::string& word : ExpectedSetThreeWords()) setThree += word + ' ';
  EXPECT_EQ(sets[3], setThree);
}

}  // namespace
