#include "base/text_format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// One row: a format, its arguments and the text printf gives for them (none
// where the formatter must refuse).
struct WideCase {
  const wchar_t* format;
  std::vector<FormatArg> args;
  std::optional<std::wstring> expected;
};

std::string Describe(const wchar_t* format) {
  std::string out;
  for (const wchar_t* p = format; *p; ++p) out.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
  return out;
}

void CheckWide(const std::vector<WideCase>& cases) {
  for (const WideCase& c : cases) {
    EXPECT_EQ(FormatWideArgs(c.format, c.args), c.expected) << Describe(c.format);
  }
}

FormatArg W(const wchar_t* text) { return std::wstring_view(text); }
FormatArg A(const char* text) { return std::string_view(text); }
FormatArg N(long long value) { return value; }

TEST(FormatWide, FillsPlaceholdersInOrder) {
  EXPECT_EQ(FormatWide(L"%d %s", 3, L"name.lua"), L"3 name.lua");
  EXPECT_EQ(FormatWide(L"Ln %d", 12), L"Ln 12");
  EXPECT_EQ(FormatWide(L"Open Document '%S'", std::string_view("inc.lua")), L"Open Document 'inc.lua'");
  EXPECT_EQ(FormatWide(L"100%%"), L"100%");
}

TEST(FormatWide, DecimalConversions) {
  CheckWide({
      {L"%d", {N(0)}, L"0"},
      {L"%d", {N(-42)}, L"-42"},
      {L"%i", {N(42)}, L"42"},
      {L"%ld", {N(123456)}, L"123456"},
      {L"%li", {N(-7)}, L"-7"},
      {L"%lld", {N(-9000000000LL)}, L"-9000000000"},
      {L"%I64d", {N(9000000000LL)}, L"9000000000"},
      {L"%I32d", {N(-5)}, L"-5"},
      {L"%zd", {N(-3)}, L"-3"},
      {L"%jd", {N(4)}, L"4"},
      {L"%td", {N(5)}, L"5"},
      {L"%u", {N(42)}, L"42"},
      {L"%lu", {N(4000000000LL)}, L"4000000000"},
      {L"%llu", {N(-1)}, L"18446744073709551615"},
      {L"%zu", {N(-1)}, L"18446744073709551615"},
      {L"%I64u", {N(-1)}, L"18446744073709551615"},
      {L"%d", {N(-9223372036854775807LL - 1)}, L"0"},  // read as an int: its low 32 bits are 0
      {L"%lld", {N(-9223372036854775807LL - 1)}, L"-9223372036854775808"},
  });
}

TEST(FormatWide, NumbersAreReadAsTheTypeTheirLengthNames) {
  CheckWide({
      {L"%u", {N(-1)}, L"4294967295"},
      {L"%d", {N(4294967295LL)}, L"-1"},
      {L"%d", {N(2147483648LL)}, L"-2147483648"},
      {L"%ld", {N(4294967295LL)}, L"-1"},  // long is 32 bits on Windows
      {L"%lu", {N(-1)}, L"4294967295"},
      {L"%hd", {N(65535)}, L"-1"},
      {L"%hu", {N(-1)}, L"65535"},
      {L"%hd", {N(32768)}, L"-32768"},
      {L"%hhd", {N(255)}, L"-1"},
      {L"%hhu", {N(-1)}, L"255"},
      {L"%hhx", {N(0x1234)}, L"34"},
      {L"%x", {N(-1)}, L"ffffffff"},
      {L"%llx", {N(-1)}, L"ffffffffffffffff"},
      {L"%I64X", {N(0x0123456789ABCDEFLL)}, L"123456789ABCDEF"},
      {L"%I32x", {N(0x1FFFFFFFFLL)}, L"ffffffff"},
  });
}

TEST(FormatWide, HexadecimalAndOctal) {
  CheckWide({
      {L"%x", {N(255)}, L"ff"},
      {L"%X", {N(255)}, L"FF"},
      {L"%o", {N(8)}, L"10"},
      {L"%o", {N(0)}, L"0"},
      {L"%#x", {N(255)}, L"0xff"},
      {L"%#X", {N(255)}, L"0XFF"},
      {L"%#x", {N(0)}, L"0"},  // no prefix for zero
      {L"%#o", {N(8)}, L"010"},
      {L"%#o", {N(0)}, L"0"},
      {L"%#.3o", {N(8)}, L"010"},  // already starts with 0
      {L"%#.0o", {N(0)}, L"0"},
      {L"%lx", {N(0xDEADBEEFLL)}, L"deadbeef"},
  });
}

TEST(FormatWide, FlagsWidthAndPrecisionOfNumbers) {
  CheckWide({
      {L"%5d", {N(42)}, L"   42"},
      {L"%-5d|", {N(42)}, L"42   |"},
      {L"%05d", {N(42)}, L"00042"},
      {L"%05d", {N(-42)}, L"-0042"},
      {L"%-05d|", {N(42)}, L"42   |"},  // "-" wins over "0"
      {L"%+d", {N(42)}, L"+42"},
      {L"%+d", {N(-42)}, L"-42"},
      {L"% d", {N(42)}, L" 42"},
      {L"%+ d", {N(42)}, L"+42"},  // "+" wins over space
      {L"%+u", {N(42)}, L"42"},    // no sign on an unsigned conversion
      {L"% x", {N(42)}, L"2a"},
      {L"%.3d", {N(7)}, L"007"},
      {L"%.3d", {N(-7)}, L"-007"},
      {L"%8.3d", {N(7)}, L"     007"},
      {L"%08.3d", {N(7)}, L"     007"},  // a precision turns "0" off
      {L"%.0d", {N(0)}, L""},
      {L"%5.0d|", {N(0)}, L"     |"},
      {L"%.d", {N(0)}, L""},  // "." alone is a zero precision
      {L"%.0d", {N(3)}, L"3"},
      {L"%05x", {N(255)}, L"000ff"},
      {L"%#06x", {N(255)}, L"0x00ff"},
      {L"%#6x", {N(255)}, L"  0xff"},
      {L"%#-6x|", {N(255)}, L"0xff  |"},
      {L"%#.4X", {N(255)}, L"0X00FF"},
      {L"%+05d", {N(42)}, L"+0042"},
      {L"% 05d", {N(42)}, L" 0042"},
      {L"%1d", {N(12345)}, L"12345"},  // a width never cuts
      {L"%--5d|", {N(1)}, L"1    |"},  // a flag given twice
      {L"%010lld", {N(-9000000000LL)}, L"-9000000000"},
      {L"%012lld", {N(-9000000000LL)}, L"-09000000000"},
  });
}

TEST(FormatWide, Strings) {
  CheckWide({
      {L"%s", {W(L"abc")}, L"abc"},
      {L"%S", {W(L"abc")}, L"abc"},
      {L"%s", {A("abc")}, L"abc"},
      {L"%S", {A("caf\xe9")}, L"caf\u00e9"},  // widened through the ANSI code page
      {L"%s", {W(L"")}, L""},
      {L"%5s|", {W(L"ab")}, L"   ab|"},
      {L"%-5s|", {W(L"ab")}, L"ab   |"},
      {L"%.3s", {W(L"abcdef")}, L"abc"},
      {L"%.3S", {A("abcdef")}, L"abc"},
      {L"%.10s", {W(L"abc")}, L"abc"},
      {L"%.0s|", {W(L"abc")}, L"|"},
      {L"%6.2s|", {W(L"abc")}, L"    ab|"},
      {L"%-6.2s|", {W(L"abc")}, L"ab    |"},
      {L"%ls", {W(L"wide")}, L"wide"},
      {L"%hs", {A("narrow")}, L"narrow"},
      {L"%lS", {A("narrow")}, L"narrow"},
      {L"%+s", {W(L"x")}, L"x"},  // a sign flag means nothing to a string
      {L"%2s", {W(L"\u03a9mega")}, L"\u03a9mega"},
      {L"%s::/%ld.htm", {W(L"C:\\Help\\scr_00044.chm"), N(1234)}, L"C:\\Help\\scr_00044.chm::/1234.htm"},
      {L"%s\r\n\r\nDescription:\r\n%s", {W(L"Say(text)"), W(L"Speaks.")}, L"Say(text)\r\n\r\nDescription:\r\nSpeaks."},
      {L"%-8s|%5d|%05x", {W(L"name"), N(12), N(0xab)}, L"name    |   12|000ab"},
  });
}

TEST(FormatWide, Characters) {
  CheckWide({
      {L"%c", {N('A')}, L"A"},
      {L"%c", {N(0x3a9)}, L"\u03a9"},
      {L"%3c|", {N('x')}, L"  x|"},
      {L"%-3c|", {N('x')}, L"x  |"},
      {L"%lc", {N(0x65e5)}, L"\u65e5"},
      {L"%hc", {N('n')}, L"n"},
      {L"%c", {N(0x10000)}, std::nullopt},  // more than one code unit
      {L"%c", {N(-1)}, std::nullopt},
  });
}

TEST(FormatWide, PercentSigns) {
  CheckWide({
      {L"%%", {}, L"%"},
      {L"100%% of %d", {N(3)}, L"100% of 3"},
      {L"%%d", {}, L"%d"},
      {L"%%%d%%", {N(5)}, L"%5%"},
      {L"%5%", {}, std::nullopt},
      {L"%-%", {}, std::nullopt},
      {L"%l%", {}, std::nullopt},
      {L"%.1%", {}, std::nullopt},
  });
}

TEST(FormatWide, MismatchedPlaceholdersGiveNoResult) {
  CheckWide({
      {L"%s %s", {W(L"one")}, std::nullopt},  // too few arguments
      {L"%d", {}, std::nullopt},
      {L"plain text", {W(L"unused")}, std::nullopt},  // too many arguments
      {L"%s", {W(L"a"), N(1)}, std::nullopt},
      {L"%d", {W(L"text")}, std::nullopt},  // a string for a number
      {L"%x", {A("text")}, std::nullopt},
      {L"%c", {W(L"c")}, std::nullopt},
      {L"%s", {N(1)}, std::nullopt},  // a number for a string
      {L"%S", {N(1)}, std::nullopt},
      {L"trailing %", {}, std::nullopt},
      {L"trailing %-5", {N(1)}, std::nullopt},
      {L"%ll", {N(1)}, std::nullopt},
  });
}

TEST(FormatWide, ConversionsOutsideTheSetGiveNoResult) {
  CheckWide({
      {L"%n", {N(1)}, std::nullopt},
      {L"%p", {N(1)}, std::nullopt},
      {L"%f", {N(1)}, std::nullopt},
      {L"%e", {N(1)}, std::nullopt},
      {L"%g", {N(1)}, std::nullopt},
      {L"%a", {N(1)}, std::nullopt},
      {L"%C", {N(65)}, std::nullopt},
      {L"%Z", {W(L"x")}, std::nullopt},
      {L"%1$s", {W(L"x")}, std::nullopt},  // positional arguments
      {L"%Ld", {N(1)}, std::nullopt},
      {L"%lld%q", {N(1), N(2)}, std::nullopt},
      {L"%\u00e9", {N(1)}, std::nullopt},
      {L"%\u0164", {N(1)}, std::nullopt},  // its low byte is 'd'
  });
}

TEST(FormatWide, StarWidthAndPrecisionAreRefused) {
  // A translated text must not be able to turn an argument into a field width.
  CheckWide({
      {L"%*d", {N(5), N(42)}, std::nullopt},
      {L"%.*s", {N(2), W(L"abc")}, std::nullopt},
      {L"%-*s", {N(5), W(L"abc")}, std::nullopt},
  });
}

TEST(FormatWide, FormsPrintfLeavesUndefinedGiveNoResult) {
  CheckWide({
      {L"%#d", {N(1)}, std::nullopt},
      {L"%#u", {N(1)}, std::nullopt},
      {L"%#s", {W(L"x")}, std::nullopt},
      {L"%#c", {N('x')}, std::nullopt},
      {L"%05s", {W(L"x")}, std::nullopt},
      {L"%03c", {N('x')}, std::nullopt},
      {L"%.2c", {N('x')}, std::nullopt},
      {L"%lls", {W(L"x")}, std::nullopt},
      {L"%hhs", {W(L"x")}, std::nullopt},
      {L"%I64s", {W(L"x")}, std::nullopt},
      {L"%zc", {N('x')}, std::nullopt},
  });
}

TEST(FormatWide, FieldsAreBounded) {
  const std::wstring widest = L"%" + std::to_wstring(kMaxFormatField) + L"d";
  const std::optional<std::wstring> filled = FormatWide(widest, 1);
  ASSERT_TRUE(filled);
  EXPECT_EQ(filled->size(), static_cast<size_t>(kMaxFormatField));
  EXPECT_EQ(filled->back(), L'1');
  CheckWide({
      {L"%4097d", {N(1)}, std::nullopt},
      {L"%.4097d", {N(1)}, std::nullopt},
      {L"%99999999999999999999d", {N(1)}, std::nullopt},
      {L"%.99999999999999999999s", {W(L"x")}, std::nullopt},
  });
}

struct NarrowCase {
  const char* format;
  std::vector<FormatArg> args;
  std::optional<std::string> expected;
};

TEST(FormatNarrow, Cases) {
  const NarrowCase cases[] = {
      {"%S", {W(L"caf\u00e9")}, std::string("caf\xe9")},
      {"%S", {W(L"\u0100")}, std::nullopt},  // no byte of that value
      {"%s", {W(L"x\u03a9")}, std::nullopt},
      {".%.1S.", {W(L"a\u0100")}, std::string(".a.")},  // the cut-off unit is never converted
      {"%s", {A("caf\xe9")}, std::string("caf\xe9")},   // 8-bit text unchanged
      {"%-6s|%4d", {A("ab"), N(-3)}, std::string("ab    |  -3")},
      {"%08.3lx", {N(0xabc)}, std::string("     abc")},
      {"%c", {N('\xe9')}, std::string("\xe9")},  // a sign-extended 8-bit character
      {"%c", {N(0xe9)}, std::string("\xe9")},
      {"%c", {N(0x100)}, std::nullopt},
      {"%c", {N(-129)}, std::nullopt},
      {"%d%%", {N(50)}, std::string("50%")},
      {"%d", {W(L"x")}, std::nullopt},
      {"%*d", {N(3), N(1)}, std::nullopt},
      {"x", {N(1)}, std::nullopt},
      {"%\xe4", {N(1)}, std::nullopt},
  };
  for (const NarrowCase& c : cases) EXPECT_EQ(FormatNarrowArgs(c.format, c.args), c.expected) << c.format;
}

// The number conversions against the C library's own printf, over every
// combination of flags, a few widths and precisions, lengths and values.
TEST(FormatNarrow, NumbersMatchTheCLibrary) {
  const char* flagSets[] = {"", "-", "+", " ", "#", "0", "-0", "+0", " 0", "#0", "-#", "+ ", "-+ #0"};
  const char* widths[] = {"", "1", "6", "12", "25"};
  const char* precisions[] = {"", ".", ".0", ".1", ".4", ".15", ".22"};
  const long long values[] = {0,
                              1,
                              -1,
                              7,
                              42,
                              -42,
                              255,
                              256,
                              32767,
                              -32768,
                              65535,
                              2147483647,
                              -2147483647 - 1,
                              4294967295LL,
                              4294967296LL,
                              9223372036854775807LL,
                              -9223372036854775807LL - 1,
                              0x0123456789ABCDEFLL};
  struct Length {
    const char* text;
    const char* asC;  // the same length in the C library's spelling
  };
  const Length lengths[] = {{"", ""}, {"hh", "hh"}, {"h", "h"}, {"l", "l"}, {"ll", "ll"}, {"I64", "ll"}, {"z", "z"}};
  for (char type : std::string("diuxXo")) {
    for (const char* flags : flagSets) {
      const std::string_view f = flags;
      const bool isSigned = type == 'd' || type == 'i';
      if (f.find('#') != f.npos && (isSigned || type == 'u')) continue;
      // This C library signs unsigned numbers too; the literal tables above
      // hold the standard's rule.
      if ((f.find('+') != f.npos || f.find(' ') != f.npos) && !isSigned) continue;
      for (const char* width : widths) {
        for (const char* precision : precisions) {
          for (const Length& length : lengths) {
            const std::string ours = std::string("[%") + flags + width + precision + length.text + type + "]";
            const std::string theirs = std::string("[%") + flags + width + precision + length.asC + type + "]";
            // Nor does it write the 0 that "#" asks for with %#.0o of zero.
            const std::string_view p = precision;
            if (type == 'o' && f.find('#') != f.npos && (p == "." || p == ".0")) continue;
            for (long long value : values) {
              char expected[128];
              const std::string_view l = length.asC;
              if (l == "hh") {
                std::snprintf(expected, sizeof expected, theirs.c_str(),
                              static_cast<int>(static_cast<signed char>(value)));
              } else if (l == "h") {
                std::snprintf(expected, sizeof expected, theirs.c_str(), static_cast<int>(static_cast<short>(value)));
              } else if (l == "l") {
                std::snprintf(expected, sizeof expected, theirs.c_str(), static_cast<long>(value));
              } else if (l == "ll") {
                std::snprintf(expected, sizeof expected, theirs.c_str(), value);
              } else if (l == "z") {
                std::snprintf(expected, sizeof expected, theirs.c_str(), static_cast<size_t>(value));
              } else {
                std::snprintf(expected, sizeof expected, theirs.c_str(), static_cast<int>(value));
              }
              const FormatArg arg[] = {value};
              ASSERT_EQ(FormatNarrowArgs(ours, arg), std::optional<std::string>(expected)) << ours << " " << value;
            }
          }
        }
      }
    }
  }
}

}  // namespace
