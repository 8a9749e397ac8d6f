// printf-style formatting into new strings, type-checked: the arguments are
// matched against the conversions of the format, so a translated text with the
// wrong placeholders yields no result instead of reading the wrong argument.
//
// A conversion is "%" [flags] [width] [.precision] [length] type, as printf
// reads it:
//   flags      - + space # 0
//   width      decimal digits (at most kMaxFormatField)
//   precision  "." and decimal digits ("." alone is 0; at most kMaxFormatField)
//   length     hh h l ll I64 I32 I z j t
//   type       d i u x X o take a number; c a number written as one character;
//              s S a string (wide or 8-bit); %% is a percent sign.
// A number is read as the type its length names, as printf would read it from
// the argument list (no length: int; l: the 32-bit long of Windows; ll, I64:
// 64 bits; z, I: the size of a pointer), so %u of -1 gives 4294967295.
//
// No result is given for: a conversion of another type (%n %p %f ...), a
// number where a string is wanted or the reverse, too few or too many
// arguments, a "*" width or precision (a translated text must not be able to
// turn an argument into a field width), a flag or precision that printf leaves
// undefined for the conversion (# on d i u c s, 0 on c s, a precision on c), a
// length other than h or l on c s S, a character that does not fit one code
// unit of the result, and flags, width or length on %%.
//
// In a wide format an 8-bit string is widened through the ANSI code page; in
// an 8-bit format a wide string is narrowed by the run-time library's rule
// (each code unit below 256 becomes that byte, any other makes the formatting
// fail). Widths and precisions count code units of the result.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

using FormatArg = std::variant<std::wstring_view, std::string_view, long long>;

// The largest width or precision a format may ask for; no text of the program
// needs more, and it bounds what a translated text can make the program fill.
inline constexpr int kMaxFormatField = 4096;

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
