#include "apidata/packer.h"

#include <algorithm>

#include "api/api_data_file.h"
#include "api/api_database.h"
#include "apidata/text_encoding.h"

namespace {

constexpr size_t kShownLineLength = 60;

bool IsPacked(std::span<const uint8_t> input) {
  return input.size() >= 4 && std::equal(std::begin(kApiDataMagic), std::end(kApiDataMagic), input.begin());
}

// Warnings about how the editor will read a text.
std::vector<std::string> TextWarnings(std::u16string_view text) {
  std::vector<std::string> warnings;
  if (!text.empty() && text.find(u'\r') == std::u16string_view::npos)
    warnings.push_back("the text has no CR line ends: the editor reads it as a single line");
  if (const size_t zero = text.find(u'\0'); zero != std::u16string_view::npos)
    warnings.push_back("the text holds a zero character at unit " + std::to_string(zero) +
                       ": the editor reads it only up to there");
  return warnings;
}

const char* ReasonOf(IgnoredLine why) {
  switch (why) {
    case IgnoredLine::NoTag:
      return "no tag";
    case IgnoredLine::NoFunction:
      return "no HD| line before it";
    case IgnoredLine::NoParameter:
      return "no PA| line of this function before it";
    case IgnoredLine::NoConstant:
      return "no CN| line before it";
    case IgnoredLine::EmptyConstant:
      return "a constant without a name";
    case IgnoredLine::DuplicateConstant:
      return "a constant of a name already taken";
    case IgnoredLine::DescriptionOfDroppedConstant:
      return "the description of a constant that was dropped";
  }
  return "ignored";
}

// The given line of the text (counted from 1 as the parser counts them).
std::u16string_view LineOf(std::u16string_view text, size_t wanted) {
  size_t position = 0;
  for (size_t number = 1; position < text.size(); ++number) {
    const size_t end = std::min(text.find(u'\r', position), text.size());
    if (number == wanted) return text.substr(position, end - position);
    position = end + 2;
  }
  return {};
}

std::string Shown(std::u16string_view line) {
  std::u16string shortened(line.substr(0, kShownLineLength));
  if (line.size() > kShownLineLength) shortened += u"...";
  for (char16_t& c : shortened) {
    if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) c = u'?';
  }
  return EncodeUtf8(shortened).value_or(std::string());
}

}  // namespace

PackerResult PackTaggedText(std::span<const uint8_t> input) {
  PackerResult result;
  const std::optional<std::u16string> text = DecodeTextFile(input, result.error);
  if (!text) return result;
  const std::vector<uint8_t> payload = Utf16Bytes(*text);
  if (payload.size() > kApiDataMaxPayload) {
    result.error = "the text is larger than the editor reads (" + std::to_string(kApiDataMaxPayload) + " bytes)";
    return result;
  }
  result.warnings = TextWarnings(*text);
  result.bytes = PackApiData(payload);
  return result;
}

PackerResult UnpackToText(std::span<const uint8_t> file, TextForm form) {
  PackerResult result;
  if (!ApiPayloadRoom(file)) {
    result.error = "not a packed database of version 257, or one that declares more than the editor reads";
    return result;
  }
  const uint32_t declared =
      static_cast<uint32_t>(file[8] | file[9] << 8 | file[10] << 16) | static_cast<uint32_t>(file[11]) << 24;
  // Only what the stream really decodes to is written.
  std::vector<uint8_t> decoded(*ApiPayloadRoom(file));
  decoded.resize(DecodeApiPayload(file, decoded));
  if (decoded.size() < declared)
    result.warnings.push_back("the stream ends after " + std::to_string(decoded.size()) + " of the " +
                              std::to_string(declared) + " bytes it declares");
  if (form == TextForm::Utf16) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    bytes.insert(bytes.end(), decoded.begin(), decoded.end());
    result.bytes = std::move(bytes);
    return result;
  }
  if (decoded.size() % 2 != 0) {
    result.error = "the payload has an odd number of bytes; unpack it as UTF-16 to keep every byte";
    return result;
  }
  const std::optional<std::string> utf8 = EncodeUtf8(Utf16Text(decoded));
  if (!utf8) {
    result.error = "the payload holds a lone surrogate, which UTF-8 cannot carry; unpack it as UTF-16";
    return result;
  }
  result.bytes = std::vector<uint8_t>(utf8->begin(), utf8->end());
  return result;
}

CheckResult CheckTaggedText(std::span<const uint8_t> input) {
  CheckResult result;
  std::u16string text;
  if (IsPacked(input)) {
    const std::optional<std::vector<uint8_t>> payload = UnpackApiData(input);
    if (!payload) {
      result.error = "not a packed database the editor reads";
      return result;
    }
    text = Utf16Text(*payload);
    // The editor reads the payload up to its first zero unit.
    text.resize(std::min(text.find(u'\0'), text.size()));
  } else {
    std::optional<std::u16string> decoded = DecodeTextFile(input, result.error);
    if (!decoded) return result;
    text = std::move(*decoded);
    result.warnings = TextWarnings(text);
    text.resize(std::min(text.find(u'\0'), text.size()));
  }
  result.usable = true;
  const std::wstring wide(text.begin(), text.end());
  ApiDatabase database;
  ParseApiTextInto(database, wide, [&](size_t line, IgnoredLine why) {
    result.ignored.push_back({line, ReasonOf(why), Shown(LineOf(text, line))});
  });
  return result;
}
