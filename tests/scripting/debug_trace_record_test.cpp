// Reading a trace record out of the channel's block, which another process
// fills, and the line each kind of record puts in the Output pane.
#include "scripting/debug_trace_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

// A block as the script manager lays it out: the code little-endian, then
// the text's UTF-16LE units; the rest of the block as `fill`.
std::vector<std::byte> Block(uint32_t code, const std::u16string& text, size_t size = kDebugTraceMappingSize,
                             std::byte fill = std::byte{0}) {
  std::vector<std::byte> block(size, fill);
  for (size_t i = 0; i < 4 && i < size; ++i) block[i] = static_cast<std::byte>(code >> (8 * i));
  for (size_t i = 0; i < text.size() && 4 + 2 * i + 1 < size; ++i) {
    block[4 + 2 * i] = static_cast<std::byte>(text[i] & 0xFF);
    block[4 + 2 * i + 1] = static_cast<std::byte>(text[i] >> 8);
  }
  return block;
}

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

struct ParseCase {
  const char* label;
  std::vector<std::byte> block;
  uint32_t code;
  std::wstring text;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.label; }

std::vector<ParseCase> ParseCases() {
  const std::u16string full(kTraceTextUnits, u'a');
  std::vector<std::byte> oddEnd = Block(4100, u"", 9);
  oddEnd[4] = std::byte{'h'};
  oddEnd[6] = std::byte{'i'};
  oddEnd[8] = std::byte{'!'};  // half a unit: left out
  return {
      {"code little-endian, text to its terminator", Block(0x01020304, u"Speak\0junk"), 0x01020304, L"Speak"},
      {"text function entry", Block(4097, u"EventScriptStartup"), 4097, L"EventScriptStartup"},
      {"empty text", Block(4100, u""), 4100, L""},
      // A text that fills the block has no room for a terminator: it ends
      // with the block.
      {"no terminator, the block full of text", Block(4100, full, kDebugTraceMappingSize, std::byte{'a'}), 4100, Wide(full)},
      {"no terminator in garbage", Block(4100, u"", kDebugTraceMappingSize, std::byte{0x41}), 4100,
       std::wstring(kTraceTextUnits, L'\x4141')},
      {"a terminator as the last unit", Block(4100, full.substr(0, kTraceTextUnits - 1)), 4100,
       Wide(full.substr(0, kTraceTextUnits - 1))},
      {"units beyond the basic plane and lone halves kept", Block(4100, u"\xD83D\xDE00 \xDC00 \x00E9"), 4100,
       L"\xD83D\xDE00 \xDC00 \x00E9"},
      {"a shorter block", Block(4102, u"short", 20), 4102, L"short"},
      {"an odd byte at the end", oddEnd, 4100, L"hi"},
      {"too short for a code", std::vector<std::byte>(3, std::byte{0x11}), 0, L""},
      {"a longer block is read to its first 4096 bytes",
       Block(4100, std::u16string(kTraceTextUnits + 10, u'b'), kDebugTraceMappingSize + 20, std::byte{'b'}), 4100,
       std::wstring(kTraceTextUnits, L'b')},
  };
}

class ParseRecordTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseRecordTest, ReadsWithinTheBlock) {
  const ParseCase& c = GetParam();
  const DebugTraceRecord record = ParseDebugTraceRecord(c.block);
  EXPECT_EQ(record.code, c.code);
  EXPECT_EQ(record.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ParseRecordTest, testing::ValuesIn(ParseCases()));

struct LineCase {
  uint32_t code;
  bool tracingOn;
  std::optional<std::wstring> line;
};

// The handling table: entries and exits only with tracing on, the entry's
// line keeping the carriage return of its "\r\n" once the line feed goes;
// both text codes always; every other code never.
const LineCase kLineCases[] = {
    {4097, true, L"Entered function 'Speak'.\r"},
    {4097, false, std::nullopt},
    {4098, true, L"Exited function."},
    {4098, false, std::nullopt},
    {4100, true, L"Speak"},
    {4100, false, L"Speak"},
    {4102, true, L"Speak"},
    {4102, false, L"Speak"},
    {4099, true, std::nullopt},
    {4101, true, std::nullopt},
    {4096, true, std::nullopt},
    {4103, true, std::nullopt},
    {0, true, std::nullopt},
    {0xFFFFFFFF, true, std::nullopt},
};

class TraceLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(TraceLineTest, ShowsWhatItsCodeCallsFor) {
  const LineCase& c = GetParam();
  EXPECT_EQ(TraceRecordLine(DebugTraceRecord{c.code, L"Speak"}, c.tracingOn), c.line);
}

INSTANTIATE_TEST_SUITE_P(Codes, TraceLineTest, testing::ValuesIn(kLineCases));

TEST(TraceLineTest, AFunctionNameIsShownAsItIs) {
  // A name is an argument, never a format: its percent signs stay.
  EXPECT_EQ(TraceRecordLine(DebugTraceRecord{4097, L"%s%d%n"}, true), L"Entered function '%s%d%n'.\r");
}

}  // namespace
