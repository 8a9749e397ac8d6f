// printf-style formatting into new strings, type-checked: the arguments are
// matched against the conversions of the format, so a translated text with the
// wrong placeholders yields no result instead of reading the wrong argument.
//
// Conversions: %s and %S take a string (wide or 8-bit), %d %u %x %c take a
// number, %% is a percent sign. In a wide format an 8-bit string is widened
// through the ANSI code page; in an 8-bit format a wide string is narrowed by
// the run-time library's rule (each code unit below 256 becomes that byte, any
// other makes the formatting fail).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

using FormatArg = std::variant<std::wstring_view, std::string_view, long long>;

std::optional<std::wstring> FormatWideArgs(std::wstring_view format, std::span<const FormatArg> args);
std::optional<std::string> FormatNarrowArgs(std::string_view format, std::span<const FormatArg> args);

namespace format_detail {
template <typename T>
FormatArg ToFormatArg(const T& value) {
  if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return static_cast<long long>(value);
  } else if constexpr (std::is_convertible_v<const T&, std::wstring_view>) {
    return std::wstring_view(value);
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>, "unsupported format argument");
    return std::string_view(value);
  }
}
}  // namespace format_detail

template <typename... Args>
std::optional<std::wstring> FormatWide(std::wstring_view format, const Args&... args) {
  const FormatArg list[] = {format_detail::ToFormatArg(args)..., FormatArg{0LL}};
  return FormatWideArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <typename... Args>
std::optional<std::string> FormatNarrow(std::string_view format, const Args&... args) {
  const FormatArg list[] = {format_detail::ToFormatArg(args)..., FormatArg{0LL}};
  return FormatNarrowArgs(format, std::span<const FormatArg>(list, sizeof...(Args)));
}
