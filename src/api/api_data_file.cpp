#include "api/api_data_file.h"

#include <algorithm>

#include "api/lzss.h"

namespace {

uint32_t ReadNumber(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void AppendNumber(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::optional<size_t> ApiPayloadRoom(std::span<const uint8_t> file) {
  if (file.size() < kApiDataHeaderSize) return std::nullopt;
  if (!std::equal(std::begin(kApiDataMagic), std::end(kApiDataMagic), file.begin())) return std::nullopt;
  if (ReadNumber(file, 4) != kApiDataVersion) return std::nullopt;
  const size_t declared = ReadNumber(file, 8);
  if (declared > kApiDataMaxPayload) return std::nullopt;
  return std::min(declared, LzssDecodedBound(file.size() - kApiDataHeaderSize));
}

size_t DecodeApiPayload(std::span<const uint8_t> file, std::span<uint8_t> payload) {
  if (file.size() < kApiDataHeaderSize) return 0;
  return LzssDecode(file.subspan(kApiDataHeaderSize), payload);
}

std::optional<std::vector<uint8_t>> UnpackApiData(std::span<const uint8_t> file) {
  const std::optional<size_t> room = ApiPayloadRoom(file);
  if (!room) return std::nullopt;
  std::vector<uint8_t> payload(*room, 0);
  DecodeApiPayload(file, payload);
  return payload;
}

std::vector<uint8_t> PackApiData(std::span<const uint8_t> payload) {
  std::vector<uint8_t> file(std::begin(kApiDataMagic), std::end(kApiDataMagic));
  AppendNumber(file, kApiDataVersion);
  AppendNumber(file, static_cast<uint32_t>(payload.size()));
  const std::vector<uint8_t> stream = LzssEncode(payload);
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}
