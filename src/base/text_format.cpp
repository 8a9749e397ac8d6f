#include "base/text_format.h"

#include <cstdio>

#include "base/text_helpers.h"

namespace {

// Appends a number in the given conversion; false for a conversion that
// takes no number.
template <typename String>
bool AppendNumber(String& out, char conversion, long long value) {
  char digits[32];
  int n = 0;
  switch (conversion) {
    case 'd':
      n = std::snprintf(digits, sizeof digits, "%lld", value);
      break;
    case 'u':
      n = std::snprintf(digits, sizeof digits, "%llu",
                        static_cast<unsigned long long>(static_cast<unsigned int>(value)));
      break;
    case 'x':
      n = std::snprintf(digits, sizeof digits, "%llx",
                        static_cast<unsigned long long>(static_cast<unsigned int>(value)));
      break;
    case 'c':
      out.push_back(static_cast<typename String::value_type>(value));
      return true;
    default:
      return false;
  }
  for (int i = 0; i < n; ++i) out.push_back(static_cast<typename String::value_type>(digits[i]));
  return true;
}

bool AppendWideString(std::wstring& out, const FormatArg& arg) {
  if (auto wide = std::get_if<std::wstring_view>(&arg)) {
    out.append(*wide);
    return true;
  }
  if (auto narrow = std::get_if<std::string_view>(&arg)) {
    out.append(WideFromAnsi(*narrow));
    return true;
  }
  return false;
}

bool AppendNarrowString(std::string& out, const FormatArg& arg) {
  if (auto narrow = std::get_if<std::string_view>(&arg)) {
    out.append(*narrow);
    return true;
  }
  if (auto wide = std::get_if<std::wstring_view>(&arg)) {
    for (wchar_t unit : *wide) {
      if (static_cast<unsigned>(unit) > 0xFF) return false;
      out.push_back(static_cast<char>(static_cast<unsigned char>(unit)));
    }
    return true;
  }
  return false;
}

template <typename String, typename AppendString>
std::optional<String> FormatArgs(std::basic_string_view<typename String::value_type> format,
                                 std::span<const FormatArg> args, AppendString appendString) {
  String out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    auto c = format[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (++i == format.size()) return std::nullopt;
    auto conversion = format[i];
    if (conversion == '%') {
      out.push_back(conversion);
      continue;
    }
    if (next == args.size()) return std::nullopt;
    const FormatArg& arg = args[next++];
    if (conversion == 's' || conversion == 'S') {
      if (!appendString(out, arg)) return std::nullopt;
    } else if (auto number = std::get_if<long long>(&arg)) {
      if (conversion > 0x7F || !AppendNumber(out, static_cast<char>(conversion), *number)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<std::wstring> FormatWideArgs(std::wstring_view format, std::span<const FormatArg> args) {
  return FormatArgs<std::wstring>(format, args, AppendWideString);
}

std::optional<std::string> FormatNarrowArgs(std::string_view format, std::span<const FormatArg> args) {
  return FormatArgs<std::string>(format, args, AppendNarrowString);
}
