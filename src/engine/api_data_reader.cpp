#include "engine/api_data_reader.h"

#include <array>
#include <cstring>

#include "engine/engine_files.h"

size_t LzssDecode(std::span<const uint8_t> input, std::span<uint8_t> output) {
  constexpr size_t kRing = 4096, kLongest = 18;
  std::array<uint8_t, kRing> ring;
  std::memset(ring.data(), ' ', kRing - kLongest);
  std::memset(ring.data() + kRing - kLongest, 0, kLongest);
  size_t r = kRing - kLongest, in = 0, out = 0;
  unsigned flags = 0;
  auto put = [&](uint8_t c) {
    output[out++] = c;
    ring[r] = c;
    r = (r + 1) % kRing;
  };
  while (out < output.size()) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (in >= input.size()) break;
      flags = input[in++] | 0xFF00u;
    }
    if (flags & 1) {
      if (in >= input.size()) break;
      put(input[in++]);
    } else {
      if (in + 1 >= input.size()) break;
      size_t position = input[in] | ((input[in + 1] & 0xF0u) << 4);
      size_t length = (input[in + 1] & 0x0Fu) + 3;
      in += 2;
      for (size_t k = 0; k < length && out < output.size(); ++k) put(ring[(position + k) % kRing]);
    }
  }
  return out;
}

std::optional<std::wstring> DecodeApiData(std::string_view fileBytes) {
  constexpr size_t kHeader = 12;
  // Far beyond any real interface description; a larger declared size is a
  // damaged file, not a reason to ask for that much memory.
  constexpr uint32_t kLargestText = 64u * 1024 * 1024;
  if (fileBytes.size() < kHeader || fileBytes.substr(0, 4) != "LZSS") return std::nullopt;
  uint32_t version = 0, size = 0;
  std::memcpy(&version, fileBytes.data() + 4, 4);
  std::memcpy(&size, fileBytes.data() + 8, 4);
  if (version != 257 || size > kLargestText) return std::nullopt;
  std::vector<uint8_t> payload(size + 2u, 0);
  auto data = reinterpret_cast<const uint8_t*>(fileBytes.data());
  LzssDecode(std::span(data + kHeader, fileBytes.size() - kHeader), std::span(payload.data(), size));
  std::wstring text;
  for (size_t i = 0; i + 1 < payload.size(); i += 2) {
    wchar_t unit = static_cast<wchar_t>(payload[i] | (payload[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

std::vector<std::wstring> ApiFunctionNames(std::wstring_view apiText) {
  std::vector<std::wstring> names;
  size_t position = 0;
  while (position < apiText.size()) {
    size_t end = apiText.find(L'\r', position);
    std::wstring_view line =
        apiText.substr(position, end == std::wstring_view::npos ? std::wstring_view::npos : end - position);
    size_t tag = line.find(L"HD|");
    if (tag != std::wstring_view::npos) names.emplace_back(line.substr(tag + 3));
    if (end == std::wstring_view::npos) break;
    position = end + 2;
  }
  return names;
}

std::vector<std::wstring> ReadApiFunctionNames(const std::wstring& path) {
  FileReadResult file = ReadWholeFile(path);
  if (file.error != FileReadError::kNone) return {};
  std::optional<std::wstring> text = DecodeApiData(file.bytes);
  if (!text) return {};
  return ApiFunctionNames(*text);
}
