// Malformed database files of every kind are read without a fault: random
// bytes as "APIData.dat", random soups of tags as its text, random bytes as
// "APIUser.txt". Each case must load, and the records it gives must hold
// together.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "api/api_data_file.h"
#include "api/api_database.h"
#include "api/lzss.h"

namespace {

// What must hold for any database, however it was read.
void ExpectConsistent(const ApiDatabase& db) {
  for (const UserData* f = db.FirstFunction(); f; f = f->Next()) {
    int count = 0;
    for (const Parameter* p = f->FirstParameter(); p; p = p->Next()) ++count;
    ASSERT_EQ(count, f->parameterCount);
    if (f->Next()) ASSERT_EQ(f->Next()->Previous(), f);
  }
  std::set<std::wstring> names;
  for (const Constant* c = db.FirstConstant(); c; c = c->Next()) {
    ASSERT_TRUE(c->name);
    ASSERT_FALSE(c->name->empty());
    ASSERT_TRUE(names.insert(*c->name).second) << "duplicate constant";
  }
}

std::wstring TagSoup(std::mt19937& random) {
  static const wchar_t* pieces[] = {L"HD|",  L"DS|", L"PT|", L"PA|", L"PD|", L"PP|", L"RD|", L"CN|", L"CD|",
                                    L"\r\n", L"\r",  L"\n",  L"|",   L"H",   L"D",   L"C",   L"N",   L"x",
                                    L"Lib.", L",",   L"*",   L"(",   L")",   L" ",   L"\0"};
  std::wstring text;
  const size_t count = random() % 60;
  for (size_t i = 0; i < count; ++i) {
    const size_t which = random() % std::size(pieces);
    if (which == std::size(pieces) - 1) {
      text += L'\0';
    } else {
      text += pieces[which];
    }
    if (random() % 8 == 0) text += static_cast<wchar_t>(random() % 0x10000);
  }
  return text;
}

TEST(ApiFuzz, RandomFilesDecodeWithoutFault) {
  std::mt19937 random(20240601);
  for (int run = 0; run < 3000; ++run) {
    std::vector<uint8_t> file(random() % 64);
    for (auto& b : file) b = static_cast<uint8_t>(random());
    // Half of them carry a valid header, so the stream itself is exercised.
    if (run % 2 == 0) {
      const uint32_t size = run % 4 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random() % 5000);
      std::vector<uint8_t> header = {'L', 'Z', 'S', 'S', 1, 1, 0, 0};
      for (int shift = 0; shift < 32; shift += 8) header.push_back(static_cast<uint8_t>(size >> shift));
      file.insert(file.begin(), header.begin(), header.end());
    }
    std::optional<std::wstring> text = DecodeApiText(file);
    if (text) {
      ASSERT_LE(text->size() * 2, LzssDecodedBound(file.size()));
      ApiDatabase db;
      db.apiText = std::move(text);
      ParseApiText(db);
      BuildKeywordList(db);
      ExpectConsistent(db);
    }
  }
}

TEST(ApiFuzz, RandomTagSoupParsesWithoutFault) {
  std::mt19937 random(77);
  for (int run = 0; run < 3000; ++run) {
    ApiDatabase db;
    const std::wstring soup = TagSoup(random);
    size_t reported = 0;
    ParseApiTextInto(db, soup, [&](size_t line, IgnoredLine) {
      ASSERT_GE(line, 1u);
      ++reported;
    });
    ExpectConsistent(db);
    // The same soup packed and read back as a file gives the same records.
    std::vector<uint8_t> payload;
    for (wchar_t c : soup) {
      payload.push_back(static_cast<uint8_t>(c));
      payload.push_back(static_cast<uint8_t>(c >> 8));
    }
    ApiDatabase packed;
    packed.apiText = DecodeApiText(PackApiData(payload));
    ASSERT_TRUE(packed.apiText);
    EXPECT_EQ(*packed.apiText, soup.substr(0, soup.find(L'\0')));
    ParseApiText(packed);
    ExpectConsistent(packed);
  }
}

TEST(ApiFuzz, RandomUserFilesParseWithoutFault) {
  std::mt19937 random(5);
  const char alphabet[] = "ab(),\r\n \t\0\xE9";
  for (int run = 0; run < 3000; ++run) {
    std::string bytes(random() % 40, ' ');
    for (char& c : bytes) c = run % 3 == 0 ? static_cast<char>(random()) : alphabet[random() % (sizeof alphabet - 1)];
    ApiDatabase db;
    ParseUserFunctions(db, bytes);
    BuildKeywordList(db);
    ExpectConsistent(db);
    for (const UserData* f = db.FirstFunction(); f; f = f->Next()) ASSERT_EQ(f->isUserDefined, 1);
  }
}

}  // namespace
