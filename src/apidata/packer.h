// The packer's three commands, as functions over bytes: tagged text into an
// "APIData.dat", the text back out of one, and the lines of a text that the
// editor's parser passes over. Portable code, built for the build machine too.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct PackerResult {
  std::optional<std::vector<uint8_t>> bytes;  // none on failure
  std::string error;                          // why it failed
  std::vector<std::string> warnings;          // what the author should know
};

// Tagged text (UTF-8 or UTF-16, see apidata/text_encoding.h) into the file
// the editor reads: its UTF-16LE units, compressed.
PackerResult PackTaggedText(std::span<const uint8_t> text);

enum class TextForm { Utf8, Utf16 };
// The payload of a packed file as text: UTF-8 without a mark, or UTF-16LE
// with its mark. What was packed comes back byte for byte.
PackerResult UnpackToText(std::span<const uint8_t> file, TextForm form);

// One line of the text that the editor's parser ignores.
struct IgnoredTextLine {
  size_t line;         // from 1
  std::string reason;  // in words
  std::string text;    // the line as UTF-8, shortened
};
struct CheckResult {
  bool usable = false;  // the input could be read at all
  std::string error;
  std::vector<IgnoredTextLine> ignored;
  std::vector<std::string> warnings;
};
// Checks tagged text, or a packed file (told by its mark "LZSS").
CheckResult CheckTaggedText(std::span<const uint8_t> input);
