#include "support/chm_directory.h"

#include <cstring>

namespace {

constexpr size_t kItsfHeaderMinimum = 0x58;
constexpr size_t kItspHeaderLength = 0x54;
constexpr size_t kListingHeaderLength = 0x14;

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Has(size_t at, size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  bool TagAt(size_t at, const char (&tag)[5]) const { return Has(at, 4) && std::memcmp(&bytes_[at], tag, 4) == 0; }
  uint32_t U32(size_t at) const {
    return static_cast<uint32_t>(bytes_[at]) | static_cast<uint32_t>(bytes_[at + 1]) << 8 |
           static_cast<uint32_t>(bytes_[at + 2]) << 16 | static_cast<uint32_t>(bytes_[at + 3]) << 24;
  }
  uint64_t U64(size_t at) const { return U32(at) | static_cast<uint64_t>(U32(at + 4)) << 32; }
  std::span<const uint8_t> Bytes(size_t at, size_t count) const { return bytes_.subspan(at, count); }

 private:
  std::span<const uint8_t> bytes_;
};

// A number of 7-bit groups, most significant first, the high bit of each
// byte but the last set; none when it runs past the end or beyond 64 bits.
std::optional<uint64_t> EncodedInteger(std::span<const uint8_t> chunk, size_t& at) {
  uint64_t value = 0;
  for (int groups = 0; groups < 10; ++groups) {
    if (at >= chunk.size()) return std::nullopt;
    const uint8_t byte = chunk[at++];
    value = value << 7 | (byte & 0x7F);
    if ((byte & 0x80) == 0) return value;
  }
  return std::nullopt;
}

bool ReadListingChunk(std::span<const uint8_t> chunk, std::vector<ChmEntry>& entries) {
  if (chunk.size() < kListingHeaderLength || std::memcmp(chunk.data(), "PMGL", 4) != 0) return false;
  const Reader header(chunk);
  const uint32_t freeSpace = header.U32(4);
  if (freeSpace > chunk.size() - kListingHeaderLength) return false;
  const std::span<const uint8_t> listing = chunk.first(chunk.size() - freeSpace);
  size_t at = kListingHeaderLength;
  while (at < listing.size()) {
    const std::optional<uint64_t> nameLength = EncodedInteger(listing, at);
    if (!nameLength || *nameLength > listing.size() - at) return false;
    ChmEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(listing.data() + at), static_cast<size_t>(*nameLength));
    at += static_cast<size_t>(*nameLength);
    const std::optional<uint64_t> section = EncodedInteger(listing, at);
    const std::optional<uint64_t> offset = section ? EncodedInteger(listing, at) : std::nullopt;
    const std::optional<uint64_t> length = offset ? EncodedInteger(listing, at) : std::nullopt;
    if (!length) return false;
    entry.section = *section;
    entry.offset = *offset;
    entry.length = *length;
    entries.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

std::optional<std::vector<ChmEntry>> ReadChmDirectory(std::span<const uint8_t> file) {
  const Reader reader(file);
  if (!reader.TagAt(0, "ITSF") || !reader.Has(0, kItsfHeaderMinimum)) return std::nullopt;
  // The header's section table: the second section is the directory.
  const uint64_t directoryOffset = reader.U64(0x48);
  const uint64_t directoryLength = reader.U64(0x50);
  if (directoryOffset > file.size() || directoryLength > file.size() - directoryOffset) return std::nullopt;
  const auto directoryAt = static_cast<size_t>(directoryOffset);
  if (directoryLength < kItspHeaderLength || !reader.TagAt(directoryAt, "ITSP")) return std::nullopt;
  const uint32_t headerLength = reader.U32(directoryAt + 8);
  const uint32_t chunkSize = reader.U32(directoryAt + 0x10);
  const uint32_t firstListing = reader.U32(directoryAt + 0x20);
  const uint32_t chunkCount = reader.U32(directoryAt + 0x2C);
  if (headerLength != kItspHeaderLength || chunkSize < kListingHeaderLength || chunkCount == 0) return std::nullopt;
  const uint64_t chunksLength = static_cast<uint64_t>(chunkSize) * chunkCount;
  if (chunksLength > directoryLength - headerLength) return std::nullopt;

  std::vector<ChmEntry> entries;
  const size_t chunksAt = directoryAt + headerLength;
  // The listing chunks are linked; a link that loops or leaves the chunks ends
  // the walk with no result.
  uint32_t chunk = firstListing;
  for (uint32_t visited = 0; chunk != 0xFFFFFFFFu; ++visited) {
    if (chunk >= chunkCount || visited >= chunkCount) return std::nullopt;
    const std::span<const uint8_t> bytes = reader.Bytes(chunksAt + static_cast<size_t>(chunk) * chunkSize, chunkSize);
    if (!ReadListingChunk(bytes, entries)) return std::nullopt;
    chunk = Reader(bytes).U32(0x10);
  }
  return entries;
}
