#include "apidata/text_encoding.h"

namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark) {
  if (bytes.size() < mark.size()) return false;
  size_t i = 0;
  for (uint8_t b : mark) {
    if (bytes[i++] != b) return false;
  }
  return true;
}

bool IsSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::optional<std::u16string> DecodeUtf8(std::span<const uint8_t> bytes, std::string& error) {
  std::u16string text;
  text.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      text += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    size_t length = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      error = "invalid UTF-8 at byte " + std::to_string(i);
      return std::nullopt;
    }
    if (i + length > bytes.size()) {
      error = "UTF-8 cut off at byte " + std::to_string(i);
      return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) {
        error = "invalid UTF-8 at byte " + std::to_string(i + k);
        return std::nullopt;
      }
      code = code << 6 | (bytes[i + k] & 0x3F);
    }
    // Every character has one form only: longer forms, surrogates and codes
    // beyond Unicode are not text.
    if (code < least || code > 0x10FFFF || IsSurrogate(code)) {
      error = "invalid UTF-8 at byte " + std::to_string(i);
      return std::nullopt;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      text += static_cast<char16_t>(0xD800 | (code >> 10));
      text += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
    } else {
      text += static_cast<char16_t>(code);
    }
    i += length;
  }
  return text;
}

}  // namespace

std::vector<uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

std::u16string Utf16Text(std::span<const uint8_t> bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
  return text;
}

std::optional<std::u16string> DecodeTextFile(std::span<const uint8_t> bytes, std::string& error) {
  const bool littleEndian = StartsWith(bytes, {0xFF, 0xFE});
  if (littleEndian || StartsWith(bytes, {0xFE, 0xFF})) {
    if (bytes.size() % 2 != 0) {
      error = "UTF-16 text of an odd number of bytes";
      return std::nullopt;
    }
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 2; i < bytes.size(); i += 2) {
      text += littleEndian ? static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8)
                           : static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
    }
    return text;
  }
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return DecodeUtf8(bytes.subspan(3), error);
  return DecodeUtf8(bytes, error);
}

std::optional<std::string> EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsSurrogate(code)) {
      return std::nullopt;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}
