#include "api/api_data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/api_database.h"
#include "api/lzss.h"

namespace {

std::vector<uint8_t> Header(const char* magic, uint32_t version, uint32_t size) {
  std::vector<uint8_t> file(magic, magic + 4);
  for (uint32_t value : {version, size}) {
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(value >> shift));
  }
  return file;
}

std::vector<uint8_t> Utf16(std::wstring_view text) {
  std::vector<uint8_t> bytes;
  for (wchar_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

std::vector<uint8_t> WithStream(std::vector<uint8_t> header, const std::vector<uint8_t>& payload) {
  const std::vector<uint8_t> stream = LzssEncode(payload);
  header.insert(header.end(), stream.begin(), stream.end());
  return header;
}

std::vector<uint8_t> WithoutLastByte(std::vector<uint8_t> bytes) {
  bytes.pop_back();
  return bytes;
}

struct HeaderCase {
  const char* what;
  std::vector<uint8_t> file;
  bool usable;
};

class ApiDataHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ApiDataHeader, DecidesWhetherTheFileIsUsable) {
  EXPECT_EQ(DecodeApiText(GetParam().file).has_value(), GetParam().usable) << GetParam().what;
}

const std::vector<uint8_t> kPayload = Utf16(L"HD|Foo\r\n");

INSTANTIATE_TEST_SUITE_P(
    Files, ApiDataHeader,
    ::testing::Values(HeaderCase{"version 257", WithStream(Header("LZSS", 257, 16), kPayload), true},
                      HeaderCase{"version 256", WithStream(Header("LZSS", 256, 16), kPayload), false},
                      HeaderCase{"version 258", WithStream(Header("LZSS", 258, 16), kPayload), false},
                      HeaderCase{"another magic", WithStream(Header("LZSX", 257, 16), kPayload), false},
                      HeaderCase{"magic in lower case", WithStream(Header("lzss", 257, 16), kPayload), false},
                      HeaderCase{"a header without a stream", Header("LZSS", 257, 0), true},
                      HeaderCase{"eleven bytes", WithoutLastByte(Header("LZSS", 257, 0)), false},
                      HeaderCase{"empty", {}, false},
                      HeaderCase{"a size beyond any database", WithStream(Header("LZSS", 257, 0xFFFFFFFF), kPayload),
                                 false}));

TEST(ApiDataFile, TheDeclaredSizeIsBoundedByWhatTheStreamCanYield) {
  // A few bytes that claim a payload of a hundred megabytes are given room
  // for what those bytes can decode to, not for the claim.
  std::vector<uint8_t> file = Header("LZSS", 257, 100u * 1024 * 1024);
  for (int b : {0xFF, int{'A'}, 0, int{'B'}, 0}) file.push_back(static_cast<uint8_t>(b));
  const auto room = ApiPayloadRoom(file);
  ASSERT_TRUE(room);
  EXPECT_EQ(*room, LzssDecodedBound(5));
  EXPECT_EQ(DecodeApiText(file), std::wstring(L"AB"));
}

TEST(ApiDataFile, APayloadShorterThanDeclaredEndsWhereTheStreamEnds) {
  const auto file = WithStream(Header("LZSS", 257, 1000), Utf16(L"HD|Foo"));
  EXPECT_EQ(DecodeApiText(file), std::wstring(L"HD|Foo"));
}

TEST(ApiDataFile, TheTextEndsAtTheFirstZeroUnitOrAtTheDeclaredSize) {
  EXPECT_EQ(DecodeApiText(WithStream(Header("LZSS", 257, 8), Utf16(std::wstring(L"AB\0CD", 5)))), std::wstring(L"AB"));
  // The declared size cuts the stream's longer output.
  EXPECT_EQ(DecodeApiText(WithStream(Header("LZSS", 257, 6), Utf16(L"ABCDEF"))), std::wstring(L"ABC"));
}

TEST(ApiDataFile, AnOddSizedPayloadKeepsItsLastByteAsAUnitOfItsOwn) {
  // Seven bytes: three whole units and the low byte of a fourth, whose high
  // byte comes from the terminator.
  const auto file = WithStream(Header("LZSS", 257, 7), Utf16(L"ABCD"));
  EXPECT_EQ(DecodeApiText(file), std::wstring(L"ABCD"));
}

TEST(ApiDataFile, PackAndUnpackRoundTrip) {
  const std::vector<uint8_t> payload = Utf16(L"HD|Lib.Write\r\nDS|Writes a text.\r\nPT|Lib.Write(text)\r\n");
  const std::vector<uint8_t> file = PackApiData(payload);
  ASSERT_GE(file.size(), kApiDataHeaderSize);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 12), Header("LZSS", 257, payload.size()));
  EXPECT_EQ(UnpackApiData(file), payload);
}

}  // namespace
