#include "base/text_format.h"

#include <climits>
#include <cstddef>

#include "base/text_helpers.h"

namespace {

// One conversion of a format, as read from after its "%" to its type.
struct Conversion {
  bool leftAlign = false;  // -
  bool plus = false;       // +
  bool space = false;      // space
  bool alternate = false;  // #
  bool zeroPad = false;    // 0
  int width = 0;
  std::optional<int> precision;
  int lengthBits = 0;            // 0: no length given
  bool characterLength = false;  // the length was h or l, the only ones a character or string takes
  char type = 0;
};

// Reads decimal digits at i into value; false when they exceed the largest
// field a format may ask for.
template <typename Char>
bool ReadField(std::basic_string_view<Char> format, size_t& i, int& value) {
  value = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    value = value * 10 + static_cast<int>(format[i] - '0');
    if (value > kMaxFormatField) return false;
    ++i;
  }
  return true;
}

// Reads a length at i. Its size in bits goes to bits; h and l also mark the
// conversion, since they are the only lengths a character or string accepts
// (they name the argument's character width, which the argument itself
// carries here).
template <typename Char>
void ReadLength(std::basic_string_view<Char> format, size_t& i, Conversion& c) {
  auto at = [&](size_t k) -> Char { return i + k < format.size() ? format[i + k] : Char(0); };
  auto take = [&](size_t count, int bits, bool characterLength) {
    i += count;
    c.lengthBits = bits;
    c.characterLength = characterLength;
  };
  constexpr int kSizeBits = static_cast<int>(sizeof(size_t) * CHAR_BIT);
  switch (at(0)) {
    case 'h':
      if (at(1) == 'h') return take(2, CHAR_BIT, false);
      return take(1, static_cast<int>(sizeof(short) * CHAR_BIT), true);
    case 'l':
      if (at(1) == 'l') return take(2, static_cast<int>(sizeof(long long) * CHAR_BIT), false);
      return take(1, static_cast<int>(sizeof(long) * CHAR_BIT), true);
    case 'I':
      if (at(1) == '6' && at(2) == '4') return take(3, 64, false);
      if (at(1) == '3' && at(2) == '2') return take(3, 32, false);
      return take(1, kSizeBits, false);
    case 'z':
    case 't':
      return take(1, kSizeBits, false);
    case 'j':
      return take(1, 64, false);
    default:
      return;
  }
}

// Reads the conversion that starts after a "%" at i and leaves i on its type;
// none when it is not one this formatter takes.
template <typename Char>
std::optional<Conversion> ReadConversion(std::basic_string_view<Char> format, size_t& i) {
  Conversion c;
  for (; i < format.size(); ++i) {
    switch (format[i]) {
      case '-':
        c.leftAlign = true;
        continue;
      case '+':
        c.plus = true;
        continue;
      case ' ':
        c.space = true;
        continue;
      case '#':
        c.alternate = true;
        continue;
      case '0':
        c.zeroPad = true;
        continue;
      default:
        break;
    }
    break;
  }
  const bool hasFlags = c.leftAlign || c.plus || c.space || c.alternate || c.zeroPad;
  const size_t widthStart = i;
  if (!ReadField(format, i, c.width)) return std::nullopt;
  const bool hasWidth = i != widthStart;
  if (i < format.size() && format[i] == '.') {
    int precision = 0;
    if (!ReadField(format, ++i, precision)) return std::nullopt;
    c.precision = precision;
  }
  const size_t lengthStart = i;
  ReadLength(format, i, c);
  if (i == format.size() || format[i] > 0x7F) return std::nullopt;  // a "*" falls out below
  c.type = static_cast<char>(format[i]);

  switch (c.type) {
    case '%':
      if (hasFlags || hasWidth || c.precision || i != lengthStart) return std::nullopt;
      return c;
    case 'd':
    case 'i':
    case 'u':
      if (c.alternate) return std::nullopt;
      return c;
    case 'o':
    case 'x':
    case 'X':
      return c;
    case 'c':
      if (c.precision) return std::nullopt;
      [[fallthrough]];
    case 's':
    case 'S':
      if (c.alternate || c.zeroPad) return std::nullopt;
      if (c.lengthBits != 0 && !c.characterLength) return std::nullopt;
      return c;
    default:
      return std::nullopt;
  }
}

// The argument as the integer type the conversion's length names: the low
// bits, sign-extended for d and i.
unsigned long long MagnitudeOf(const Conversion& c, long long value, bool& negative) {
  const int bits = c.lengthBits != 0 ? c.lengthBits : static_cast<int>(sizeof(int) * CHAR_BIT);
  unsigned long long raw = static_cast<unsigned long long>(value);
  if (bits < 64) raw &= (1ULL << bits) - 1;
  negative = false;
  if (c.type == 'd' || c.type == 'i') {
    if (bits < 64 && (raw >> (bits - 1)) != 0) raw |= ~((1ULL << bits) - 1);  // sign-extend
    if (static_cast<long long>(raw) < 0) {
      negative = true;
      raw = 0 - raw;  // the magnitude, well defined for the smallest value too
    }
  }
  return raw;
}

// Pads body to the conversion's width with spaces, on the left unless "-".
template <typename String>
void AppendPadded(String& out, const Conversion& c, const String& body) {
  const size_t width = static_cast<size_t>(c.width);
  if (!c.leftAlign && body.size() < width) out.append(width - body.size(), ' ');
  out.append(body);
  if (c.leftAlign && body.size() < width) out.append(width - body.size(), ' ');
}

template <typename String>
void AppendNumber(String& out, const Conversion& c, long long value) {
  bool negative = false;
  unsigned long long magnitude = MagnitudeOf(c, value, negative);

  const unsigned base = c.type == 'o' ? 8 : (c.type == 'x' || c.type == 'X') ? 16 : 10;
  const char* digitSet = c.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  String digits;
  for (unsigned long long rest = magnitude; rest != 0; rest /= base)
    digits.insert(digits.begin(), digitSet[rest % base]);
  // A precision is the least number of digits; a zero precision writes no
  // digit for the value zero.
  const size_t minimumDigits = c.precision ? static_cast<size_t>(*c.precision) : 1;
  if (digits.size() < minimumDigits) digits.insert(digits.begin(), minimumDigits - digits.size(), '0');
  // "#" makes an octal number start with 0, and puts 0x before a hexadecimal
  // one that is not zero.
  if (c.alternate && c.type == 'o' && (digits.empty() || digits.front() != '0')) digits.insert(digits.begin(), '0');

  String prefix;
  if (c.type == 'd' || c.type == 'i') {
    if (negative)
      prefix.push_back('-');
    else if (c.plus)
      prefix.push_back('+');
    else if (c.space)
      prefix.push_back(' ');
  }
  if (c.alternate && magnitude != 0 && base == 16) {
    prefix.push_back('0');
    prefix.push_back(c.type == 'X' ? 'X' : 'x');
  }

  // "0" fills the width with zeros after the sign and prefix, unless the
  // number is left-aligned or has a precision.
  const size_t width = static_cast<size_t>(c.width);
  if (c.zeroPad && !c.leftAlign && !c.precision && prefix.size() + digits.size() < width)
    digits.insert(digits.begin(), width - prefix.size() - digits.size(), '0');
  AppendPadded(out, c, prefix + digits);
}

// A number written as one code unit of the result; false when it does not fit
// one (an 8-bit character may come in sign-extended).
template <typename String>
bool AppendCharacter(String& out, const Conversion& c, long long value) {
  using Unit = typename String::value_type;
  const bool fits = sizeof(Unit) == 1 ? value >= -128 && value <= 0xFF : value >= 0 && value <= 0xFFFF;
  if (!fits) return false;
  AppendPadded(out, c, String(1, static_cast<Unit>(static_cast<unsigned long long>(value))));
  return true;
}

// The string argument in the result's width, cut to at most limit code units.
std::optional<std::wstring> WideText(const FormatArg& arg, size_t limit) {
  if (auto wide = std::get_if<std::wstring_view>(&arg)) return std::wstring(wide->substr(0, limit));
  if (auto narrow = std::get_if<std::string_view>(&arg)) return WideFromAnsi(*narrow).substr(0, limit);
  return std::nullopt;
}

std::optional<std::string> NarrowText(const FormatArg& arg, size_t limit) {
  if (auto narrow = std::get_if<std::string_view>(&arg)) return std::string(narrow->substr(0, limit));
  if (auto wide = std::get_if<std::wstring_view>(&arg)) {
    // Each code unit becomes one byte, so the units past the limit are never
    // converted and cannot make the formatting fail.
    std::string out;
    for (wchar_t unit : wide->substr(0, limit)) {
      if (static_cast<unsigned>(unit) > 0xFF) return std::nullopt;
      out.push_back(static_cast<char>(static_cast<unsigned char>(unit)));
    }
    return out;
  }
  return std::nullopt;
}

template <typename String, typename StringText>
std::optional<String> FormatArgs(std::basic_string_view<typename String::value_type> format,
                                 std::span<const FormatArg> args, StringText stringText) {
  String out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out.push_back(format[i]);
      continue;
    }
    ++i;
    std::optional<Conversion> c = ReadConversion(format, i);
    if (!c) return std::nullopt;
    if (c->type == '%') {
      out.push_back('%');
      continue;
    }
    if (next == args.size()) return std::nullopt;
    const FormatArg& arg = args[next++];
    if (c->type == 's' || c->type == 'S') {
      const size_t limit = c->precision ? static_cast<size_t>(*c->precision) : String::npos;
      std::optional<String> text = stringText(arg, limit);
      if (!text) return std::nullopt;
      AppendPadded(out, *c, *text);
      continue;
    }
    const long long* number = std::get_if<long long>(&arg);
    if (!number) return std::nullopt;
    if (c->type == 'c') {
      if (!AppendCharacter(out, *c, *number)) return std::nullopt;
    } else {
      AppendNumber(out, *c, *number);
    }
  }
  // An argument that no conversion took means the text and its arguments do
  // not belong together.
  if (next != args.size()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::wstring> FormatWideArgs(std::wstring_view format, std::span<const FormatArg> args) {
  return FormatArgs<std::wstring>(format, args, WideText);
}

std::optional<std::string> FormatNarrowArgs(std::string_view format, std::span<const FormatArg> args) {
  return FormatArgs<std::string>(format, args, NarrowText);
}
