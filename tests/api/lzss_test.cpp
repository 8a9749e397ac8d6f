#include "api/lzss.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string Decoded(const std::vector<uint8_t>& stream, size_t capacity = 1 << 16) {
  std::vector<uint8_t> out(capacity, 0xCC);
  const size_t n = LzssDecode(stream, out);
  return std::string(out.begin(), out.begin() + static_cast<ptrdiff_t>(n));
}

// The two bytes of a match of the given ring position and length.
std::vector<uint8_t> Match(int position, int length) {
  return Bytes({position & 0xFF, ((position >> 4) & 0xF0) | (length - 3)});
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct StreamCase {
  const char* what;
  std::vector<uint8_t> stream;
  std::string expected;
};

class LzssHandMadeStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(LzssHandMadeStreams, DecodeAsTheSchemeSays) {
  EXPECT_EQ(Decoded(GetParam().stream), GetParam().expected) << GetParam().what;
}

// Ring positions: the first byte is written at 4078; positions 0 to 4077
// start as spaces, 4078 to 4095 as zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Streams, LzssHandMadeStreams,
    ::testing::Values(StreamCase{"eight literals", Join({Bytes({0xFF}), Bytes("ABCDEFGH")}), "ABCDEFGH"},
                      StreamCase{"control bits are read least significant first",
                                 Join({Bytes({0x05}), Bytes("A"), Match(4078, 3), Bytes("B")}), "AAAAB"},
                      StreamCase{"a match one behind the write position repeats the byte just written",
                                 Join({Bytes({0x01}), Bytes("x"), Match(4078, 18)}), std::string(19, 'x')},
                      StreamCase{"a match in the start content of spaces", Join({Bytes({0x00}), Match(0, 5)}), "     "},
                      StreamCase{"a match in the start content of zero bytes", Join({Bytes({0x00}), Match(4090, 4)}),
                                 std::string(4, '\0')},
                      StreamCase{"a match across the ring's end reads what it has just written",
                                 Join({Bytes({0xFF}), Bytes("01234567"), Bytes({0xFF}), Bytes("89ABCDEF"),
                                       Bytes({0x03}), Bytes("GH"), Match(4092, 6)}),
                                 "0123456789ABCDEFGH"
                                 "EFGH"
                                 "EF"},
                      StreamCase{"a control byte with nothing after it",
                                 Join({Bytes({0xFF}), Bytes("abcdefgh"), Bytes({0x00})}), "abcdefgh"},
                      StreamCase{"a match whose second byte is missing",
                                 Join({Bytes({0x01}), Bytes("A"), Bytes({0xEE})}), "A"},
                      StreamCase{"a literal missing after its control byte", Bytes({0x01}), ""},
                      StreamCase{"an empty stream", {}, ""}));

TEST(LzssDecode, AMatchAtTheWritePositionReadsWhatWasWrittenThereARingAgo) {
  // 4096 literals fill the ring once; the write position is back at 4078.
  std::vector<uint8_t> stream;
  std::string expected;
  for (int i = 0; i < 4096; ++i) {
    if (i % 8 == 0) stream.push_back(0xFF);
    const auto byte = static_cast<char>('a' + (i * 7) % 26);
    stream.push_back(static_cast<uint8_t>(byte));
    expected += byte;
  }
  const auto match = Join({Bytes({0x00}), Match(4078, 3)});
  stream.insert(stream.end(), match.begin(), match.end());
  expected += expected.substr(0, 3);
  EXPECT_EQ(Decoded(stream), expected);
}

TEST(LzssDecode, StopsWhenTheOutputIsFull) {
  const auto stream = Join({Bytes({0x01}), Bytes("x"), Match(4078, 18), Bytes("tail")});
  EXPECT_EQ(Decoded(stream, 0), "");
  EXPECT_EQ(Decoded(stream, 1), "x");
  EXPECT_EQ(Decoded(stream, 7), "xxxxxxx");
  // Nothing is written beyond the room given.
  std::vector<uint8_t> out(10, 0xCC);
  EXPECT_EQ(LzssDecode(stream, std::span<uint8_t>(out.data(), 5)), 5u);
  EXPECT_EQ(out[5], 0xCC);
}

struct BoundCase {
  size_t streamBytes;
  size_t bound;
};

class LzssBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(LzssBound, IsWhatTheMostProductiveStreamYields) {
  EXPECT_EQ(LzssDecodedBound(GetParam().streamBytes), GetParam().bound);
}

// A control byte and eight two-byte matches of 18: 144 bytes for every 17.
INSTANTIATE_TEST_SUITE_P(Sizes, LzssBound,
                         ::testing::Values(BoundCase{0, 0}, BoundCase{1, 0}, BoundCase{2, 1}, BoundCase{3, 18},
                                           BoundCase{4, 19}, BoundCase{17, 144}, BoundCase{18, 144}, BoundCase{19, 145},
                                           BoundCase{20, 162}, BoundCase{34, 288}, BoundCase{1700, 14400}));

TEST(LzssDecode, NeverYieldsMoreThanTheBound) {
  std::mt19937 random(17);
  for (int run = 0; run < 300; ++run) {
    std::vector<uint8_t> stream(random() % 200);
    for (auto& b : stream) b = static_cast<uint8_t>(random() % 4 == 0 ? 0 : random());
    std::vector<uint8_t> out(stream.size() * 20 + 20);
    EXPECT_LE(LzssDecode(stream, out), LzssDecodedBound(stream.size()));
  }
  // The bound is reached by a stream of long matches only.
  std::vector<uint8_t> matches;
  for (int group = 0; group < 3; ++group) {
    matches.push_back(0x00);
    for (int i = 0; i < 8; ++i) {
      const auto m = Match(100, 18);
      matches.insert(matches.end(), m.begin(), m.end());
    }
  }
  std::vector<uint8_t> out(1000);
  EXPECT_EQ(LzssDecode(matches, out), LzssDecodedBound(matches.size()));
}

std::vector<uint8_t> RandomText(std::mt19937& random, size_t size, int alphabet) {
  static const std::string words[] = {"Speak", "(", ")", " ", "\r\n", "HD|", "Lib.", "Write", "text", ",", "   "};
  std::vector<uint8_t> text;
  while (text.size() < size) {
    if (random() % 3 == 0) {
      text.push_back(static_cast<uint8_t>(random() % alphabet));
    } else {
      const std::string& word = words[random() % std::size(words)];
      text.insert(text.end(), word.begin(), word.end());
    }
  }
  text.resize(size);
  return text;
}

TEST(LzssEncode, RoundTripsRandomTextsExactly) {
  std::mt19937 random(4242);
  const size_t sizes[] = {0, 1, 2, 3, 17, 18, 19, 4095, 4096, 4097, 9000, 70000};
  for (size_t size : sizes) {
    for (int alphabet : {2, 27, 256}) {
      const std::vector<uint8_t> text = RandomText(random, size, alphabet);
      const std::vector<uint8_t> stream = LzssEncode(text);
      std::vector<uint8_t> back(text.size() + 64, 0xCC);
      const size_t n = LzssDecode(stream, back);
      back.resize(n);
      EXPECT_EQ(back, text) << "size " << size << ", alphabet " << alphabet;
    }
  }
}

TEST(LzssEncode, CompressesRepetitiveText) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "HD|Lib.Function" + std::to_string(i % 10) + "\r\n";
  const std::vector<uint8_t> stream = LzssEncode(Bytes(text));
  EXPECT_LT(stream.size(), text.size() / 4);
}

}  // namespace
