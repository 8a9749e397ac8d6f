// The names of the screen reader's functions, from the "APIData.dat" beside
// the engine: every function of the database becomes a stub in each script's
// state. The file is decoded and parsed by the editor's own code (api/); the
// engine bounds what it reads and decodes by its own limits first.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Larger files, and files whose stream could decode to more than this, give
// no names: far beyond any real interface description, and no reason to
// give a damaged file that much memory.
inline constexpr size_t kLargestApiDataFile = size_t{64} * 1024 * 1024;
inline constexpr size_t kLargestApiDataPayload = size_t{64} * 1024 * 1024;

// The function names of a whole file's bytes, in the order of the file; none
// when the file is unusable.
std::vector<std::wstring> StubNamesOf(std::span<const uint8_t> fileBytes);

// The names of the file at `path`; none when it is missing or unusable.
std::vector<std::wstring> ReadStubNames(const std::wstring& path);
