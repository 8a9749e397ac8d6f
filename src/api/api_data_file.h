// The container of "APIData.dat": the four bytes "LZSS", the version 257 and
// the size of the decoded payload (little-endian 32-bit numbers), then the
// LZSS stream of the payload, which is UTF-16LE text.
//
// The declared size comes from the file and is not trusted: the payload is
// given room only for what the stream can really decode to, and a file that
// declares more than any real database holds is unusable.
//
// Plain portable code over bytes, shared with the packer built for the build
// machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr uint8_t kApiDataMagic[4] = {'L', 'Z', 'S', 'S'};
inline constexpr uint32_t kApiDataVersion = 257;
inline constexpr size_t kApiDataHeaderSize = 12;
// A database of tens of thousands of functions is a few tens of megabytes.
inline constexpr size_t kApiDataMaxPayload = size_t{128} * 1024 * 1024;
// The largest file worth reading: a payload of the largest size written as
// literals only (nine bits a byte) fits.
inline constexpr size_t kApiDataMaxFile = kApiDataHeaderSize + kApiDataMaxPayload / 8 * 9 + 16;

// The payload room a file needs: its declared size, bounded by what its stream
// can decode to. None when the file is unusable: shorter than its header,
// without the magic, of another version, or declaring more than
// kApiDataMaxPayload.
std::optional<size_t> ApiPayloadRoom(std::span<const uint8_t> file);

// Decodes the file's stream into the payload room (the bytes that are not
// written are left as they are); the number of bytes decoded.
size_t DecodeApiPayload(std::span<const uint8_t> file, std::span<uint8_t> payload);

// The payload decoded into a new buffer, or none when the file is unusable.
// The buffer holds the room ApiPayloadRoom gives, zero beyond what was
// decoded.
std::optional<std::vector<uint8_t>> UnpackApiData(std::span<const uint8_t> file);

// A whole file for the payload: header and stream.
std::vector<uint8_t> PackApiData(std::span<const uint8_t> payload);
