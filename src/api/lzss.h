// The LZSS compression of the API database file: a 4096-byte ring that starts
// as 4078 spaces and 18 zero bytes, matches of 3 to 18 bytes given by their
// 12-bit ring position, and control bytes whose bits, least significant
// first, tell a literal (1) from a match (0).
//
// Plain portable code over bytes, so that the packer built for the build
// machine shares it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr size_t kLzssRingSize = 4096;
inline constexpr size_t kLzssMinMatch = 3;
inline constexpr size_t kLzssMaxMatch = 18;
// Where the first byte is written in the ring.
inline constexpr size_t kLzssRingStart = kLzssRingSize - kLzssMaxMatch;

// The most bytes a stream of the given length can decode to: each control
// byte governs eight items, and an item of two bytes yields at most 18. A
// declared size beyond this can never be filled.
size_t LzssDecodedBound(size_t streamBytes);

// Decodes the stream into `output`, stopping when the stream ends (also in the
// middle of an item: a control byte with nothing after it, or a match without
// its second byte, produce nothing) or when `output` is full. Returns the
// number of bytes written.
size_t LzssDecode(std::span<const uint8_t> stream, std::span<uint8_t> output);

// Compresses bytes into a stream that LzssDecode turns back into exactly
// those bytes.
std::vector<uint8_t> LzssEncode(std::span<const uint8_t> input);
