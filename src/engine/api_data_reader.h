// The names of the screen reader's functions, read from "APIData.dat": an
// "LZSS" container (magic, version 257, decoded size) around an LZSS stream of
// UTF-16 text, whose "HD|" lines name the functions. The engine needs only the
// names; they become the stubs of every script's state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The classic LZSS scheme: a 4096-byte ring (spaces, the last 18 bytes zero,
// writing from 4078), eight items per control byte, least significant bit
// first; bit 1 a literal, bit 0 a 12-bit ring position and a length of 3 to 18.
// Stops at the end of the input or of the output. Returns the bytes written.
size_t LzssDecode(std::span<const uint8_t> input, std::span<uint8_t> output);

// The decoded text of a whole "APIData.dat" file, up to its first 0 unit;
// none for a file that is too short, wrongly marked or of another version.
std::optional<std::wstring> DecodeApiData(std::string_view fileBytes);

// The function names: a line holding "HD|" names one, with the text after
// that tag up to the end of the line. Lines end at a CR, whose following unit
// is skipped.
std::vector<std::wstring> ApiFunctionNames(std::wstring_view apiText);

// The names of the file at `path`; none when it is missing or unusable.
std::vector<std::wstring> ReadApiFunctionNames(const std::wstring& path);
