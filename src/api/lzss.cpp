#include "api/lzss.h"

#include <algorithm>

namespace {

constexpr size_t kRingMask = kLzssRingSize - 1;

// The ring as it is before anything is written, seen from the output: the
// byte at output position -n (n from 1 to 4096) is the ring byte that the
// n-th write before the first one would have replaced.
uint8_t InitialRingByte(ptrdiff_t outputPosition) {
  const size_t ring = (kLzssRingStart + kLzssRingSize + static_cast<size_t>(outputPosition)) & kRingMask;
  return ring < kLzssRingStart ? uint8_t{' '} : uint8_t{0};
}

}  // namespace

size_t LzssDecodedBound(size_t streamBytes) {
  constexpr size_t kGroupBytes = 17;  // a control byte and eight two-byte matches
  constexpr size_t kGroupYield = 8 * kLzssMaxMatch;
  const size_t groups = streamBytes / kGroupBytes;
  const size_t rest = streamBytes % kGroupBytes;
  // The rest starts with a control byte; what follows it is at most eight
  // items, each a literal of one byte or a match of two.
  const size_t items = rest > 0 ? rest - 1 : 0;
  return groups * kGroupYield + (items / 2) * kLzssMaxMatch + items % 2;
}

size_t LzssDecode(std::span<const uint8_t> stream, std::span<uint8_t> output) {
  // The ring is never kept: every byte written to it is also written to the
  // output, so a ring position is an output position a fixed distance back,
  // and only positions before the first byte read the ring's start content.
  const uint8_t* in = stream.data();
  const uint8_t* const end = in + stream.size();
  uint8_t* const out = output.data();
  const size_t capacity = output.size();
  size_t written = 0;
  unsigned flags = 0;
  while (written < capacity) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      if (in == end) break;
      flags = *in++ | 0xFF00u;
    }
    if (flags & 1) {
      if (in == end) break;
      out[written++] = *in++;
      continue;
    }
    if (end - in < 2) break;
    const size_t position = in[0] | (static_cast<size_t>(in[1] & 0xF0) << 4);
    size_t length = (in[1] & 0x0F) + kLzssMinMatch;
    in += 2;
    // The ring position of output byte n is (start + n) mod 4096. A match at
    // the very position about to be written reads what was written there 4096
    // bytes before.
    size_t distance = (kLzssRingStart + written - position) & kRingMask;
    if (distance == 0) distance = kLzssRingSize;
    length = std::min(length, capacity - written);
    if (distance <= written) {
      // Byte by byte: a match may read what it has just written.
      const uint8_t* from = out + written - distance;
      for (size_t k = 0; k < length; ++k) out[written + k] = from[k];
    } else {
      for (size_t k = 0; k < length; ++k) {
        const ptrdiff_t source = static_cast<ptrdiff_t>(written + k) - static_cast<ptrdiff_t>(distance);
        out[written + k] = source < 0 ? InitialRingByte(source) : out[source];
      }
    }
    written += length;
  }
  return written;
}

namespace {

constexpr size_t kHashBits = 15;
constexpr size_t kHashSize = size_t{1} << kHashBits;
constexpr size_t kNoPosition = static_cast<size_t>(-1);
// Matches reach at most this far back, so that every one names a ring
// position that still holds its bytes.
constexpr size_t kWindow = kLzssRingSize - 1;
constexpr int kChainLimit = 48;

size_t HashAt(const uint8_t* p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (kHashSize - 1); }

// Keeps the control byte of the items being written and where it goes.
class StreamWriter {
 public:
  explicit StreamWriter(std::vector<uint8_t>& stream) : stream_(stream) {}
  void Literal(uint8_t byte) {
    StartItem();
    stream_[control_] |= static_cast<uint8_t>(1u << bit_);
    stream_.push_back(byte);
    ++bit_;
  }
  void Match(size_t position, size_t length) {
    StartItem();
    stream_.push_back(static_cast<uint8_t>(position & 0xFF));
    stream_.push_back(static_cast<uint8_t>(((position >> 4) & 0xF0) | (length - kLzssMinMatch)));
    ++bit_;
  }

 private:
  void StartItem() {
    if (bit_ < 8) return;
    control_ = stream_.size();
    stream_.push_back(0);
    bit_ = 0;
  }
  std::vector<uint8_t>& stream_;
  size_t control_ = 0;
  unsigned bit_ = 8;
};

}  // namespace

std::vector<uint8_t> LzssEncode(std::span<const uint8_t> input) {
  std::vector<uint8_t> stream;
  stream.reserve(input.size() / 2 + 16);
  StreamWriter writer(stream);
  std::vector<size_t> head(kHashSize, kNoPosition);
  std::vector<size_t> previous(kLzssRingSize, kNoPosition);
  const uint8_t* data = input.data();
  const size_t size = input.size();

  auto insert = [&](size_t at) {
    if (at + kLzssMinMatch > size) return;
    const size_t hash = HashAt(data + at);
    previous[at & kRingMask] = head[hash];
    head[hash] = at;
  };

  size_t at = 0;
  while (at < size) {
    size_t bestLength = 0;
    size_t bestFrom = 0;
    if (at + kLzssMinMatch <= size) {
      const size_t longest = std::min(kLzssMaxMatch, size - at);
      size_t candidate = head[HashAt(data + at)];
      for (int chain = 0; chain < kChainLimit && candidate != kNoPosition && at - candidate <= kWindow; ++chain) {
        size_t length = 0;
        while (length < longest && data[candidate + length] == data[at + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestFrom = candidate;
          if (length == longest) break;
        }
        const size_t next = previous[candidate & kRingMask];
        // The slot may have been reused by a newer position: the chain ends.
        if (next == kNoPosition || next >= candidate) break;
        candidate = next;
      }
    }
    if (bestLength >= kLzssMinMatch) {
      writer.Match((kLzssRingStart + bestFrom) & kRingMask, bestLength);
      for (size_t k = 0; k < bestLength; ++k) insert(at + k);
      at += bestLength;
    } else {
      writer.Literal(data[at]);
      insert(at);
      ++at;
    }
  }
  return stream;
}
