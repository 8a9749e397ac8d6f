// The pure rules of loading and saving scripts, apart from any window or file.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The largest file a page takes whole: editor positions travel as 32-bit
// signed values (EM_GETTEXTRANGE), and loading needs the size plus two bytes.
inline constexpr uint64_t kMaxLoadableSize = 0x7FFFFFFFull - 2;

// The longest path a second instance may hand over, in characters.
inline constexpr size_t kMaxHandedOverPath = 32767;

// True when the path contains ".ini" (exact case): such files may be UTF-16
// settings files rather than scripts.
bool IsIniPath(std::wstring_view path);

// The text of a UTF-16LE file (its bytes start with FF FE) as UTF-8: the
// characters after the mark up to the first zero character or the end. None
// when the mark is missing.
std::optional<std::string> Utf8FromUtf16File(std::string_view bytes);
// The bytes of a UTF-16LE file with its mark, from UTF-8 text.
std::string Utf16FileFromUtf8(std::string_view text);

// The path carried by an open request from a second instance, or none when the
// request is not one: wrong code, odd or oversized length, no terminator
// within its bytes, or an empty path.
std::optional<std::wstring> PathFromOpenRequest(const COPYDATASTRUCT& data);
