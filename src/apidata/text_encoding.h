// The encodings the packer reads and writes tagged text in: UTF-8 (with or
// without its byte-order mark) and UTF-16 (little- or big-endian, told by its
// mark). Portable code, built for the build machine too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text of a file: UTF-16 when it starts with a UTF-16 mark, otherwise
// UTF-8 (a UTF-8 mark is dropped). None, with the reason, when the bytes are
// not text of that form.
std::optional<std::u16string> DecodeTextFile(std::span<const uint8_t> bytes, std::string& error);

// UTF-8 without a mark; none when the text holds a lone surrogate, which
// UTF-8 cannot carry.
std::optional<std::string> EncodeUtf8(std::u16string_view text);

// UTF-16LE units as bytes, least significant first.
std::vector<uint8_t> Utf16Bytes(std::u16string_view text);
std::u16string Utf16Text(std::span<const uint8_t> bytes);  // an odd last byte is dropped
