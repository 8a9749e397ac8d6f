#include "api/api_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring Field(const OptionalText& text) { return text ? L"\"" + *text + L"\"" : L"-"; }

// A function as one line: name, description, prototype, return, then its
// parameters (name, description, possible values) in list order.
std::wstring Describe(const UserData& f) {
  std::wstring line = Field(f.name) + L" " + Field(f.description) + L" " + Field(f.prototype) + L" " +
                      Field(f.returnDescription) + L" #" + std::to_wstring(f.parameterCount) +
                      (f.isUserDefined ? L" user" : L"");
  for (const Parameter* p = f.FirstParameter(); p; p = p->Next())
    line += L" [" + Field(p->name) + L" " + Field(p->description) + L" " + Field(p->possibleValues) + L"]";
  return line;
}

// The functions newest first, as the list holds them.
std::vector<std::wstring> Functions(const ApiDatabase& db) {
  std::vector<std::wstring> lines;
  for (const UserData* f = db.FirstFunction(); f; f = f->Next()) lines.push_back(Describe(*f));
  return lines;
}

std::vector<std::wstring> Constants(const ApiDatabase& db) {
  std::vector<std::wstring> lines;
  for (const Constant* c = db.FirstConstant(); c; c = c->Next())
    lines.push_back(Field(c->name) + L" " + Field(c->description));
  return lines;
}

struct ParseCase {
  const char* what;
  std::wstring text;
  std::vector<std::wstring> functions;  // newest first
  std::vector<std::wstring> constants;
};

class ParseApiTextCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseApiTextCases, GiveTheRecords) {
  ApiDatabase db;
  db.apiText = GetParam().text;
  ParseApiText(db);
  EXPECT_EQ(Functions(db), GetParam().functions) << GetParam().what;
  EXPECT_EQ(Constants(db), GetParam().constants) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseApiTextCases,
    ::testing::Values(
        ParseCase{"a typical function",
                  L"HD|Lib.Write\r\nDS|Writes.\r\nPT|Lib.Write(text, mode)\r\nPA|text\r\nPD|What to write\r\n"
                  L"PP|\r\nPA|mode\r\nPD|How\r\nPP|1,2,3\r\nRD|Nothing.\r\n",
                  {L"\"Lib.Write\" \"Writes.\" \"Lib.Write(text, mode)\" \"Nothing.\" #2 "
                   L"[\"text\" \"What to write\" \"\"] [\"mode\" \"How\" \"1,2,3\"]"},
                  {}},
        ParseCase{"functions newest first, never merged",
                  L"HD|Foo\r\nPT|Foo(a)\r\nHD|Foo\r\nPT|Foo(b)\r\n",
                  {L"\"Foo\" - \"Foo(b)\" - #0", L"\"Foo\" - \"Foo(a)\" - #0"},
                  {}},
        ParseCase{"HD is tested before DS", L"DS|see HD|Foo\r\n", {L"\"Foo\" - - - #0"}, {}},
        ParseCase{"text before the tag is ignored; the value runs to the line end",
                  L"HD|F\r\n  note DS|a | b\r\n",
                  {L"\"F\" \"a | b\" - - #0"},
                  {}},
        ParseCase{"the first occurrence of the winning tag gives the value",
                  L"HD|F\r\nPT|x PT|y\r\n",
                  {L"\"F\" - \"x PT|y\" - #0"},
                  {}},
        ParseCase{"a line without a tag is ignored", L"HD|F\r\nnothing here\r\nDS|d\r\n", {L"\"F\" \"d\" - - #0"}, {}},
        ParseCase{"DS before the first HD is ignored", L"DS|early\r\nHD|F\r\n", {L"\"F\" - - - #0"}, {}},
        ParseCase{"PD and PP before the function's first PA are ignored",
                  L"HD|F\r\nPA|a\r\nHD|G\r\nPD|lost\r\nPP|lost\r\nPA|b\r\nPD|kept\r\n",
                  {L"\"G\" - - - #1 [\"b\" \"kept\" -]", L"\"F\" - - - #1 [\"a\" - -]"},
                  {}},
        ParseCase{"a value given twice keeps the last", L"HD|F\r\nDS|one\r\nDS|two\r\n", {L"\"F\" \"two\" - - #0"}, {}},
        ParseCase{
            "constants in file order", L"CN|B\r\nCD|bee\r\nCN|A\r\nCD|ay\r\n", {}, {L"\"B\" \"bee\"", L"\"A\" \"ay\""}},
        ParseCase{"a second CN of a name is dropped with its CD lines",
                  L"CN|A\r\nCD|first\r\nCN|A\r\nCD|second\r\nCD|third\r\n",
                  {},
                  {L"\"A\" \"first\""}},
        ParseCase{"CN without a name gives no constant and its CD is ignored",
                  L"CN|A\r\nCN|\r\nCD|lost\r\n",
                  {},
                  {L"\"A\" -"}},
        ParseCase{"CD before any CN is ignored", L"CD|lost\r\nCN|A\r\n", {}, {L"\"A\" -"}},
        ParseCase{"after a dropped constant the next one takes descriptions again",
                  L"CN|A\r\nCN|A\r\nCN|B\r\nCD|bee\r\n",
                  {},
                  {L"\"A\" -", L"\"B\" \"bee\""}},
        ParseCase{"a last line without CR LF is read", L"HD|F\r\nDS|end", {L"\"F\" \"end\" - - #0"}, {}},
        ParseCase{"the unit after a CR is skipped whatever it is",
                  L"HD|F\rXHD|G\r\n",
                  {L"\"G\" - - - #0", L"\"F\" - - - #0"},
                  {}},
        ParseCase{"a text ending in a lone CR", L"HD|F\r", {L"\"F\" - - - #0"}, {}},
        ParseCase{"LF alone does not end a line", L"HD|F\nDS|x\r\n", {L"\"F\nDS|x\" - - - #0"}, {}},
        ParseCase{"an empty text", L"", {}, {}}));

TEST(ParseApiText, ReportsTheLinesItPassesOver) {
  ApiDatabase db;
  std::vector<std::pair<size_t, IgnoredLine>> ignored;
  ParseApiTextInto(db, L"DS|x\r\nHD|F\r\nPD|y\r\nplain\r\nCD|z\r\nCN|A\r\nCN|A\r\nCD|w\r\nCN|\r\n",
                   [&](size_t line, IgnoredLine why) { ignored.emplace_back(line, why); });
  const std::vector<std::pair<size_t, IgnoredLine>> expected = {{1, IgnoredLine::NoFunction},
                                                                {3, IgnoredLine::NoParameter},
                                                                {4, IgnoredLine::NoTag},
                                                                {5, IgnoredLine::NoConstant},
                                                                {7, IgnoredLine::DuplicateConstant},
                                                                {8, IgnoredLine::DescriptionOfDroppedConstant},
                                                                {9, IgnoredLine::EmptyConstant}};
  EXPECT_EQ(ignored, expected);
}

struct UserCase {
  const char* what;
  std::string file;
  std::vector<std::wstring> functions;  // newest (last line) first
};

class UserFunctionCases : public ::testing::TestWithParam<UserCase> {};

TEST_P(UserFunctionCases, GiveOneRecordALine) {
  ApiDatabase db;
  ParseUserFunctions(db, GetParam().file);
  EXPECT_EQ(Functions(db), GetParam().functions) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UserFunctionCases,
    ::testing::Values(
        UserCase{"the blank after a comma stays part of the name",
                 "Beep(freq, ms)\r\n",
                 {L"\"Beep\" - \"Beep(freq, ms)\" - #2 user [\"freq\" - -] [\" ms\" - -]"}},
        UserCase{"no parenthesis", "Foo\r\n", {L"\"Foo\" - \"Foo\" - #0 user"}},
        UserCase{"empty parentheses", "Foo()\r\n", {L"\"Foo\" - \"Foo()\" - #0 user"}},
        UserCase{"empty pieces are skipped",
                 "Foo(a,,b)\r\n",
                 {L"\"Foo\" - \"Foo(a,,b)\" - #2 user [\"a\" - -] [\"b\" - -]"}},
        UserCase{"leading and trailing commas", "Foo(,a,)\r\n", {L"\"Foo\" - \"Foo(,a,)\" - #1 user [\"a\" - -]"}},
        UserCase{
            "no closing parenthesis", "Foo(a, b\r\n", {L"\"Foo\" - \"Foo(a, b\" - #2 user [\"a\" - -] [\" b\" - -]"}},
        UserCase{"only a last closing parenthesis is removed",
                 "Foo(a) \r\n",
                 {L"\"Foo\" - \"Foo(a) \" - #1 user [\"a) \" - -]"}},
        UserCase{"an empty line gives an empty record",
                 "\r\nFoo\r\n",
                 {L"\"Foo\" - \"Foo\" - #0 user", L"\"\" - \"\" - #0 user"}},
        UserCase{
            "a last line without CR LF is read", "A\r\nB", {L"\"B\" - \"B\" - #0 user", L"\"A\" - \"A\" - #0 user"}},
        UserCase{"an empty file adds nothing", "", {}}));

TEST(BuildKeywordList, ListsTheNamesInLoadOrderEachFollowedByASpace) {
  ApiDatabase db;
  BuildKeywordList(db);
  EXPECT_EQ(db.keywordList, std::string());  // empty, not absent

  db.apiText = L"HD|Lib.Write\r\nHD|Lib.Read\r\nHD|Lib.Write\r\n";
  ParseApiText(db);
  ParseUserFunctions(db, "Mine(a)\r\nOther\r\n");
  BuildKeywordList(db);
  EXPECT_EQ(db.keywordList, std::string("Lib.Write Lib.Read Lib.Write Mine Other "));
}

TEST(FindPrototype, GivesTheNewestRecordOfTheExactNameThatHasOne) {
  ApiDatabase db;
  db.apiText =
      L"HD|Foo\r\nPT|Foo(a)\r\nHD|Foo\r\nPT|Foo(b)\r\nHD|Bar\r\nPT|Bar()\r\nHD|Bar\r\nHD|Beep\r\nPT|Beep(x)\r\n";
  ParseApiText(db);
  ParseUserFunctions(db, "Beep(freq, ms)\r\n");
  struct Case {
    const char* word;
    const wchar_t* prototype;  // null: none
  } cases[] = {
      {"Foo", L"Foo(b)"},           // the second record
      {"Bar", L"Bar()"},            // the newest Bar has no prototype
      {"Beep", L"Beep(freq, ms)"},  // the user's own line wins
      {"foo", nullptr},             // letter case counts
      {"Fo", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::wstring* found = FindPrototype(db, c.word);
    if (c.prototype) {
      ASSERT_NE(found, nullptr) << c.word;
      EXPECT_EQ(*found, c.prototype) << c.word;
    } else {
      EXPECT_EQ(found, nullptr) << c.word;
    }
  }
  EXPECT_TRUE(ConstantExists(db, L"") == false);
}

TEST(ReleaseApiDatabase, EmptiesEverything) {
  ApiDatabase db;
  db.apiText = L"HD|F\r\nPA|a\r\nPA|b\r\nCN|C\r\n";
  ParseApiText(db);
  BuildKeywordList(db);
  ReleaseApiDatabase(db);
  EXPECT_EQ(db.functions, nullptr);
  EXPECT_EQ(db.constants, nullptr);
  EXPECT_FALSE(db.apiText);
  EXPECT_FALSE(db.keywordList);
}

}  // namespace
